#!/usr/bin/env python3
"""Takes the pictures of docs/screenshots from an installed lexor.

Runs the installed program on an X server of its own (Xvfb, 1280 × 1024) with
the openbox window manager, which draws the title bars, and drives it over
AT-SPI as a player would: the parameters of a first start, a game with marked
letters, the result dialog after «Проверить» with one wrong reply, and the
other windows. Each picture is one window with its frame (ImageMagick's
`import -frame`), made smaller with optipng where it is installed; PICTURES
names the pictures kept of each look, the other looks' named with the look
before them (dejavu-game.png).

usage: screenshots.py PROGRAM OUTPUT_FOLDER [LOOK...]
  PROGRAM  the installed lexor (PREFIX/bin/lexor or /usr/games/lexor)
  LOOK     plain, dejavu, dark, scale2 (all four when none is named)

plain: the desktop's usual faces; dejavu: the DejaVu faces alone (a fontconfig
file whose only font folder is /usr/share/fonts/truetype/dejavu, with the
system's usual rules); dark: Fusion
with the "darker" colour scheme of qt6ct; scale2: QT_SCALE_FACTOR=2.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'ui'))
from atspi_check import (ABOUT, MAIN, MESSAGE, PARAMETERS, RATINGS, RESULT, RULES, Desktop, Failure,  # noqa: E402
                         Tree, find_tool, wait_for)

LOOKS = ('plain', 'dejavu', 'dark', 'scale2')
# The pictures kept of each look: every window in the usual faces; in the
# others the windows where the faces, the colours or the scale matter most.
PICTURES = {
    'plain': {'parameters', 'game', 'result-checked', 'analysis', 'statistics', 'game-history', 'resume',
              'ratings', 'about', 'rules'},
    'dejavu': {'parameters', 'game', 'result-checked', 'analysis', 'statistics', 'ratings'},
    'dark': {'parameters', 'game', 'result', 'statistics'},
    'scale2': {'parameters', 'game', 'result-checked', 'analysis', 'statistics'},
}
STATISTICS = 'Статистика'
HISTORY = 'Ход игры'
HIDDEN = 'бокал'  # the player's own word in the game that is shown
LONG_NAME = 'Александра Константиновна Преображенская'
WORDS = ['букет', 'дебют', 'ковер', 'шрифт', 'пламя', 'сдвиг', 'жерло', 'мусор', 'цапля', 'выдох']
GREY_LETTERS = 'ДЛРФ'
RED_LETTERS = 'ВО'


def title_pattern(title):
    """xdotool's pattern for exactly that title: any other character than a letter, a digit or a space
    matches itself as any character."""
    return '^' + ''.join(c if c.isalnum() or c == ' ' else '.' for c in title) + '$'


def common(a, b):
    return len(set(a) & set(b))


class Look:
    """The environment of one look, in a home folder of its own."""

    def __init__(self, name, desktop, home):
        self.name = name
        self.home = home
        os.makedirs(os.path.join(self.home, 'config'))
        self.env = dict(desktop.env, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, 'config'),
                        XDG_DATA_HOME=os.path.join(self.home, 'data'), XDG_CACHE_HOME=os.path.join(self.home, 'cache'),
                        QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_QPA_PLATFORM='xcb')
        if name == 'dejavu':
            conf = os.path.join(self.home, 'dejavu-only.conf')
            with open(conf, 'w') as file:
                file.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>\n'
                           '  <dir>/usr/share/fonts/truetype/dejavu</dir>\n'
                           '  <cachedir>%s</cachedir>\n'
                           '  <include ignore_missing="yes">/etc/fonts/conf.d</include>\n</fontconfig>\n'
                           % os.path.join(self.home, 'fontconfig'))
            self.env['FONTCONFIG_FILE'] = conf
        elif name == 'dark':
            os.makedirs(os.path.join(self.home, 'config', 'qt6ct'))
            with open(os.path.join(self.home, 'config', 'qt6ct', 'qt6ct.conf'), 'w') as file:
                file.write('[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\n'
                           'custom_palette=true\nstyle=Fusion\n')
            self.env['QT_QPA_PLATFORMTHEME'] = 'qt6ct'
        elif name == 'scale2':
            self.env['QT_SCALE_FACTOR'] = '2'
        # Qt tells the places of its controls in its own pixels, which the
        # scale factor makes larger on the screen.
        self.scale = 2 if name == 'scale2' else 1

    def settings(self, content):
        folder = os.path.join(self.home, 'config', 'lexor')
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, 'lexor.ini'), 'wb') as file:
            file.write(content.encode('cp1251'))


class Shooter:
    def __init__(self, desktop, tree, program, output):
        self.desktop = desktop
        self.tree = tree
        self.program = program
        self.output = output
        self.taken = []

    def run(self, look):
        self.scale = look.scale
        self.look = look.name
        self.prefix = '' if look.name == 'plain' else look.name + '-'
        lexor = subprocess.Popen([self.program], env=look.env, cwd=look.home, start_new_session=True,
                                 stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.desktop.processes.append(lexor)
        self.tree.program = lexor
        return lexor

    def stop(self, lexor):
        if lexor.poll() is None:
            lexor.kill()
        lexor.wait()

    def shoot(self, title, name):
        """The window of that title with its frame, as NAME.png, when the look keeps that picture."""
        if name not in PICTURES[self.look]:
            return
        name = self.prefix + name
        time.sleep(0.6)  # the last paint, and the window manager's frame
        ids = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', title_pattern(title)],
                             env=self.desktop.env, capture_output=True, text=True).stdout.split()
        if not ids:
            raise Failure('no X window "%s"' % title)
        path = os.path.join(self.output, name + '.png')
        subprocess.run(['import', '-frame', '-window', ids[-1], path], env=self.desktop.env, check=True)
        if shutil.which('optipng'):
            subprocess.run(['optipng', '-quiet', '-o2', path], check=True)
        self.taken.append(name)
        print('  ' + name + '.png')

    # The steps a player takes, over AT-SPI.
    def click(self, node):
        box = node.queryComponent().getExtents(self.tree.pyatspi.DESKTOP_COORDS)
        self.tree.pyatspi.Registry.generateMouseEvent((box.x + box.width // 2) * self.scale,
                                                      (box.y + box.height // 2) * self.scale,
                                                      self.tree.pyatspi.MOUSE_B1C)
        time.sleep(0.05)

    def press(self, window, role, name):
        self.tree.press(self.tree.find(window, role, name))

    def type_into(self, window, name, text, enter=False):
        field = self.tree.find(window, 'text', name)
        wait_for('%s to take typing' % name, lambda: field.getState().contains(self.tree.pyatspi.STATE_ENABLED))
        field.queryEditableText().setTextContents(text)
        if enter:
            self.click(field)  # the keys go to the focused window
            self.tree.key(0xFF0D)

    def history(self, window, name):
        box = self.tree.find(window, 'text', name)
        return box.queryText().getText(0, -1)

    def game_look(self, look):
        """A first start: the parameters, a game, the result dialog after the check."""
        lexor = self.run(look)
        main = self.tree.window(MAIN)
        self.press(main, 'menu item', 'Новая игра')
        parameters = self.tree.window(PARAMETERS)
        combo = self.tree.find(parameters, 'text', 'Ваше имя')
        combo.queryEditableText().setTextContents(LONG_NAME)
        self.tree.find(parameters, 'text', 'Уровень игры').queryEditableText().setTextContents('3')
        self.press(parameters, 'radio button', 'Начинает человек')
        self.click(combo)
        self.tree.key(0xFF57)  # End: the cursor after the name being typed
        self.shoot(PARAMETERS, 'parameters')
        self.press(parameters, 'push button', 'Старт')
        self.tree.gone(PARAMETERS)

        # Four rounds; the reply to the computer's second word is one too many.
        words = iter(WORDS)
        self.type_into(main, 'Ваше слово', next(words), enter=True)
        for round_number in range(2, 5):
            computer = wait_for('the computer\'s word', lambda: self.history(main, 'Слова компьютера').split())
            reply = common(HIDDEN, computer[0]) + (1 if round_number == 3 else 0)
            before = self.history(main, 'Слова игрока')
            self.type_into(main, 'Отгадано', str(reply))
            self.type_into(main, 'Ваше слово', next(words), enter=True)
            wait_for('the round to be taken', lambda: self.history(main, 'Слова игрока') != before)
        alphabet = {node.name: node for node, _ in self.tree.walk(main)
                    if node.getRoleName() == 'label' and len(node.name) == 1}
        for letter in GREY_LETTERS:
            self.click(alphabet[letter])
        for letter in RED_LETTERS:
            self.click(alphabet[letter])
            self.click(alphabet[letter])
        self.type_into(main, 'Ваше слово', next(words)[:4])
        self.click(self.tree.find(main, 'text', 'Ваше слово'))
        self.tree.key(0xFF57)  # End: the cursor after the word being typed
        self.shoot(MAIN, 'game')

        self.type_into(main, 'Ваше слово', '')
        self.type_into(main, 'Отгадано', '*', enter=True)
        message = self.tree.window(MESSAGE)
        self.press(message, 'push button', 'OK')
        result = self.tree.window(RESULT)
        self.shoot(RESULT, 'result')
        self.type_into(result, 'Ваше слово:', HIDDEN)
        self.press(result, 'push button', 'Проверить')
        wait_for('the check', lambda: self.tree.find(result, 'text', 'Проверка ответов').queryText().characterCount)
        self.shoot(RESULT, 'result-checked')
        analysis = [node for node, _ in self.tree.walk(result)
                    if node.getRoleName() == 'push button' and node.name == 'Разбор']
        if analysis:
            before = {w.name for w in self.tree.windows() if self.tree.showing(w)}
            self.tree.press(analysis[0])
            shown = wait_for('the analysis', lambda: next(
                (w for w in self.tree.windows() if self.tree.showing(w) and w.name not in before), None))
            self.shoot(shown.name, 'analysis')
        self.stop(lexor)
        self.statistics(look)
        self.resume(look)

    def resume(self, look):
        """A game broken off (the program killed after two rounds): the next start offers to go on with it."""
        lexor = self.run(look)
        main = self.tree.window(MAIN)
        self.press(main, 'menu item', 'Новая игра')
        parameters = self.tree.window(PARAMETERS)
        self.press(parameters, 'radio button', 'Начинает человек')
        self.press(parameters, 'push button', 'Старт')
        self.tree.gone(PARAMETERS)
        self.type_into(main, 'Ваше слово', WORDS[0], enter=True)
        computer = wait_for('the computer\'s word', lambda: self.history(main, 'Слова компьютера').split())
        before = self.history(main, 'Слова игрока')
        self.type_into(main, 'Отгадано', str(common(HIDDEN, computer[0])))
        self.type_into(main, 'Ваше слово', WORDS[1], enter=True)
        wait_for('the round to be taken', lambda: self.history(main, 'Слова игрока') != before)
        self.stop(lexor)
        lexor = self.run(look)
        try:
            question = wait_for('the question', lambda: next(
                (w for w in self.tree.windows() if w.name == MESSAGE and self.tree.showing(w)), None), 10)
        except Failure:
            print('  (no question to go on with the game: no resume.png)')
            self.stop(lexor)
            return
        self.shoot(MESSAGE, 'resume')
        self.press(question, 'push button', 'Да')
        self.stop(lexor)

    def statistics(self, look):
        """The statistics of the game just played, and its course."""
        lexor = self.run(look)
        main = self.tree.window(MAIN)
        self.press(main, 'menu item', 'Статистика')
        statistics = self.tree.window(STATISTICS)
        self.shoot(STATISTICS, 'statistics')
        self.click(self.tree.find(statistics, 'page tab', 'Последние игры'))
        games = next(node for node, _ in self.tree.walk(statistics)
                     if node.name == 'Последние игры' and node.getRoleName() != 'page tab')
        self.click(games)
        self.tree.key(0xFF54)  # Down: the newest game
        self.press(statistics, 'push button', 'Ход игры')
        try:
            wait_for('the course of the game', lambda: any(w.name == HISTORY for w in self.tree.windows()), 5)
            self.shoot(HISTORY, 'game-history')
        except Failure:
            print('  (no game in the journal: no game-history.png)')
        self.stop(lexor)

    def other_windows(self, look):
        """The ratings with ten long names, the about box, the rules made larger."""
        ini = '[Game]\r\nUserNumber=10\r\nLastUser=Анна\r\nComputer_games=40\r\nComputer_wins=22\r\n' \
              'Computer_rating=55\r\n'
        names = ['Александра Преображенская', 'Константин Менделеев-Склодовский', 'Анна', 'Пётр Ильич',
                 'Зинаида Ивановна Рождественская', 'Ёж', 'Маша', 'Владимир Владимирович Маяковский',
                 'Евгения', 'Игорь Северянин']
        for number, name in enumerate(names, 1):
            games = 10 + number * 3
            wins = games * (11 - number) // 12
            ini += '[User%d]\r\nUserName=%s\r\nUserRating=%d\r\nUserGames=%d\r\nUserWins=%d\r\n' % (
                number, name, round(wins * 100 / games), games, wins)
        look.settings(ini)
        lexor = self.run(look)
        main = self.tree.window(MAIN)
        self.press(main, 'menu item', 'Рейтинг')
        ratings = self.tree.window(RATINGS)
        self.shoot(RATINGS, 'ratings')
        self.press(ratings, 'push button', 'OK')
        self.tree.gone(RATINGS)
        self.press(main, 'menu item', 'О программе')
        about = self.tree.window(ABOUT)
        self.shoot(ABOUT, 'about')
        self.press(about, 'push button', 'OK')
        self.tree.gone(ABOUT)
        self.press(main, 'menu item', 'Правила')
        self.tree.window(RULES)
        ids = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name', title_pattern(RULES)],
                             env=self.desktop.env, capture_output=True, text=True).stdout.split()
        geometry = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', ids[-1]], env=self.desktop.env,
                                  capture_output=True, text=True).stdout
        size = dict(line.split('=') for line in geometry.split())
        subprocess.run(['xdotool', 'windowsize', ids[-1], str(int(size['WIDTH']) * 5 // 4),
                        str(int(size['HEIGHT']) * 5 // 4)], env=self.desktop.env, check=True)
        self.shoot(RULES, 'rules')
        self.stop(lexor)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    program, output = os.path.abspath(args[0]), os.path.abspath(args[1])
    looks = args[2:] or list(LOOKS)
    unknown = [look for look in looks if look not in LOOKS]
    if unknown:
        print('unknown look: ' + ', '.join(unknown))
        return 2
    os.makedirs(output, exist_ok=True)
    import pyatspi
    from gi.repository import Gio, GLib

    folder = tempfile.mkdtemp(prefix='lexor-screenshots-')
    desktop = Desktop(folder)
    try:
        desktop.start(find_tool('Xvfb'), find_tool('dbus-daemon'),
                      find_tool('at-spi-bus-launcher', '/usr/libexec', '/usr/lib/at-spi2-core'))
        os.environ.update({k: desktop.env[k] for k in ('DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR')})
        desktop.spawn(['openbox'])
        time.sleep(1)
        tree = wait_for('the accessibility bus', lambda: Tree(pyatspi, Gio, GLib, False))
        shooter = Shooter(desktop, tree, program, output)
        for name in looks:
            print(name + ':')
            # Each in a home of its own: the game on a first start, the other
            # windows with ten players stored.
            shooter.game_look(Look(name, desktop, os.path.join(folder, name, 'game')))
            shooter.other_windows(Look(name, desktop, os.path.join(folder, name, 'others')))
    except Failure as failure:
        print('FAILED: %s' % failure)
        subprocess.run(['import', '-window', 'root', os.path.join(folder, '..', 'lexor-screenshots-failed.png')],
                       env=desktop.env)
        return 1
    finally:
        desktop.stop()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
