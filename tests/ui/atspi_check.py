#!/usr/bin/env python3
"""What a screen reader finds in lexor's windows, read over AT-SPI.

Runs a copy of the program in a temporary folder, with a prepared lexor.ini,
on an X server of its own (Xvfb) with its own session and accessibility
buses. It opens every window through the menu and the buttons, as a screen
reader user would, walks each window's accessible tree and fails when a
control has no name or a control's expected name is missing. It clicks
letters of the alphabet and checks that their descriptions follow the marks,
plays a game to its end (giving up) to reach the result dialog, and leaves
through Выход. The file-open dialog, the toolkit's own, is not opened.

usage: atspi_check.py PROGRAM [--tree]
  PROGRAM  the built lexor; its data files are taken from its folder
  --tree   print each window's tree as it is checked

Exits 0 when every check passes, 1 when one fails, 77 when a tool it needs
(Xvfb, dbus-daemon, at-spi-bus-launcher, python3-pyatspi) is missing.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
STEP_TIMEOUT = 10.0  # seconds for any one window or state to appear
RUN_TIMEOUT = 60  # seconds for the whole check

MAIN = 'Игра "Лексор" - игра'
PARAMETERS = 'Игра "Лексор" - параметры'
RATINGS = 'Рейтинги (лучшие десять игроков)'
STATISTICS = 'Статистика'
RULES = 'Правила'
ABOUT = 'О программе "Лексор"'
RESULT = 'Результат игры'
MESSAGE = 'lexor'

# Containers and parts of other controls: they have nothing of their own to
# name. A frame inside a window is the line under the menu bar.
UNNAMED_ROLES = {'filler', 'panel', 'scroll bar', 'menu bar', 'popup menu', 'separator', 'viewport'}

LETTERS = 'АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ'
UNMARKED, GREY, RED = 'не отмечена', 'серая', 'красная'


class Failure(Exception):
    pass


def find_tool(name, *folders):
    for folder in folders:
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    return shutil.which(name)


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    """Polls probe() until it gives something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except Failure:
            raise
        except Exception:  # the tree changes under a walk while windows open and close
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure('timed out waiting for ' + what)
        time.sleep(0.05)


class Desktop:
    """A private X server with a session bus and an accessibility bus."""

    def __init__(self, folder):
        self.processes = []
        self.env = dict(os.environ)
        for variable in ('QT_SCALE_FACTOR', 'QT_SCREEN_SCALE_FACTORS', 'QT_QPA_PLATFORM', 'WAYLAND_DISPLAY',
                         'AT_SPI_BUS_ADDRESS'):
            self.env.pop(variable, None)
        runtime = os.path.join(folder, 'runtime')
        os.mkdir(runtime, 0o700)
        self.env.update(HOME=folder, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(folder, 'config'),
                        XDG_CACHE_HOME=os.path.join(folder, 'cache'))

    def start(self, xvfb, dbus_daemon, bus_launcher):
        read_end, write_end = os.pipe()
        # -noreset: the server would start afresh, refusing connections for a
        # moment, each time its last client left.
        self.spawn([xvfb, '-displayfd', str(write_end), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp',
                    '-noreset'], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display_number:
            number = display_number.readline().strip()
        if not number:
            raise Failure('Xvfb did not start')
        self.env['DISPLAY'] = ':' + number

        bus = self.spawn([dbus_daemon, '--session', '--nofork', '--print-address=1'], stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise Failure('dbus-daemon did not start')
        self.env['DBUS_SESSION_BUS_ADDRESS'] = address
        self.spawn([bus_launcher, '--launch-immediately'])

    def spawn(self, command, **options):
        # Each in a process group of its own, so that what it starts ends with it.
        options.setdefault('stdout', subprocess.DEVNULL)
        process = subprocess.Popen(command, env=self.env, start_new_session=True, stdin=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            if process.stdout:
                process.stdout.close()


class Tree:
    """The program's accessible objects, read through pyatspi."""

    def __init__(self, pyatspi, gio, glib, print_trees):
        self.pyatspi = pyatspi
        self.gio = gio
        self.glib = glib
        self.program = None  # the program's process, once it runs
        self.print_trees = print_trees
        session = gio.bus_get_sync(gio.BusType.SESSION, None)
        reply = session.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress', None,
                                  glib.VariantType('(s)'), gio.DBusCallFlags.NONE, 5000, None)
        self.a11y_bus = gio.DBusConnection.new_for_address_sync(
            reply.unpack()[0],
            gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None,
            None)

    def application(self):
        if self.program.poll() is not None:
            raise Failure('the program ended with code %d' % self.program.returncode)
        desktop = self.pyatspi.Registry.getDesktop(0)
        # The list of applications may have been read before the program
        # joined; read it afresh.
        desktop.clear_cache()
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.program.pid:
                return app
        return None

    def windows(self):
        app = self.application()
        if app is None:
            return []
        return [w for w in (app.getChildAtIndex(i) for i in range(app.childCount)) if w is not None]

    def window(self, title):
        try:
            return wait_for('the window "%s"' % title,
                            lambda: next((w for w in self.windows() if w.name == title and self.showing(w)), None))
        except Failure as failure:
            seen = ', '.join('"%s"%s' % (w.name, '' if self.showing(w) else ' (hidden)') for w in self.windows())
            raise Failure('%s; the program shows %s' % (failure, seen or 'no window'))

    def gone(self, title):
        wait_for('the window "%s" to close' % title,
                 lambda: not any(w.name == title and self.showing(w) for w in self.windows()))

    def showing(self, node):
        return node.getState().contains(self.pyatspi.STATE_SHOWING)

    @staticmethod
    def walk(node, depth=0):
        yield node, depth
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from Tree.walk(child, depth + 1)

    def find(self, window, role, name=None):
        for node, _ in self.walk(window):
            if node.getRoleName() == role and (name is None or node.name == name):
                return node
        raise Failure('%s: no %s named "%s"' % (window.name, role, name))

    def labels_of(self, node):
        names = []
        for relation in node.getRelationSet():
            if relation.getRelationType() == self.pyatspi.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        return names

    def press(self, node):
        """Runs the node's first action without waiting for the reply: an action
        that opens a modal window answers only once that window has closed."""
        message = self.gio.DBusMessage.new_method_call(node.app.bus_name, node.path, 'org.a11y.atspi.Action',
                                                       'DoAction')
        message.set_body(self.glib.Variant('(i)', (0,)))
        message.set_flags(self.gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        self.a11y_bus.send_message(message, self.gio.DBusSendMessageFlags.NONE)
        self.a11y_bus.flush_sync(None)

    def click(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        self.pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2,
                                                 self.pyatspi.MOUSE_B1C)

    def key(self, keysym):
        self.pyatspi.Registry.generateKeyboardEvent(keysym, None, self.pyatspi.KEY_SYM)

    def check_window(self, window):
        """Every control of the window has a name; returns the problems found."""
        problems = []
        for node, depth in self.walk(window):
            role = node.getRoleName()
            if self.print_trees:
                print('  ' * depth + '[%s] %r%s' % (role, node.name,
                                                    ' — ' + node.description if node.description else ''))
            if node.name.strip() or role in UNNAMED_ROLES or (role == 'frame' and depth > 0):
                continue
            states = node.getState()
            if not states.contains(self.pyatspi.STATE_VISIBLE) and not states.contains(self.pyatspi.STATE_FOCUSABLE):
                continue  # hidden and never focused: nothing presents it
            problems.append('%s: a %s without a name' % (window.name, role))
        return problems


def expect(condition, message):
    if not condition:
        raise Failure(message)


def expect_named(tree, window, controls):
    """controls: (role, name, description or None, labelled by or None)."""
    for role, name, description, label in controls:
        node = tree.find(window, role, name)
        if description is not None:
            expect(node.description == description,
                   '%s: %s "%s" describes itself as "%s", not "%s"' % (window.name, role, name,
                                                                       node.description, description))
        if label is not None:
            expect(label in tree.labels_of(node),
                   '%s: %s "%s" is not labelled by "%s"' % (window.name, role, name, label))


def letters(tree, window):
    found = {node.name: node for node, _ in tree.walk(window) if node.getRoleName() == 'label'
             and node.name in LETTERS and len(node.name) == 1}
    expect(sorted(found) == sorted(LETTERS), '%s: the alphabet reads %s' % (window.name, ''.join(sorted(found))))
    return found


def check_letter_marks(tree, window):
    alphabet = letters(tree, window)
    expect(all(node.description == UNMARKED for node in alphabet.values()),
           'the letters do not all start "%s"' % UNMARKED)
    a, ya = alphabet['А'], alphabet['Я']
    for mark in (GREY, RED, UNMARKED, GREY):
        tree.click(a)
        wait_for('А to read "%s"' % mark, lambda: a.description == mark)
    tree.click(ya)
    wait_for('Я to read "%s"' % GREY, lambda: ya.description == GREY)
    expect(a.description == GREY, 'a click on Я changed А')
    expect(alphabet['Б'].description == UNMARKED, 'clicks on А and Я changed Б')


def check_program(tree, program, print_trees):
    problems = []

    def check(window, controls=()):
        if print_trees:
            print('%s:' % window.name)
        problems.extend(tree.check_window(window))
        expect_named(tree, window, controls)

    def open_from_menu(window, item, title):
        tree.press(tree.find(window, 'menu item', item))
        return tree.window(title)

    def close_with(window, button):
        tree.press(tree.find(window, 'push button', button))
        tree.gone(window.name)

    main = tree.window(MAIN)
    check(main, [
        ('text', 'Слова компьютера', 'Слова, которые назвал компьютер, и ваши ответы; последний ход сверху', None),
        ('text', 'Слова игрока', 'Ваши слова и ответы компьютера; последний ход сверху', None),
        ('text', 'Отгадано', None, 'Отгадано'),
        ('text', 'Ваше слово', None, 'Ваше слово'),
        ('menu item', 'Новая игра', None, None),
        ('menu item', 'Рейтинг', None, None),
        ('menu item', 'Статистика', None, None),
        ('menu item', 'Выход', None, None),
        ('menu item', 'Правила', None, None),
        ('menu item', 'О программе', None, None),
    ])
    check_letter_marks(tree, main)

    ratings = open_from_menu(main, 'Рейтинг', RATINGS)
    check(ratings, [
        ('text', 'Рейтинги игроков', 'По строке на игрока: рейтинг, число игр, число побед, имя', None),
        ('label', '50', None, 'Рейтинг компьютера: '),
        ('push button', 'OK', None, None),
    ])
    close_with(ratings, 'OK')

    statistics = open_from_menu(main, 'Статистика', STATISTICS)
    check(statistics, [
        ('combo box', 'Анна', 'Чья статистика показана', 'Игрок:'),
        ('chart', 'Вопросов до слова компьютера', 'нет данных', None),
        ('chart', 'Рейтинг после каждой игры', 'нет данных', None),
        ('push button', 'Сохранить в CSV', 'Записывает все игры игрока в файл CSV', None),
        ('push button', 'Закрыть', None, None),
    ])
    close_with(statistics, 'Закрыть')

    rules = open_from_menu(main, 'Правила', RULES)
    check(rules, [('label', 'Правила игры', None, None), ('push button', 'OK', None, None)])
    close_with(rules, 'OK')

    about = open_from_menu(main, 'О программе', ABOUT)
    check(about, [('text', 'Авторы', None, 'Авторы'), ('push button', 'OK', None, None)])
    close_with(about, 'OK')

    parameters = open_from_menu(main, 'Новая игра', PARAMETERS)
    dictionary = os.path.join(os.path.dirname(program), 'r5.txt')
    check(parameters, [
        ('combo box', 'Анна', None, 'Ваше имя'),
        ('text', 'Ваше имя', None, None),
        ('combo box', '3', None, 'Уровень игры'),
        ('text', 'Уровень игры', None, None),
        ('radio button', 'Начинает человек', None, 'Начинает человек'),
        ('radio button', 'Начинает комп', None, 'Начинает комп'),
        ('password text', 'Моё слово', None, 'Моё слово'),
        ('check box', 'Показать моё слово', None, None),
        ('check box', 'Только слова из словаря', None, None),
        ('label', dictionary, None, 'Словарь:'),
        ('push button', 'Правила', None, None),
        ('push button', 'Словарь', None, None),
        ('push button', 'Старт', None, None),
        ('push button', 'Выход', None, None),
    ])
    # The rules over the parameters dialog close back to it.
    tree.press(tree.find(parameters, 'push button', 'Правила'))
    close_with(tree.window(RULES), 'OK')

    # A game that the computer starts, given up at once: "*" in Отгадано and Enter.
    tree.press(tree.find(parameters, 'push button', 'Старт'))
    tree.gone(PARAMETERS)
    reply = tree.find(main, 'text', 'Отгадано')
    wait_for('Отгадано to be enabled', lambda: reply.getState().contains(tree.pyatspi.STATE_ENABLED))
    reply.queryEditableText().setTextContents('*')
    # Keys go to the window under the pointer: no window manager gives the focus here.
    tree.click(reply)
    tree.key(0xFF0D)  # Return

    message = tree.window(MESSAGE)
    check(message, [('label', 'игрок сдался', None, None), ('push button', 'OK', None, None)])
    close_with(message, 'OK')

    result = tree.window(RESULT)
    picture = next((node for node, _ in tree.walk(result) if node.getRoleName() in ('image', 'animation')), None)
    expect(picture is not None, 'the result dialog shows no picture')
    expect(picture.name == 'Компьютер выиграл', 'the result picture reads "%s"' % picture.name)
    expect(picture.description == 'Картинка результата игры',
           'the result picture describes itself as "%s"' % picture.description)
    word = next((node for node, _ in tree.walk(result)
                 if node.getRoleName() == 'label' and 'Компьютер задумал слово: ' in tree.labels_of(node)), None)
    expect(word is not None and len(word.name) == 5, 'the hidden word is not labelled "Компьютер задумал слово: "')
    check(result, [('push button', 'ОК', None, None)])
    close_with(result, 'ОК')

    # OK reopens the main window, letters unmarked, and the parameters dialog over it.
    parameters = tree.window(PARAMETERS)
    main = tree.window(MAIN)
    expect(all(node.description == UNMARKED for node in letters(tree, main).values()),
           'the reopened main window keeps letter marks')
    tree.press(tree.find(parameters, 'push button', 'Выход'))
    return problems


def prepare_folder(folder, program):
    """The program, its dictionary and pictures, and a settings file with one player."""
    source = os.path.dirname(program)
    shutil.copy2(program, folder)
    for name in os.listdir(source):
        if name.endswith(('.txt', '.gif', '.png')):
            shutil.copy2(os.path.join(source, name), folder)
    settings = ('[Game]\r\nUserNumber=1\r\nLastUser=Анна\r\nLastLevel=3\r\nWhoStarts=0\r\n'
                'Computer_games=2\r\nComputer_wins=1\r\nComputer_rating=50\r\n'
                '[User1]\r\nUserName=Анна\r\nUserRating=50\r\nUserGames=2\r\nUserWins=1\r\n'
                '[Voc]\r\nVocname=%s\r\n' % os.path.join(folder, 'r5.txt'))
    with open(os.path.join(folder, 'lexor.ini'), 'wb') as file:
        file.write(settings.encode('cp1251'))
    return os.path.join(folder, os.path.basename(program))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    print_trees = '--tree' in sys.argv[1:]
    if len(args) != 1:
        print(__doc__)
        return 2
    program = os.path.abspath(args[0])

    tools = {
        'Xvfb': find_tool('Xvfb'),
        'dbus-daemon': find_tool('dbus-daemon'),
        'at-spi-bus-launcher': find_tool('at-spi-bus-launcher', '/usr/libexec', '/usr/lib/at-spi2-core'),
    }
    missing = [name for name, path in tools.items() if not path]
    try:
        import pyatspi  # noqa: F401  (its import looks for the buses only when used)
        from gi.repository import Gio, GLib
    except ImportError:
        missing.append('python3-pyatspi')
    if missing:
        print('skipped: missing ' + ', '.join(missing))
        return SKIP

    def give_up(signal_number, _frame):
        raise Failure('stopped by signal %d' % signal_number if signal_number != signal.SIGALRM
                      else 'the check took longer than %d s' % RUN_TIMEOUT)

    for stop_signal in (signal.SIGALRM, signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(stop_signal, give_up)
    signal.alarm(RUN_TIMEOUT)

    folder = tempfile.mkdtemp(prefix='lexor-atspi-')
    desktop = Desktop(folder)
    started = time.monotonic()
    try:
        desktop.start(tools['Xvfb'], tools['dbus-daemon'], tools['at-spi-bus-launcher'])
        # libatspi finds the buses through these when it first connects.
        os.environ.update({k: desktop.env[k] for k in ('DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR')})
        copy = prepare_folder(folder, program)
        # The program looks for the accessibility bus once, as it starts.
        tree = wait_for('the accessibility bus', lambda: Tree(pyatspi, Gio, GLib, print_trees))
        env = dict(desktop.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb')
        # In the sanitized build: the X keyboard library hands strndup a
        # length beyond the end of a terminated string, which is allowed but
        # which the strict string checks report; they stay on everywhere else.
        if env.get('ASAN_OPTIONS'):
            env['ASAN_OPTIONS'] += ':strict_string_checks=0'
        lexor = subprocess.Popen([copy], env=env, cwd=folder, start_new_session=True, stdin=subprocess.DEVNULL)
        desktop.processes.append(lexor)
        tree.program = lexor
        problems = check_program(tree, copy, print_trees)
        try:
            code = lexor.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure('the program did not end after Выход')
        expect(code == 0, 'the program ended with code %d' % code)
        if problems:
            raise Failure('controls without a name:\n  ' + '\n  '.join(problems))
    except Failure as failure:
        print('FAILED: %s' % failure)
        return 1
    finally:
        signal.alarm(0)
        desktop.stop()
        shutil.rmtree(folder, ignore_errors=True)
    print('every control is named; the letters follow their marks (%.1f s)' % (time.monotonic() - started))
    return 0


if __name__ == '__main__':
    sys.exit(main())
