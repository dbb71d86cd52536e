/*
 * Opens the real game window on a state the tests own, sends it key, mouse and close events, and
 * checks the resulting widgets, colours and signals. Each test gets its window from open_window
 * and finds the parts of it by object name. The state is a member shared by all the tests and is
 * not reset between them, so a test that depends on the game's status sets it itself. Requests for
 * a turn, a new game, the statistics or the exit are counted by signal spies, and nothing here
 * acts on them.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "engine/game_state.h"
#include "engine/program_files.h"
#include "tests/support/temp_folder.h"
#include "ui/game.h"
#include "ui/layout_table.h"
#include "ui/system_colours.h"
#include "ui/text_fit.h"
#include "ui/twips.h"

using lexor::Game;

// Qt Test runs the private slots on one object, in the order they are declared, so the members
// keep their values from one test to the next.
class game_test : public QObject {
  Q_OBJECT

  lexor::testing::temp_folder folder_;
  // The windows work on this object, and a test may change it while its window is open. It must
  // outlive them, which it does as the windows are locals of the tests.
  lexor::game_state state_;

  // The window shown and active; null when it does not become active.
  std::unique_ptr<Game> open_window() {
    auto w = std::make_unique<Game>(state_);
    w->show();
    w->activateWindow();
    // Focus and menu keys depend on the window being active. Giving null here lets the caller's
    // QVERIFY stop the test at the cause, not at some later key that goes nowhere.
    if (!QTest::qWaitForWindowActive(w.get())) return nullptr;
    return w;
  }
  static QLineEdit* field(Game& w, const char* name) {
    // The name must be the object name of a QLineEdit; findChild gives null when either the name
    // or the type does not match.
    return w.findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  static QPlainTextEdit* history(Game& w, const char* name) {
    return w.findChild<QPlainTextEdit*>(QString::fromLatin1(name));
  }
  static lexor::letter_label* letter(Game& w, const QString& name) {
    // Object names end in the small letter, while the label shows the capital: "ё" finds button_ё,
    // whose text is "Ё".
    return w.findChild<lexor::letter_label*>(QStringLiteral("button_") + name);
  }
  static QColor text_colour(QWidget* w) { return w->palette().color(QPalette::WindowText); }

 private slots:
  // The window only reads the game state; the program object makes the game
  // idle when it opens the window (game_app_test). Nothing here changes the
  // current folder of the process either.
  void load_disables_the_inputs_and_leaves_the_state_and_folder_as_they_were() {
    // Playing, not idle, so that a window which reset the status on opening would fail the
    // comparison with the copy below.
    state_.status = lexor::status_playing;
    state_.settings_path = lexor::settings_path_in(folder_.text_path());
    const lexor::game_state before = state_;
    const QString current = QDir::currentPath();
    auto w = open_window();
    QVERIFY(w);
    QCOMPARE(w->objectName(), QStringLiteral("Game"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Игра \"Лексор\" - игра"));
    QVERIFY(state_ == before);
    QCOMPARE(QDir::currentPath(), current);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("gamer_name"))->text(), QStringLiteral("Игрок"));
    // The central widget is measured, not the window, as the layout's size leaves out the menu
    // bar.
    QCOMPARE(w->centralWidget()->size(), lexor::game_layout().size());
    for (const char* name : {"txt_guessed", "txt_next_word"}) {
      QVERIFY(!field(*w, name)->isEnabled());
      QVERIFY(field(*w, name)->isReadOnly());
    }
    QCOMPARE(w->letters().size(), std::size_t{33});
    QCOMPARE(letter(*w, QStringLiteral("ё"))->text(), QStringLiteral("Ё"));
    // The alphabet as it is drawn: Ё between Е and Ж in the first row, in the
    // column at 3000 twips; Ь, a narrow letter, 135 wide in the third row at
    // 3360; Я last, at 4440; every letter 255 high, the others 255 wide.
    const int first_row = lexor::game_layout().row_top(QStringLiteral("letters 1"));
    const int third_row = lexor::game_layout().row_top(QStringLiteral("letters 3"));
    QCOMPARE(letter(*w, QStringLiteral("ё"))->geometry(), lexor::twips_rect(3000, first_row, 255, 255));
    QCOMPARE(letter(*w, QStringLiteral("ь"))->geometry(), lexor::twips_rect(3360, third_row, 135, 255));
    QCOMPARE(letter(*w, QStringLiteral("я"))->geometry(), lexor::twips_rect(4440, third_row, 255, 255));
    // The focus goes to the first enabled control of the tab order.
    QCOMPARE(QApplication::focusWidget(), history(*w, "txt_comp_words"));
  }

  // A normal top-level window (a task-bar entry, the task switcher, a
  // minimise box), not a tool window, and still of fixed size.
  void is_a_normal_window_of_fixed_size() {
    auto w = open_window();
    QVERIFY(w);
    // The whole type is compared. Testing for the Qt::Window bit alone would also pass for a tool
    // window, since Qt::Tool contains that bit.
    QCOMPARE(w->windowType(), Qt::Window);
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w->minimumSize(), w->size());
    QCOMPARE(w->maximumSize(), w->size());
    // Equal minimum and maximum sizes make Qt clamp the request, so the extra 100 by 100 pixels
    // have no effect.
    w->resize(w->size() + QSize(100, 100));
    QCOMPARE(w->size(), w->minimumSize());
  }

  void set_inputs_enabled_switches_state_and_background() {
    auto w = open_window();
    QVERIFY(w);
    QLineEdit* reply = field(*w, "txt_guessed");
    // The disabled group is named explicitly because color() with a role alone answers for the
    // widget's current group, which changes once the field is enabled.
    const QColor grey = reply->palette().color(QPalette::Disabled, QPalette::Base);
    w->set_inputs_enabled(true);
    for (const char* name : {"txt_guessed", "txt_next_word"}) {
      QVERIFY(field(*w, name)->isEnabled());
      QVERIFY(!field(*w, name)->isReadOnly());
      QCOMPARE(field(*w, name)->palette().color(QPalette::Base),
               QApplication::palette().color(QPalette::Base));
    }
    // Without a visible difference between the two backgrounds the comparisons above and below
    // would prove nothing.
    QVERIFY(grey != QApplication::palette().color(QPalette::Base));
    w->set_inputs_enabled(false);
    QVERIFY(!reply->isEnabled());
    QCOMPARE(reply->palette().color(QPalette::Disabled, QPalette::Base), grey);
  }

  void enter_runs_a_turn_only_during_a_game_wherever_the_focus_is() {
    state_.status = lexor::status_idle;  // as the program object opens the window
    auto w = open_window();
    QVERIFY(w);
    QSignalSpy turns(w.get(), &Game::turn_requested);
    // A history box can take the focus even while no game runs, so Enter does reach the window
    // here and must still be ignored.
    QTest::keyClick(history(*w, "txt_comp_words"), Qt::Key_Return);
    QCOMPARE(turns.count(), 0);

    // The status changes after the window was opened, so the window has to look at it when the key
    // arrives. The inputs are enabled as well because a disabled field takes neither focus nor
    // keys.
    state_.status = lexor::status_playing;
    w->set_inputs_enabled(true);
    struct press {
      const char* target;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    };
    // Covers the main and the keypad Enter, the three modifiers, and a locked history as well as
    // both input fields.
    const press presses[] = {
        {"txt_next_word", Qt::Key_Return, Qt::NoModifier},
        {"txt_guessed", Qt::Key_Return, Qt::ShiftModifier},
        {"txt_next_word", Qt::Key_Return, Qt::ControlModifier},
        {"txt_next_word", Qt::Key_Enter, Qt::KeypadModifier},
        {"txt_player_words", Qt::Key_Return, Qt::AltModifier},
    };
    int expected = 0;
    for (const press& p : presses) {
      auto* target = w->findChild<QWidget*>(QString::fromLatin1(p.target));
      target->setFocus();
      QTest::keyClick(target, p.key, p.modifiers);
      // Exactly one signal more per press: the count is 1 after the first and 5 after the last. A
      // key handled by both the field and the window would count twice and fail.
      QCOMPARE(turns.count(), ++expected);
    }
    QTest::keyClick(field(*w, "txt_next_word"), Qt::Key_A);
    QCOMPARE(turns.count(), expected);
  }

  void menu_keys_win_over_the_text_boxes() {
    auto w = open_window();
    QVERIFY(w);
    state_.status = lexor::status_playing;
    w->set_inputs_enabled(true);
    QSignalSpy exits(w.get(), &Game::exit_requested);
    QSignalSpy new_games(w.get(), &Game::new_game_requested);
    QSignalSpy statistics(w.get(), &Game::statistics_requested);
    QLineEdit* word = field(*w, "txt_next_word");
    word->setFocus();
    word->setText(QStringLiteral("букет"));
    // With the whole word selected, a Ctrl+X that reached the text box would cut it and leave the
    // field empty. The word still standing below shows that the menu took the key.
    word->selectAll();
    QTest::keyClick(word, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(exits.count(), 1);
    QCOMPARE(word->text(), QStringLiteral("букет"));
    QTest::keyClick(word, Qt::Key_F2);
    QCOMPARE(new_games.count(), 1);
    QTest::keyClick(word, Qt::Key_F6);
    QCOMPARE(statistics.count(), 1);
    QTest::keyClick(history(*w, "txt_player_words"), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(exits.count(), 2);
  }

  // Alt+И and Alt+П open their menus, F10 the menu bar at «Игра», from
  // the input fields too.
  void the_menus_open_from_the_keyboard() {
    // Qt::Key has no names for Cyrillic letters, so the keys are made from the code points of the
    // capitals: 0x0418 is И and 0x041F is П. The typed text is the small letter, as a keyboard
    // without Shift gives it.
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char16_t* typed;
      const char* menu;
    } keys[] = {{Qt::Key_F10, Qt::NoModifier, u"", "mnu_game"},
                {static_cast<Qt::Key>(0x0418), Qt::AltModifier, u"и", "mnu_game"},
                {static_cast<Qt::Key>(0x041F), Qt::AltModifier, u"п", "mnu_help"}};
    for (const auto& k : keys) {
      // A new window for each key, so that neither focus nor an open menu is carried over from the
      // key before.
      auto w = open_window();
      QVERIFY(w);
      state_.status = lexor::status_playing;
      w->set_inputs_enabled(true);
      QLineEdit* word = field(*w, "txt_next_word");
      word->setFocus();
      // Key code and text are passed separately, so the event also carries the letter the field
      // would insert if the menu did not take it.
      QTest::sendKeyEvent(QTest::Click, word, k.key, QString::fromUtf16(k.typed), k.modifiers);
      // The menu may open only after further events are handled, so the check is repeated until it
      // holds or times out.
      QTRY_VERIFY(QApplication::activePopupWidget());
      QCOMPARE(QApplication::activePopupWidget()->objectName(), QString::fromLatin1(k.menu));
      QApplication::activePopupWidget()->close();
      // The field started empty, so any text in it would be the menu letter typed into the word.
      QCOMPARE(word->text(), QString());
    }
  }

  void the_close_box_asks_to_end_the_program() {
    auto w = open_window();
    QVERIFY(w);
    QSignalSpy exits(w.get(), &Game::exit_requested);
    // close() sends the same close event as the close box does. Nothing is connected to the signal
    // but the spy, so the request is only counted.
    w->close();
    QCOMPARE(exits.count(), 1);
  }

  void histories_are_locked_but_selectable_and_show_their_beginning() {
    auto w = open_window();
    QVERIFY(w);
    QString many;
    // Counting down puts "слово 40" first and "слово 1" last, so the two ends cannot be confused,
    // and 40 lines are more than the box can show at once.
    for (int i = 40; i >= 1; --i) many += QStringLiteral("слово %1\r\n").arg(i);
    w->show_computer_words(many.toStdU16String());
    QPlainTextEdit* box = history(*w, "txt_comp_words");
    QCOMPARE(box->toPlainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("слово 40"));
    QVERIFY(!box->toPlainText().contains(QLatin1Char('\r')));
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
    QCOMPARE(box->verticalScrollBar()->value(), 0);
    // Scrolled away from the top first; otherwise the second call could leave the position alone
    // and still pass.
    box->verticalScrollBar()->setValue(5);
    w->show_computer_words(many.toStdU16String());
    QCOMPARE(box->verticalScrollBar()->value(), 0);

    box->setFocus();
    const QString before = box->toPlainText();
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->toPlainText(), before);
    // The cursor is at the beginning of the text, so Shift+End selects just the first line. This
    // needs keyboard selection to stay on although the box is locked.
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(box->textCursor().selectedText(), QStringLiteral("слово 40"));
  }

  void letter_clicks_cycle_grey_red_unmarked() {
    auto w = open_window();
    QVERIFY(w);
    lexor::letter_label* a = letter(*w, QStringLiteral("а"));
    // Never clicked in the loop; it shows that marking one letter leaves its neighbour alone.
    lexor::letter_label* b = letter(*w, QStringLiteral("б"));
    const QColor unmarked = text_colour(a);
    const QColor grey = lexor::grey_text(QApplication::palette());
    QCOMPARE(a->tag, QString());
    struct step {
      const char* tag;
      QColor colour;
    };
    // The tag goes from empty to 1, 2, 0 and 1 again. The fourth click shows that "0" continues
    // the cycle just as the empty tag of a new letter does.
    const step steps[] = {{"1", grey}, {"2", QColor(255, 0, 0)}, {"0", unmarked}, {"1", grey}};
    for (const step& s : steps) {
      QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(3, 3));
      QCOMPARE(a->tag, QString::fromLatin1(s.tag));
      QCOMPARE(text_colour(a), s.colour);
    }
    QCOMPARE(b->tag, QString());
    QCOMPARE(text_colour(b), unmarked);
    // A press that leaves the letter before its release is no click.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 3));
    QCOMPARE(b->tag, QString());
  }

  // The grey mark and the disabled input fields stand out from the window
  // at 3:1 at least, in a light palette and in a dark one, and the grey mark
  // still differs from an unmarked letter.
  void the_grey_reads_as_grey_in_light_and_dark_palettes() {
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    const QColor dark_window(53, 53, 53), dark_text(230, 230, 230);
    for (auto role : {QPalette::Window, QPalette::Button}) dark.setColor(role, dark_window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
      dark.setColor(role, dark_text);
      // Must follow the line above: setColor without a group sets all groups, and would overwrite
      // the disabled colour if it came second.
      dark.setColor(QPalette::Disabled, role, QColor(90, 90, 90));
    }
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    for (const QPalette& colours : {light, dark}) {
      // Set before the window is opened, so that its colours are worked out from this palette.
      QApplication::setPalette(colours);
      auto w = open_window();
      const QColor window = w->palette().color(QPalette::Window);
      lexor::letter_label* a = letter(*w, QStringLiteral("а"));
      const QColor unmarked = text_colour(a);
      QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(3, 3));
      const QColor grey = text_colour(a);
      QVERIFY2(lexor::contrast_ratio(grey, window) >= 3, qPrintable(grey.name() + " on " + window.name()));
      QVERIFY2(lexor::contrast_ratio(grey, unmarked) >= 1.5,
               qPrintable(grey.name() + " by " + unmarked.name()));
      const QColor off = field(*w, "txt_guessed")->palette().color(QPalette::Disabled, QPalette::Base);
      QVERIFY2(lexor::contrast_ratio(off, window) >= 3, qPrintable(off.name() + " on " + window.name()));
    }
    // The palette belongs to the whole application, and the windows of the later tests would
    // otherwise open in the dark one.
    QApplication::setPalette(light);
  }

  // The player's heading shows a long name whole in a smaller size, and a
  // name too long for that cut at its end, whole in the tooltip and for
  // screen readers; a short name after it is shown as drawn again.
  void the_player_heading_shows_long_names_without_clipping_them() {
    auto w = open_window();
    QVERIFY(w);
    auto* heading = w->findChild<QLabel*>(QStringLiteral("gamer_name"));
    // The size before any name is shown, which the cases below are measured against.
    const qreal drawn = heading->font().pointSizeF();
    // The order matters: the short name comes back after the cut one to show that size, text and
    // tooltip are all restored. The second name needs only a smaller font, while 254 letters Ж do
    // not fit even then.
    const struct {
      QString name;
      bool smaller, cut;
    } cases[] = {{QStringLiteral("Анна"), false, false},
                 {QStringLiteral("Александра Преображенская"), true, false},
                 {QString(254, QChar(u'Ж')), true, true},
                 {QStringLiteral("Анна"), false, false}};
    for (const auto& c : cases) {
      w->show_player_name(c.name.toStdU16String());
      QVERIFY2(lexor::text_fits(heading), qPrintable(heading->text()));
      QCOMPARE(heading->font().pointSizeF() < drawn, c.smaller);
      QCOMPARE(heading->text() == c.name, !c.cut);
      if (c.cut) QVERIFY(heading->text().endsWith(QChar(u'…')));
      QCOMPARE(heading->toolTip(), c.cut ? c.name : QString());
      // The accessible name is the full name in all four cases, also where the text on the screen
      // ends in an ellipsis.
      QCOMPARE(QAccessible::queryAccessibleInterface(heading)->text(QAccessible::Name), c.name);
    }
  }

  void a_click_beside_a_narrow_letter_marks_nothing() {
    auto w = open_window();
    QVERIFY(w);
    QWidget* area = w->centralWidget();
    // Б, a narrow letter, is 135 twips wide in the alphabet's 255-twip
    // column that starts at 1200, in the first row.
    const int row = lexor::game_layout().row_top(QStringLiteral("letters 1"));
    // Б covers 1200 to 1335 and its column runs to 1455, so 1400 is inside the column but right of
    // the letter.
    const QPoint beside(lexor::twips(1200 + 200), lexor::twips(row + 100));
    QCOMPARE(area->childAt(beside), nullptr);
    // Sent to the area itself, since no child widget lies under this point to receive it.
    QTest::mouseClick(area, Qt::LeftButton, {}, beside);
    for (const lexor::letter_label* l : w->letters()) QCOMPARE(l->tag, QString());
    // 1260 is between 1200 and 1335, so at the same height the point now falls on the letter.
    const QPoint inside(lexor::twips(1200 + 60), lexor::twips(row + 100));
    QWidget* hit = area->childAt(inside);
    QCOMPARE(hit, letter(*w, QStringLiteral("б")));
    // mouseClick takes a position relative to its target, so the point is converted from the
    // area's coordinates to the letter's.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(area, inside));
    QCOMPARE(letter(*w, QStringLiteral("б"))->tag, QStringLiteral("1"));
  }
};

// Supplies main() with the QApplication the widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(game_test)
#include "game_test.moc"
