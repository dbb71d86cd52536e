/*
 * Drives the dialog that sets up a game, on a real settings file in a test folder and an engine
 * whose view records what it is told. A test writes the settings and dictionary it needs, opens
 * the dialog without a modal loop, works its controls by object name, and then compares the
 * controls, the engine's state, the recorded view and the file. Settings have to be written before
 * the dialog is opened, because opening it reads them and writes some back. Menus and dialogs that
 * a click opens modally are answered by handlers registered before the click.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "engine/gamesubs.h"
#include "records/settings.h"
#include "tests/engine/engine_objects.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/engine_parameters.h"
#include "tests/ui/modal_driver.h"
#include "text/code_page.h"
#include "ui/start_game.h"
#include "ui/text_fit.h"

using lexor::start_game;
using lexor::text;
using lexor::testing::write_bytes;

namespace {

// A settings folder, the engine on a recording view, and the dialog's exit hook.
struct fixture : lexor::testing::engine_objects {
  // Counts calls of the exit hook, so that ending the program can be observed while the test
  // process runs on. The hook captures `this`, so a fixture must stay where it was made.
  int exits = 0;
  lexor::testing::engine_parameters owner{*this, [this] { ++exits; }};

  // The dialog as load_parameters leaves it, but shown without a modal loop,
  // so that the test goes on while it is open.
  struct shown_dialog : start_game {
    using start_game::start_game;
    // Replaces the modal loop: the window is shown and control returns at once, with 0, the value
    // of QDialog::Rejected. A test that wants the real outcome asks result() after the dialog has
    // closed.
    int exec() override {
      show();
      return 0;
    }
  };
  // The dialog works on this fixture's owner, so the fixture has to outlive it. The tests declare
  // the fixture first, and the dialog is therefore destroyed first.
  std::unique_ptr<start_game> open() {
    auto dialog = std::make_unique<shown_dialog>(owner);
    dialog->load_parameters();
    return dialog;
  }
  // Takes the whole content of the file, not an addition to it. The encoded result is dereferenced
  // unchecked, so the text may hold only characters that Windows-1251 has.
  void settings(const char16_t* content) {
    write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(content));
  }
  // The settings file names the dictionary, which the dialog then opens with.
  void settings_naming(const QString& dictionary) {
    settings((u"[Voc]\r\nVocname=" + dictionary.toStdU16String() + u"\r\n").c_str());
  }
  // Writes the words as r5.txt in the test folder and returns the full path, without touching the
  // settings. The name matters: it is the file that the menu item «5 букв» chooses. A test that
  // wants the dialog to open with it passes the path to settings_naming.
  QString dictionary(const char16_t* words) {
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(words));
    return QString::fromStdString((folder / "r5.txt").string());
  }
  // Reads the file again, not the dialog or the engine, so a match proves that the value was
  // really stored. A key that was not stored compares equal to an empty text.
  text ini(lexor::text_view section, lexor::text_view key) const {
    return lexor::read_setting(state.settings_path, section, key);
  }
};

// Stops the whole test program with the name when the control is missing, so callers may
// dereference the result without a check.
template <typename T>
T* child(QWidget& w, const char* name) {
  T* found = w.findChild<T*>(QString::fromLatin1(name));
  if (!found) qFatal("no control %s", name);
  return found;
}

QStringList items(QComboBox* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
  return out;
}

// Presses the button directly, with no mouse event and no change of focus. A disabled button
// ignores it.
void click(QWidget& dialog, const char* button) { child<QPushButton>(dialog, button)->click(); }

// The dictionary button's menu: the file dialog through its last item.
void other_file(QWidget* menu) { lexor::testing::pick_menu_item(menu, QStringLiteral("Другой файл…")); }

// Five words of five letters, one to a line with CR LF, all within Windows-1251 so that they can
// be encoded.
const char16_t* const five_words = u"букет\r\nдебют\r\nковер\r\nпчела\r\nшрифт\r\n";

}  // namespace

// The tests share no fixture: each makes its own, and the loops make one per row, so settings
// stored by one case are not seen by the next.
class start_game_test : public QObject {
  Q_OBJECT
 private slots:
  void first_start_without_a_settings_file() {
    fixture f;
    auto d = f.open();
    QCOMPARE(d->objectName(), QStringLiteral("start_game"));
    QCOMPARE(d->windowTitle(), QStringLiteral("Игра \"Лексор\" - параметры"));
    QCOMPARE(child<QComboBox>(*d, "cmb_players")->currentText(), QString());
    QCOMPARE(child<QComboBox>(*d, "cmb_players")->count(), 0);
    // No level stored: the middle level of the list, which the Start plays.
    QCOMPARE(child<QComboBox>(*d, "cmb_lastlevel")->currentText(), QStringLiteral("3"));
    QCOMPARE(items(child<QComboBox>(*d, "cmb_lastlevel")),
             QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                          QStringLiteral("5"), QStringLiteral("6 — мастер")}));
    QVERIFY(child<QRadioButton>(*d, "opt_computer_starts")->isChecked());
    QVERIFY(!child<QRadioButton>(*d, "opt_player_starts")->isChecked());
    QCOMPARE(child<QLabel>(*d, "lbl_VocPath")->text(), QStringLiteral("Укажите имя словаря"));
    // The file did not exist before; opening the dialog has already written the choice that it
    // shows.
    QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(u"0"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter in a field would
    // then press one. This covers all of them, so a newly added button has to be set the same way.
    for (QPushButton* b : d->findChildren<QPushButton*>()) QVERIFY(!b->autoDefault() && !b->isDefault());
    QComboBox* name = child<QComboBox>(*d, "cmb_players");
    // An editable combo box shares its focus with its inner line edit, so either of the two counts
    // as the name field.
    QVERIFY(d->focusWidget() == name || d->focusWidget() == name->lineEdit());
  }

  // The level 3 of a first start is played and stored as the Start always
  // stores the level field; a level stored as 0 still shows as 0.
  void a_first_start_plays_level_3_and_a_stored_0_stays() {
    fixture f;
    f.settings_naming(f.dictionary(five_words));
    auto d = f.open();
    QCOMPARE(child<QComboBox>(*d, "cmb_lastlevel")->currentText(), QStringLiteral("3"));
    QCOMPARE(f.ini(u"Game", u"lastlevel"), text());  // the opening stores no level
    child<QComboBox>(*d, "cmb_players")->setEditText(QStringLiteral("Анна"));
    // Only now is the level written: the empty value above and the 3 below show that Start stores
    // it, not the opening.
    click(*d, "cmd_start");
    QCOMPARE(f.state.status, lexor::status_playing);
    QCOMPARE(f.state.level, std::int16_t{3});
    QCOMPARE(f.ini(u"Game", u"lastlevel"), text(u"3"));

    fixture g;
    // A stored 0 differs from a missing level. It is shown as it stands although the list has no
    // such entry, whereas a missing one becomes 3.
    g.settings(u"[Game]\r\nLastLevel=0\r\n");
    auto e = g.open();
    QCOMPARE(child<QComboBox>(*e, "cmb_lastlevel")->currentText(), QStringLiteral("0"));
  }

  void made_empty_and_filled_only_by_load_parameters() {
    fixture f;
    f.settings(u"[Game]\r\nLastUser=Анна\r\nLastLevel=3\r\nWhoStarts=7\r\n");
    // Made directly instead of through open(), to look at the dialog between its construction and
    // load_parameters.
    fixture::shown_dialog d(f.owner);
    QCOMPARE(child<QComboBox>(d, "cmb_players")->currentText(), QString());
    QCOMPARE(child<QComboBox>(d, "cmb_lastlevel")->count(), 0);
    // The stored 7 is still there, so the constructor has written nothing. After load_parameters
    // it reads 1, the form in which any non-zero number is written back.
    QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(u"7"));
    d.load_parameters();
    QCOMPARE(child<QComboBox>(d, "cmb_players")->currentText(), QStringLiteral("Анна"));
    QCOMPARE(child<QComboBox>(d, "cmb_lastlevel")->currentText(), QStringLiteral("3"));
    QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(u"1"));
  }

  void tab_order_runs_as_laid_down() {
    fixture f;
    auto d = f.open();
    const QStringList wanted = {"cmb_players", "opt_player_starts", "opt_computer_starts",
                                "cmd_rules",   "cmd_start",         "cmd_exit",
                                "cmdVoc",      "cmb_lastlevel"};
    QStringList order;
    QWidget* w = child<QComboBox>(*d, "cmb_players");
    // The focus chain is a ring that also contains inner widgets and controls not listed here,
    // such as txt_own_word. Only the wanted names are collected, each at its first appearance, and
    // the limit of 40 steps ends the walk if one of them is absent.
    for (int step = 0; step < 40 && order.size() < wanted.size(); ++step, w = w->nextInFocusChain())
      if (wanted.contains(w->objectName()) && !order.contains(w->objectName())) order << w->objectName();
    QCOMPARE(order, wanted);
  }

  // The option pair is one tab stop, on the option that is on: Tab from the
  // name lands there and Space changes nothing; the arrows turn the other on.
  void tab_lands_on_the_option_that_is_on() {
    for (const bool player_starts : {true, false}) {
      fixture f;
      f.settings(player_starts ? u"[Game]\r\nWhoStarts=1\r\n" : u"[Game]\r\nWhoStarts=0\r\n");
      auto d = f.open();
      d->activateWindow();
      // Focus within the application exists only in an active window, so the keys below have to
      // wait for it.
      QVERIFY(QTest::qWaitForWindowActive(d.get()));
      auto* on = child<QRadioButton>(*d, player_starts ? "opt_player_starts" : "opt_computer_starts");
      auto* off = child<QRadioButton>(*d, player_starts ? "opt_computer_starts" : "opt_player_starts");
      child<QComboBox>(*d, "cmb_players")->setFocus();
      // The key goes to whichever widget really has the focus, which may be the line edit inside
      // the combo box.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), on);
      QTest::keyClick(on, Qt::Key_Space);
      QVERIFY(on->isChecked());
      QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(player_starts ? u"1" : u"0"));
      // One Tab leaves the pair altogether, without a stop on the option that is off, and one
      // Backtab returns to the option that is on.
      QTest::keyClick(on, Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*d, "txt_own_word"));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      QCOMPARE(QApplication::focusWidget(), on);

      // An arrow key moves to the other option, turns it on and stores it; the tab stop goes with it.
      QTest::keyClick(on, player_starts ? Qt::Key_Down : Qt::Key_Up);
      QCOMPARE(QApplication::focusWidget(), off);
      QVERIFY(off->isChecked() && !on->isChecked());
      QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(player_starts ? u"0" : u"1"));
      // Down leads from the player's option to the computer's, Up the other way. Leaving the pair
      // and coming back now has to end on the newly chosen option, which proves that the tab stop
      // has moved and not merely the focus.
      QTest::keyClick(off, Qt::Key_Tab);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
      QCOMPARE(QApplication::focusWidget(), off);
    }
  }

  void fills_from_the_settings_file() {
    fixture f;
    // User 2 is left out on purpose although UserNumber is 3, and the dictionary name has a space
    // on either side.
    f.settings(
        u"[Game]\r\nUserNumber=3\r\nLastUser=Иван\r\nLastLevel=3\r\nComputer_games=5\r\n"
        u"Computer_wins=3\r\nComputer_rating=60\r\n[User1]\r\nUserName=Анна\r\n[User3]\r\nUserName=Иван\r\n"
        u"[Voc]\r\nVocname= /srv/слова.txt \r\n");
    auto d = f.open();
    QCOMPARE(items(child<QComboBox>(*d, "cmb_players")),
             QStringList({QStringLiteral("Анна"), QStringLiteral("Иван")}));
    QCOMPARE(child<QComboBox>(*d, "cmb_players")->currentText(), QStringLiteral("Иван"));
    // The list shows two names, but the engine keeps three places: the gap at user 2 is kept there
    // and only hidden from the list.
    QCOMPARE(f.players.size(), std::size_t{3});
    QCOMPARE(child<QComboBox>(*d, "cmb_lastlevel")->currentText(), QStringLiteral("3"));
    // The surrounding spaces are gone.
    QCOMPARE(child<QLabel>(*d, "lbl_VocPath")->text(), QStringLiteral("/srv/слова.txt"));
    QCOMPARE(f.state.computer_games, 5);
    QCOMPARE(f.state.computer_wins, 3);
    QCOMPARE(f.state.computer_rating, 60);
  }

  // The stored value is read as a number: anything but zero means that the player starts and is
  // written back as 1, so 5 and -1 both become 1. Text that is no number, such as x, counts as 0.
  void who_starts_is_read_and_written_back() {
    struct row {
      const char16_t* stored;
      bool player_starts;
      const char16_t* written;
    };
    const row rows[] = {{u"5", true, u"1"},
                        {u"1", true, u"1"},
                        {u"-1", true, u"1"},
                        {u"0", false, u"0"},
                        {u"x", false, u"0"}};
    for (const row& r : rows) {
      fixture f;
      f.settings((text(u"[Game]\r\nWhoStarts=") + r.stored + u"\r\n").c_str());
      auto d = f.open();
      QCOMPARE(child<QRadioButton>(*d, "opt_player_starts")->isChecked(), r.player_starts);
      QCOMPARE(child<QRadioButton>(*d, "opt_computer_starts")->isChecked(), !r.player_starts);
      QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(r.written));
    }
  }

  void option_clicks_are_stored_at_once() {
    fixture f;
    auto d = f.open();
    // Real mouse clicks, and no press of Start: the choice has to be in the file straight after
    // each of them.
    QTest::mouseClick(child<QRadioButton>(*d, "opt_player_starts"), Qt::LeftButton);
    QVERIFY(child<QRadioButton>(*d, "opt_player_starts")->isChecked());
    QVERIFY(!child<QRadioButton>(*d, "opt_computer_starts")->isChecked());
    QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(u"1"));
    QTest::mouseClick(child<QRadioButton>(*d, "opt_computer_starts"), Qt::LeftButton);
    QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(u"0"));
  }

  void start_without_a_dictionary_keeps_the_dialog_open_but_registers_the_player() {
    fixture f;
    // An asterisk as the name stands for no dictionary, so the label asks for one instead of
    // showing it.
    f.settings(u"[Voc]\r\nVocname=*\r\n");
    auto d = f.open();
    QCOMPARE(child<QLabel>(*d, "lbl_VocPath")->text(), QStringLiteral("Укажите имя словаря"));
    child<QComboBox>(*d, "cmb_players")->setEditText(QStringLiteral("Пётр"));
    // The second press must find the dialog as the first left it: still open, with the same
    // request and no game begun.
    for (int press = 0; press < 2; ++press) {
      click(*d, "cmd_start");
      QVERIFY(d->isVisible());
      QCOMPARE(child<QLabel>(*d, "lbl_VocPath")->text(), QStringLiteral("Укажите имя словаря"));
      QCOMPARE(f.state.status, lexor::status_idle);
    }
    // The player is registered before the dictionary is looked at, so the name is in the file and
    // in the view although no game started.
    QCOMPARE(f.ini(u"Game", u"lastuser"), text(u"Пётр"));
    QCOMPARE(f.ini(u"User1", u"username"), text(u"Пётр"));
    QCOMPARE(f.view.player_name, text(u"Пётр"));
    // The request in the label is the only answer; no message is raised.
    QVERIFY(f.view.messages.empty());
  }

  void start_begins_the_game_and_closes_the_dialog() {
    struct row {
      const char* option;
      const char* level;
      std::int16_t threshold;
      bool computer_asks_first;
    };
    // The levels 7 and 0 lie outside the list's 1 to 6 and both give a threshold of 100, while 2
    // gives 50. The first row also covers the computer opening the game, the other two the player.
    const row rows[] = {{"opt_computer_starts", "7", 100, true},
                        {"opt_player_starts", "0", 100, false},
                        {"opt_player_starts", "2", 50, false}};
    for (const row& r : rows) {
      fixture f;
      f.settings_naming(f.dictionary(five_words));
      auto d = f.open();
      child<QComboBox>(*d, "cmb_players")->setEditText(QStringLiteral("Анна"));
      child<QComboBox>(*d, "cmb_lastlevel")->setEditText(QString::fromLatin1(r.level));
      QTest::mouseClick(child<QRadioButton>(*d, r.option), Qt::LeftButton);
      click(*d, "cmd_start");
      QVERIFY(!d->isVisible());
      // Start closes the dialog as accepted, and the exit count further down stays 0: closing it
      // this way does not end the program.
      QCOMPARE(d->result(), int(QDialog::Accepted));
      QCOMPARE(f.state.status, lexor::status_playing);
      QCOMPARE(f.state.elimination_threshold, r.threshold);
      QCOMPARE(f.ini(u"Game", u"lastlevel"), QString::fromLatin1(r.level).toStdU16String());
      QVERIFY(f.view.inputs_enabled);
      // Right after Start the computer has a word on the view only if it was to begin.
      QCOMPARE(f.view.computer_words.empty(), !r.computer_asks_first);
      QCOMPARE(f.exits, 0);
    }
  }

  void the_reopened_dialog_shows_the_level_that_was_played() {
    struct row {
      QString typed, shown;
      std::int16_t threshold;
    };
    // What is typed becomes a whole number with halves going to the even neighbour: 2.5 gives 2
    // and 3,5 gives 4, with either a point or a comma. Spaces around it are ignored, 40000 is
    // capped at 32767, the largest 16-bit value, and text without a number gives 0.
    const row rows[] = {{QStringLiteral("2.5"), QStringLiteral("2"), 50},
                        {QStringLiteral(" 3 "), QStringLiteral("3"), 70},
                        {QStringLiteral("3,5"), QStringLiteral("4"), 90},
                        {QStringLiteral("40000"), QStringLiteral("32767"), 100},
                        {QStringLiteral("abc"), QStringLiteral("0"), 100}};
    for (const row& r : rows) {
      fixture f;
      f.settings_naming(f.dictionary(five_words));
      auto d = f.open();
      // No player name is entered in this test, and the game starts all the same.
      child<QComboBox>(*d, "cmb_lastlevel")->setEditText(r.typed);
      click(*d, "cmd_start");
      QCOMPARE(f.state.status, lexor::status_playing);
      QCOMPARE(f.state.elimination_threshold, r.threshold);
      // A second dialog on the same fixture reads what the first one stored, so this checks the
      // way through the file and not a value left in a control.
      auto reopened = f.open();
      QCOMPARE(child<QComboBox>(*reopened, "cmb_lastlevel")->currentText(), r.shown);
      QCOMPARE(QString::number(f.state.level), r.shown);
    }
  }

  void a_refused_dictionary_ends_the_program_after_its_message() {
    fixture f;
    // The settings name a file that is not in the folder. Unlike a missing name, which leaves the
    // dialog open, this raises one message and then calls the exit hook once.
    f.settings_naming(QString::fromStdString((f.folder / "missing.txt").string()));
    auto d = f.open();
    child<QComboBox>(*d, "cmb_players")->setEditText(QStringLiteral("Анна"));
    child<QComboBox>(*d, "cmb_lastlevel")->setEditText(QStringLiteral("4"));
    click(*d, "cmd_start");
    QCOMPARE(f.view.messages.size(), std::size_t{1});
    QCOMPARE(f.exits, 1);
    // Name and level are stored even though the game could not start.
    QCOMPARE(f.ini(u"Game", u"lastuser"), text(u"Анна"));
    QCOMPARE(f.ini(u"Game", u"lastlevel"), text(u"4"));
  }

  // The message names the one reason that applies, in the player's words.
  void a_name_the_settings_file_cannot_hold_is_refused_before_anything_is_stored() {
    // One name for each reason: too long at 255 letters, enclosed in quotes, ending in a tab, and
    // broken by a line feed. The dictionary is valid in every case, so the name alone can stop the
    // game.
    const struct {
      QString name;
      QString message;
    } names[] = {
        {QString(255, QChar(u'я')), QStringLiteral("Это имя слишком длинное. Введите имя покороче.")},
        {QStringLiteral("\"Анна\""),
         QStringLiteral("Имя не может стоять в кавычках. Уберите кавычки вокруг имени.")},
        {QStringLiteral("Анна\t"),
         QStringLiteral("Имя не может начинаться или кончаться табуляцией. Уберите её.")},
        {QStringLiteral("Ан\nна"),
         QStringLiteral("Имя должно умещаться в одной строке. Уберите из него переводы строки.")},
    };
    for (const auto& [name, message] : names) {
      fixture f;
      f.settings_naming(f.dictionary(five_words));
      auto d = f.open();
      child<QComboBox>(*d, "cmb_players")->setEditText(name);
      click(*d, "cmd_start");
      QVERIFY(d->isVisible());
      QCOMPARE(f.view.messages.size(), std::size_t{1});
      QCOMPARE(QString::fromStdU16String(f.view.messages[0]), message);
      // The refusal comes before any storing: no last user in the file, no game, and no name
      // passed to the view. The dialog stays open for another try.
      QCOMPARE(f.ini(u"Game", u"lastuser"), text());
      QCOMPARE(f.state.status, lexor::status_idle);
      QVERIFY(f.view.player_name.empty());
    }
  }

  void esc_leaves_it_open_and_the_close_box_only_closes_it() {
    fixture f;
    auto d = f.open();
    // Escape is tried from the name field and on the dialog itself, and Enter in the name field;
    // none of them may close the dialog or begin a game.
    QTest::keyClick(child<QComboBox>(*d, "cmb_players"), Qt::Key_Escape);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QTest::keyClick(child<QComboBox>(*d, "cmb_players"), Qt::Key_Return);
    QVERIFY(d->isVisible());
    QCOMPARE(f.state.status, lexor::status_idle);
    d->close();
    QVERIFY(!d->isVisible());
    // Closing the window is not the exit button: the hook is not called, and the view has recorded
    // no call at all.
    QCOMPARE(f.exits, 0);
    QVERIFY(f.view.calls.empty());
  }

  void the_rules_close_back_to_the_dialog_as_it_was() {
    fixture f;
    auto d = f.open();
    child<QComboBox>(*d, "cmb_players")->setEditText(QStringLiteral("Анна"));
    child<QComboBox>(*d, "cmb_lastlevel")->setEditText(QStringLiteral("4"));
    lexor::testing::modal_driver driver;
    bool rules_shown = false;
    // Registered before the click, because this handler closes the rules window that the click
    // opens. It also notes whether the parent is this dialog.
    driver.on(QStringLiteral("rules"), [&](QWidget* w) {
      rules_shown = w->parentWidget() == d.get();
      w->close();
    });
    click(*d, "cmd_rules");
    QVERIFY(rules_shown);
    QVERIFY(d->isVisible());
    // Values typed but not yet stored have to survive the visit to the rules.
    QCOMPARE(child<QComboBox>(*d, "cmb_players")->currentText(), QStringLiteral("Анна"));
    QCOMPARE(child<QComboBox>(*d, "cmb_lastlevel")->currentText(), QStringLiteral("4"));
  }

  void the_exit_button_ends_the_program() {
    fixture f;
    auto d = f.open();
    click(*d, "cmd_exit");
    // The hook has been called exactly once; closing the window by itself leaves this count at 0.
    QCOMPARE(f.exits, 1);
  }

  void a_cancelled_file_dialog_keeps_the_file_chosen_in_this_opening_or_none() {
    fixture f;
    f.settings(u"[Voc]\r\nVocname=/old/r5.txt\r\n");
    // The file exists in the folder, but the settings name another path, so it can only come into
    // use by being picked below.
    const QString file = f.dictionary(five_words);
    auto d = f.open();
    QLabel* path = child<QLabel>(*d, "lbl_VocPath");
    lexor::testing::modal_driver driver;
    driver.on(QStringLiteral("cdgVocChoice"), other_file);
    driver.on(QStringLiteral("cdgVoc"), [](QWidget* w) { static_cast<QFileDialog*>(w)->reject(); });
    click(*d, "cmdVoc");
    // Nothing has been chosen in this opening yet, so cancelling clears both the label and the
    // stored name, and the old path from the settings is lost.
    QCOMPARE(path->text(), QString());
    QCOMPARE(f.ini(u"Voc", u"Vocname"), text());

    QStringList filters;
    driver.on(QStringLiteral("cdgVocChoice"), other_file);
    // The path is captured by value, while `filters` is captured by reference because it is
    // compared after the click has returned.
    driver.on(QStringLiteral("cdgVoc"), [file, &filters](QWidget* w) {
      auto* chooser = static_cast<QFileDialog*>(w);
      filters = chooser->nameFilters();
      // As the user types the name into the dialog's own name field.
      chooser->setDirectory(QFileInfo(file).absolutePath());
      chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(file).fileName());
      // accept() is protected in QFileDialog but public in QDialog, hence the cast. The call is
      // virtual, so the file dialog's own version still runs.
      static_cast<QDialog*>(chooser)->accept();
    });
    click(*d, "cmdVoc");
    QCOMPARE(filters, QStringList(QStringLiteral("Словари (*.txt)")));
    QCOMPARE(path->text(), file);
    QCOMPARE(f.ini(u"Voc", u"Vocname"), file.toStdU16String());

    driver.on(QStringLiteral("cdgVocChoice"), other_file);

    driver.on(QStringLiteral("cdgVoc"), [](QWidget* w) { static_cast<QFileDialog*>(w)->reject(); });
    click(*d, "cmdVoc");
    // The same cancel as at first, but now a file has been chosen in this opening, and both the
    // label and the setting keep it.
    QCOMPARE(path->text(), file);
    QCOMPARE(f.ini(u"Voc", u"Vocname"), file.toStdU16String());
    QVERIFY(driver.done());
  }

  // A click on «Начинает человек» or «Начинает комп» chooses its option
  // and stores it, as a click on the circle does.
  void the_captions_choose_their_option() {
    fixture f;
    // Starts with the computer's option on, so the first click on a caption has to change
    // something to pass.
    f.settings(u"[Game]\r\nWhoStarts=0\r\n");
    auto d = f.open();
    QTest::mouseClick(child<QLabel>(*d, "Label6"), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(child<QRadioButton>(*d, "opt_player_starts")->isChecked());
    QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(u"1"));
    QTest::mouseClick(child<QLabel>(*d, "Label7"), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(child<QRadioButton>(*d, "opt_computer_starts")->isChecked());
    QCOMPARE(f.ini(u"Game", u"WhoStarts"), text(u"0"));
    // The right button chooses nothing.
    QTest::mouseClick(child<QLabel>(*d, "Label6"), Qt::RightButton, {}, QPoint(3, 3));
    QVERIFY(child<QRadioButton>(*d, "opt_computer_starts")->isChecked());
  }

  // «Моё слово» shows dots until its button shows it; it starts empty in
  // every opening, and «Только слова из словаря» starts as it is given.
  void the_own_word_is_shown_as_dots_until_asked() {
    fixture f;
    auto d = f.open();
    auto* own = child<QLineEdit>(*d, "txt_own_word");
    auto* show = child<QPushButton>(*d, "cmd_show_own_word");
    QCOMPARE(own->text(), QString());
    QCOMPARE(own->echoMode(), QLineEdit::Password);
    QCOMPARE(show->text(), QStringLiteral("Показать"));
    show->click();
    QCOMPARE(own->echoMode(), QLineEdit::Normal);
    QCOMPARE(show->text(), QStringLiteral("Скрыть"));
    show->click();
    QCOMPARE(own->echoMode(), QLineEdit::Password);
    // An accessible name set on the field itself would take the place of the one it gets from its
    // caption.
    QCOMPARE(own->accessibleName(), QString());  // named by its caption
    QVERIFY(!child<QCheckBox>(*d, "chk_dictionary_words")->isChecked());
    QVERIFY(lexor::text_fits(child<QLabel>(*d, "lbl_own_word")));
  }

  void the_standard_dictionaries_are_offered_by_name() {
    fixture f;
    f.settings(u"[Voc]\r\nVocname=/old/r5.txt\r\n");
    // Two of the three standard files are written, with names made of r and the number of letters.
    lexor::testing::write_bytes(f.folder / "r4.txt", *lexor::encode_cp1251(u"слон\r\n"));
    f.dictionary(five_words);
    // No r6.txt: its item cannot be chosen.
    auto d = f.open();
    QLabel* path = child<QLabel>(*d, "lbl_VocPath");
    lexor::testing::modal_driver driver;
    QStringList offered, enabled;
    // The menu is read while it is open and then closed without a choice. Separators are skipped,
    // and the enabled items are collected apart, so that an item can be seen to be offered and yet
    // not selectable.
    driver.on(QStringLiteral("cdgVocChoice"), [&offered, &enabled](QWidget* w) {
      for (QAction* item : static_cast<QMenu*>(w)->actions()) {
        if (item->isSeparator()) continue;
        offered << item->text();
        if (item->isEnabled()) enabled << item->text();
      }
      w->close();
    });
    click(*d, "cmdVoc");
    QCOMPARE(offered, (QStringList{QStringLiteral("4 буквы"), QStringLiteral("5 букв"),
                                   QStringLiteral("6 букв"), QStringLiteral("Другой файл…")}));
    QCOMPARE(enabled, (QStringList{QStringLiteral("4 буквы"), QStringLiteral("5 букв"),
                                   QStringLiteral("Другой файл…")}));
    // Dismissed, the menu changes nothing.
    QCOMPARE(path->text(), QStringLiteral("/old/r5.txt"));
    // Dismissing the menu keeps even the old path from the settings, whereas cancelling the file
    // dialog before any choice clears it.
    QCOMPARE(f.ini(u"Voc", u"Vocname"), text(u"/old/r5.txt"));

    const struct {
      const char* item;
      const char* file;
    } picks[] = {{"4 буквы", "r4.txt"}, {"5 букв", "r5.txt"}};
    for (const auto& pick : picks) {
      // The captions are Cyrillic in a plain char array, so they have to be decoded as UTF-8.
      const QString item = QString::fromUtf8(pick.item);
      driver.on(QStringLiteral("cdgVocChoice"),
                [item](QWidget* w) { lexor::testing::pick_menu_item(w, item); });
      click(*d, "cmdVoc");
      const QString expected = QString::fromStdString((f.folder / pick.file).string());
      QCOMPARE(path->text(), expected);
      QCOMPARE(f.ini(u"Voc", u"Vocname"), expected.toStdU16String());
    }
    // The file chosen stands checked in the menu, and a cancelled file dialog keeps it.
    QString checked;
    // The check mark is read inside the handler, while the menu is open; the handler then goes on
    // to the file dialog, which the next one cancels.
    driver.on(QStringLiteral("cdgVocChoice"), [&checked](QWidget* w) {
      for (QAction* item : static_cast<QMenu*>(w)->actions())
        if (item->isChecked()) checked = item->text();
      other_file(w);
    });
    driver.on(QStringLiteral("cdgVoc"), [](QWidget* w) { static_cast<QFileDialog*>(w)->reject(); });
    click(*d, "cmdVoc");
    QCOMPARE(checked, QStringLiteral("5 букв"));
    // A file picked from the menu counts as chosen in this opening, just like one from the file
    // dialog, so the cancel leaves r5.txt, the last pick, in place.
    QCOMPARE(path->text(), QString::fromStdString((f.folder / "r5.txt").string()));
    QVERIFY(driver.done());
  }

  void the_file_dialog_opens_in_the_folder_of_the_standard_dictionaries() {
    fixture f;
    f.dictionary(five_words);
    // Anywhere else than the data folder: the dialog would open here by itself.
    const QString elsewhere = QDir::currentPath();
    // The current folder belongs to the whole process, so the old one is remembered first.
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    auto d = f.open();
    lexor::testing::modal_driver driver;
    QString opened_in;
    driver.on(QStringLiteral("cdgVocChoice"), other_file);
    driver.on(QStringLiteral("cdgVoc"), [&opened_in](QWidget* w) {
      auto* chooser = static_cast<QFileDialog*>(w);
      opened_in = chooser->directory().absolutePath();
      chooser->reject();
    });
    click(*d, "cmdVoc");
    // Put back before the checks, since a failed one returns from the function at once and would
    // leave the other tests in the temporary folder.
    QDir::setCurrent(elsewhere);
    QVERIFY(driver.done());
    QCOMPARE(opened_in, QString::fromStdU16String(f.folder.text_path()));
  }
};

// As in any QtTest program with its class in the .cpp, the moc file follows the class; QTEST_MAIN
// adds main() with the application object that the widgets need.
QTEST_MAIN(start_game_test)
#include "start_game_test.moc"
