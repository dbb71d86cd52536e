// The program as the player meets it: the main window, the parameters dialog,
// whole games through the windows, the result dialog and the reopened windows.
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "engine/word_rules.h"
#include "journal/game_journal.h"
#include "records/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/verify_call.h"
#include "text/code_page.h"
#include "text/number_text.h"
#include "ui/game_app.h"

using lexor::Game;
using lexor::game_app;
using lexor::text;
using lexor::testing::modal_driver;
using lexor::testing::read_bytes;
using lexor::testing::write_bytes;

namespace {

// The dictionary button's menu: the file dialog through its last item.
void other_file(QWidget* menu) { lexor::testing::pick_menu_item(menu, QStringLiteral("Другой файл…")); }

// Six five-letter words with no letter repeated, in the dictionary's order.
const char16_t* const dictionary_words = u"бокал\r\nбукет\r\nдебют\r\nковер\r\nпчела\r\nшрифт\r\n";
// The player's own hidden word, for the replies.
const text player_word = u"бокал";

// A game in a folder of its own, with a driver that answers its modal windows. Members are
// destroyed in reverse order: the driver first, then the application, and the folder last, when
// the application no longer uses its files.
struct program {
  lexor::testing::temp_folder folder;
  std::unique_ptr<game_app> app;
  modal_driver driver;

  // WhoStarts is 1 when the player moves first and 0 when the computer does. With the computer
  // first its word is on the window as soon as a game starts; with the player first the first turn
  // has nothing to answer.
  explicit program(bool player_starts = true) {
    const text ini = text(u"[Game]\r\nWhoStarts=") + (player_starts ? u"1" : u"0") +
                     u"\r\n[Voc]\r\nVocname=" + (folder.path() / "r5.txt").u16string() + u"\r\n";
    // The dereference needs an encoded result, and the text holds the temporary folder's path, so
    // that path has to fit the code page as well as the words do.
    write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(ini));
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    for (const char* picture : {"cmpwin.gif", "plrwin.gif", "draw.gif"})
      QFile::copy(QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(picture),
                  QString::fromStdString((folder / picture).string()));
    // A fixed clock makes every game the same.
    app = std::make_unique<game_app>(lexor::program_files_in(folder.text_path()),
                                     std::make_unique<lexor::clock_seeded_random>([] { return 20261222u; }));
  }

  // The program started: its main window open and active.
  void open() {
    // Has to come before activate(), which works on the window that the start opens. The
    // application is only built by the constructor, so a test can still change the files between
    // the two steps.
    app->start();
    VERIFY_CALL(activate());
  }

  // Under a window manager the main window is active again once a dialog
  // over it has closed; here the test makes it so.
  void activate() const {
    // A window's shortcuts fire only while it is active, and the tests open the parameters dialog
    // by F2. Without this step the key could go unanswered and the dialog would not open.
    window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window()));
  }

  // Asked of the application at each use, since the end of a game replaces the main window. A
  // pointer kept across that turn refers to the old window.
  Game* window() const { return app->window(); }
  lexor::game_state& state() const { return app->state(); }
  template <typename T>
  T* control(const char* name) const {
    // findChild gives null unless both the object name and the type match, and the callers use the
    // result unchecked. A control renamed in the window has to be renamed here too.
    return window()->findChild<T*>(QString::fromLatin1(name));
  }
  QLineEdit* field(const char* name) const { return control<QLineEdit>(name); }
  text ini(lexor::text_view section, lexor::text_view key) const {
    // Reads the file on each call, so it shows what has really been stored and not what the state
    // holds. A key that was never written compares equal to an empty text.
    return lexor::read_setting(state().settings_path, section, key);
  }

  // Игра → Новая игра with the name typed and Старт pressed.
  void new_game(const QString& name) {
    // Registered before F2 is sent: the dialog is modal, so the key press returns only after the
    // dialog has closed, and nothing after that line could press its buttons.
    driver.on(QStringLiteral("start_game"), [name](QWidget* d) {
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(name);
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
    });
    QTest::keyClick(window(), Qt::Key_F2);
    QVERIFY(driver.done());
    VERIFY_CALL(activate());
  }

  // Types both fields and presses Enter in the word field.
  void turn(const text& reply, const text& word) {
    // setText fills a field even while it is disabled, so a turn can also be tried before any game
    // has begun.
    field("txt_guessed")->setText(QString::fromStdU16String(reply));
    field("txt_next_word")->setText(QString::fromStdU16String(word));
    // Sent as the event loop sends it; the window may be replaced meanwhile.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The handling runs inside this call. If the turn ends the game, the result dialog and the
    // next parameters dialog open and close before turn() returns, so their handlers must already
    // be registered.
    QCoreApplication::sendEvent(field("txt_next_word"), &enter);
  }
  // The honest answer to the computer's last word, counted against player_word. For букет, which
  // shares б and к with бокал, it is "2". It is empty while the computer has asked nothing, as in
  // the first turn of a player who starts.
  text reply() const {
    const text& asked = state().computer_last_word;
    return asked.empty() ? text() : lexor::decimal_text(lexor::common_letters(asked, player_word));
  }

  // The window as Load leaves it: idle, empty, "Игрок", unmarked, inputs off.
  void verify_initial_window() const {
    QCOMPARE(state().status, lexor::status_idle);
    QCOMPARE(control<QPlainTextEdit>("txt_comp_words")->toPlainText(), QString());
    QCOMPARE(control<QPlainTextEdit>("txt_player_words")->toPlainText(), QString());
    QCOMPARE(control<QLabel>("gamer_name")->text(), QStringLiteral("Игрок"));
    // A letter's mark is its tag: empty on a new window, changed by clicks. A new game in the same
    // window keeps the tags, so this check holds only for a freshly opened window.
    for (const auto* letter : window()->letters()) QCOMPARE(letter->tag, QString());
    QVERIFY(!field("txt_guessed")->isEnabled());
    QVERIFY(!field("txt_next_word")->isEnabled());
    QVERIFY(window()->isVisible());
  }
};

// The letters are labels named button_ and the letter itself. The click lands near the top left
// corner, so the label has to take it there too and not just at its centre.
void click_letter(Game* w, const QString& letter) {
  QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("button_") + letter), Qt::LeftButton, {},
                    QPoint(2, 2));
}

}  // namespace

// Each test makes its own temporary folder, so no settings, statistics or journal pass from one to
// the next. The pattern is the same throughout: register handlers for the windows to come, send
// the key or turn that opens them, then ask the driver whether it is done.
class game_app_test : public QObject {
  Q_OBJECT
 private slots:
  void opens_idle_and_ignores_enter_before_a_game() {
    program p;
    VERIFY_CALL(p.open());
    // Read after the start, so whatever the start itself may write is not counted. The comparison
    // at the end then shows that neither the Enter keys nor the dialog closed without a game
    // changed the file.
    const std::string before = read_bytes(p.folder / "lexor.ini");
    VERIFY_CALL(p.verify_initial_window());
    QTest::keyClick(p.field("txt_next_word"), Qt::Key_Return);
    QTest::keyClick(p.window(), Qt::Key_Return);
    // Opened and closed without Старт: still nothing.
    p.driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
    QTest::keyClick(p.window(), Qt::Key_F2);
    QVERIFY(p.driver.done());
    VERIFY_CALL(p.turn(u"1", u"букет"));
    QVERIFY(p.driver.messages.isEmpty());
    QCOMPARE(p.state().status, lexor::status_idle);
    QCOMPARE(read_bytes(p.folder / "lexor.ini"), before);
  }

  void a_whole_game_from_start_to_the_reopened_windows() {
    program p;
    VERIFY_CALL(p.open());
    // Leaves a mark on this window, so that the check of the reopened one means something: its
    // letters must be unmarked although к was clicked here.
    click_letter(p.window(), QStringLiteral("к"));
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    QVERIFY(p.driver.done());
    QCOMPARE(p.state().status, lexor::status_playing);
    QCOMPARE(p.control<QLabel>("gamer_name")->text(), QStringLiteral("Анна"));
    QVERIFY(p.field("txt_next_word")->isEnabled());
    // A copy, since the state is idle again by the time the ending turn returns, and the word is
    // still needed for the comparison with the result dialog.
    const text secret = p.state().secret_word;
    QVERIFY(!secret.empty());

    // A QPointer turns null when its object is destroyed, which lets the end of the test tell a
    // window that is merely hidden from one that is gone.
    QPointer<Game> first = p.window();
    bool result_seen = false;
    QString shown_word;
    bool picture_shown = false;
    // Everything is read before cmdOK is clicked, because the click closes the dialog. The handler
    // writes to locals by reference, which is sound as it runs inside a turn() of this same test.
    p.driver.on(QStringLiteral("game_result"), [&](QWidget* d) {
      result_seen = true;
      shown_word = d->findChild<QLabel*>(QStringLiteral("lbl_result"))->text();
      QLabel* picture = d->findChild<QLabel*>(QStringLiteral("pic_result"));
      picture_shown = picture->movie() && picture->movie()->isValid();
      d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    bool dialog_over_initial_window = false;
    p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
      // The reopened main window stands idle under the next parameters dialog.
      dialog_over_initial_window = p.window() != first && d->parentWidget() == p.window();
      // Checked here and again at the end of the test: the new window has to be in its initial
      // form already while the dialog stands over it, not only after the dialog has closed.
      VERIFY_CALL(p.verify_initial_window());
      d->close();
    });

    // First a word that misses, then the computer's word until the game ends.
    const text miss = secret == u"шрифт" ? text(u"пчела") : text(u"шрифт");
    VERIFY_CALL(p.turn(u"", miss));
    QVERIFY(p.driver.messages.isEmpty());
    QVERIFY(!p.control<QPlainTextEdit>("txt_player_words")->toPlainText().isEmpty());
    // The reply is worked out before each turn, from the word the computer asked in the one
    // before. The handler sets result_seen inside turn(), which stops the loop; the limit of 10
    // turns makes a game that does not end fail at the check below instead of hanging.
    for (int turns = 0; !result_seen && turns < 10; ++turns) VERIFY_CALL(p.turn(p.reply(), secret));

    QVERIFY(result_seen);
    QCOMPARE(shown_word, QString::fromStdU16String(secret));
    QVERIFY(picture_shown);
    QVERIFY(p.driver.done());
    QVERIFY(dialog_over_initial_window);
    QCOMPARE(p.driver.messages.size(), 1);
    QCOMPARE(p.driver.titles, QStringList(QStringLiteral("lexor")));
    // The statistics of the finished game are in the file.
    QCOMPARE(p.ini(u"User1", u"UserGames"), text(u"1"));
    QCOMPARE(p.ini(u"Game", u"Computer_games"), text(u"1"));
    // The old window goes once its key handling has returned.
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    // Deferred deletions are sent by name, as the test runs outside the application's event loop,
    // where they would otherwise stay queued. Before this the old window must be hidden but alive,
    // since its key handling was still on the stack when it was replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    VERIFY_CALL(p.verify_initial_window());
  }

  // A game with one wrong answer: in the result dialog the player names his
  // word and the check lists that answer; it stores nothing, and OK goes on
  // to the next game as before.
  void the_result_dialog_finds_the_one_wrong_answer() {
    program p;
    VERIFY_CALL(p.open());
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    const text secret = p.state().secret_word;
    // The missing word is chosen against the actual secret, so the test does not depend on which
    // word the fixed clock leads to.
    const text miss = secret == u"шрифт" ? text(u"пчела") : text(u"шрифт");
    QString wrong_line;
    QString shown, refused;
    bool stored_nothing = false;
    p.driver.on(QStringLiteral("game_result"), [&](QWidget* d) {
      // Read inside the dialog, so that only what the check does between the two readings can make
      // a difference; the statistics of the game itself are left out of it.
      const std::string before = read_bytes(p.folder / "lexor.ini");
      auto* field = d->findChild<QLineEdit*>(QStringLiteral("txt_your_word"));
      auto* lines = d->findChild<QPlainTextEdit*>(QStringLiteral("txt_check"));
      // Three letters where the game has five: the word is refused and the refusal is shown in the
      // place of the result. Enter in the field and the cmd_check button are two ways to the same
      // check, and each is used once.
      field->setText(QStringLiteral("бок"));
      QTest::keyClick(field, Qt::Key_Return);
      refused = lines->toPlainText();
      field->setText(QString::fromStdU16String(player_word));
      d->findChild<QPushButton*>(QStringLiteral("cmd_check"))->click();
      shown = lines->toPlainText();
      stored_nothing = read_bytes(p.folder / "lexor.ini") == before;
      d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    bool reopened = false;
    p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
      reopened = true;
      d->close();
    });

    p.turn(u"", miss);
    // The player repeats a missing word, so it is never his guess that ends the game. The status
    // is enough as a condition: the reopened dialog is closed without a start, which leaves the
    // state idle once the game is over.
    for (int turns = 0; p.state().status == lexor::status_playing && turns < 10; ++turns) {
      text reply = p.reply();
      const std::int16_t right = lexor::stored_int16(reply);
      // An empty wrong_line means that no wrong answer has been given yet, so there is exactly
      // one. A word with all five letters right is answered truthfully, since that answer tells
      // the computer it has found the word.
      if (wrong_line.isEmpty() && right < p.state().word_length) {
        // One less than the truth, or 1 when the truth is 0, so the answer is wrong yet never
        // negative and never 5. For букет the truth is 2 and the answer 1, and the expected line
        // is "букет: вы ответили 1, а верно 2".
        const std::int16_t given = right == 0 ? 1 : static_cast<std::int16_t>(right - 1);
        reply = lexor::decimal_text(given);
        // Built before the turn is sent, because the turn replaces computer_last_word with the
        // computer's next word.
        wrong_line = QStringLiteral("%1: вы ответили %2, а верно %3")
                         .arg(QString::fromStdU16String(p.state().computer_last_word))
                         .arg(given)
                         .arg(right);
      }
      p.turn(reply, miss);
    }
    QVERIFY(p.driver.done());
    QVERIFY(reopened);
    QCOMPARE(refused, QStringLiteral("Вы задумывали слово из 5 букв: введите его."));
    QCOMPARE(shown, wrong_line);
    QVERIFY(stored_nothing);
  }

  // Closing the result dialog reopens the windows, and a game started in the
  // reopened parameters dialog runs on the same state, all inside the Enter
  // handling of the turn that ended the last game: nothing may touch the
  // state after that turn's finish_game, however the game ended.
  void a_game_started_inside_the_ending_turn_is_left_as_it_began() {
    // Three ways for a game to end in its second turn. The first turn has an empty reply, as the
    // player starts. When it names the secret the game still goes on, since the computer, having
    // moved second, is owed an answer to its own word.
    const struct {
      const char* ending;
      text reply;        // the ending turn's answer ("" for the computer's answer to the secret)
      bool name_secret;  // the player names the computer's word first
    } endings[] = {
        {"the player gives up", u"*", false},
        {"the player says his word was found", u"5", false},
        {"the player named the computer's word", u"", true},
    };
    for (const auto& e : endings) {
      program p;
      VERIFY_CALL(p.open());
      VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
      const text secret = p.state().secret_word;
      const text miss = secret == u"шрифт" ? text(u"пчела") : text(u"шрифт");
      p.driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
      lexor::game_state begun;
      p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
        QTest::mouseClick(d->findChild<QRadioButton*>(QStringLiteral("opt_computer_starts")), Qt::LeftButton);
        d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Борис"));
        d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
        // Copied at the moment the new game has begun, while the ending turn of the old one is
        // still on the stack. Whatever that turn writes to the state as it unwinds shows up as a
        // difference from this copy.
        begun = p.state();
      });
      p.turn(u"", e.name_secret ? secret : miss);
      if (e.name_secret)
        p.turn(p.reply(), miss);
      else
        p.turn(e.reply, miss);
      QVERIFY2(p.driver.done(), e.ending);
      QCOMPARE(begun.status, lexor::status_playing);
      QCOMPARE(begun.player_name, text(u"Борис"));
      QCOMPARE(begun.round_count, 1);
      // The name and the round count above show that the copy is of the new game; this compares
      // the whole state, so a late write to any compared field fails the test.
      QVERIFY2(p.state() == begun, e.ending);
      // The state separates lines with a carriage return and line feed, while the edit control
      // gives back line feeds alone, so the text is converted before the comparison.
      QCOMPARE(p.control<QPlainTextEdit>("txt_comp_words")->toPlainText(),
               QString::fromStdU16String(begun.computer_words_text)
                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
      QVERIFY(p.field("txt_next_word")->isEnabled());
    }
  }

  void closing_the_result_box_reopens_the_windows_as_ok_does() {
    program p;
    VERIFY_CALL(p.open());
    VERIFY_CALL(p.new_game(QStringLiteral("Иван")));
    p.driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
    bool reopened = false;
    p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
      reopened = true;
      VERIFY_CALL(p.verify_initial_window());
      d->close();
    });
    // An asterisk in place of a number gives the game up, so no word is needed. The game ends in
    // its first turn.
    VERIFY_CALL(p.turn(u"*", u""));
    QVERIFY(p.driver.done());
    QVERIFY(reopened);
    QCOMPARE(p.driver.messages, QStringList(QStringLiteral("игрок сдался")));
  }

  void new_game_during_a_game_starts_afresh_and_keeps_the_letter_marks() {
    // The computer starts, so its list has a word before any turn is played, and the one turn
    // below takes the round count from 1 to 2. Both give the new game something to clear.
    program p(false);
    VERIFY_CALL(p.open());
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    QVERIFY(!p.control<QPlainTextEdit>("txt_comp_words")->toPlainText().isEmpty());
    VERIFY_CALL(p.turn(p.reply(), u"шрифт"));
    QVERIFY(p.driver.messages.isEmpty());
    QCOMPARE(p.state().round_count, 2);
    click_letter(p.window(), QStringLiteral("ш"));
    click_letter(p.window(), QStringLiteral("ш"));
    // A new game begun by F2 resets the state but keeps the window, unlike the end of a game,
    // which opens another one. That is why the two clicks on ш still stand as tag 2.
    QPointer<Game> same = p.window();

    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    QVERIFY(p.driver.done());
    QCOMPARE(p.window(), same.data());
    QCOMPARE(p.state().status, lexor::status_playing);
    QCOMPARE(p.state().round_count, 1);
    QCOMPARE(p.control<QPlainTextEdit>("txt_player_words")->toPlainText().trimmed(), QString());
    QCOMPARE(p.window()->findChild<lexor::letter_label*>(QStringLiteral("button_ш"))->tag,
             QStringLiteral("2"));
    // The dropped game is not counted.
    QCOMPARE(p.ini(u"Game", u"Computer_games"), text());
    // The player's record is there with 0 games, while the computer's count has no value at all: a
    // game is added to both only when it is finished.
    QCOMPARE(p.ini(u"User1", u"UserGames"), text(u"0"));
  }

  void a_start_that_stops_for_want_of_a_dictionary_leaves_enter_ignored() {
    program p;
    VERIFY_CALL(p.open());
    // A first game is needed to enable the input fields. The stopped start then leaves them
    // enabled with the state idle, so Enter has to be ignored because of the status and not
    // because the field is off.
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    // A cancelled file dialog at its first use in this opening chooses no dictionary.
    p.driver.on(QStringLiteral("start_game"), [](QWidget* d) {
      d->findChild<QPushButton*>(QStringLiteral("cmdVoc"))->click();
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
      d->close();
    });
    // Registered after the dialog's handler but run inside it: cmdVoc opens the menu, whose last
    // item opens the file dialog, and all of it returns before cmd_start is clicked.
    p.driver.on(QStringLiteral("cdgVocChoice"), other_file);
    p.driver.on(QStringLiteral("cdgVoc"), [](QWidget* w) { static_cast<QFileDialog*>(w)->reject(); });
    QTest::keyClick(p.window(), Qt::Key_F2);
    QVERIFY(p.driver.done());
    QCOMPARE(p.state().status, lexor::status_idle);
    QVERIFY(p.field("txt_next_word")->isEnabled());
    VERIFY_CALL(p.turn(u"1", u"букет"));
    QVERIFY(p.driver.messages.isEmpty());
    // The word stays in the field, which shows that the turn was not taken at all.
    QCOMPARE(p.field("txt_next_word")->text(), QStringLiteral("букет"));
  }

  void closing_the_dialog_during_a_game_keeps_its_first_mover() {
    program p(true);
    VERIFY_CALL(p.open());
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    QCOMPARE(p.state().who_starts, lexor::first_mover::player);
    p.driver.on(QStringLiteral("start_game"), [](QWidget* d) {
      // The choice goes to the file as soon as the dialog is used, 0 standing for the computer,
      // while the game in progress keeps the player as its first mover. The two checks below hold
      // these values apart.
      QTest::mouseClick(d->findChild<QRadioButton*>(QStringLiteral("opt_computer_starts")), Qt::LeftButton);
      d->close();
    });
    QTest::keyClick(p.window(), Qt::Key_F2);
    QVERIFY(p.driver.done());
    QCOMPARE(p.state().status, lexor::status_playing);
    QCOMPARE(p.state().who_starts, lexor::first_mover::player);
    QCOMPARE(p.ini(u"Game", u"WhoStarts"), text(u"0"));
  }

  void the_reopened_window_stands_centred_wherever_it_was_moved() {
    program p;
    VERIFY_CALL(p.open());
    const QPoint centred = p.window()->pos();
    // Moved off its first place, so that a new window which merely took over the old position
    // would be found out. The first position serves as the expected centre, with no reckoning from
    // the screen's size.
    p.window()->move(centred + QPoint(-100, 50));
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    p.driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
    QPoint reopened_at;
    p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
      reopened_at = p.window()->pos();
      d->close();
    });
    VERIFY_CALL(p.turn(u"*", u""));
    QVERIFY(p.driver.done());
    QCOMPARE(reopened_at, centred);
  }

  void ctrl_x_in_an_input_field_ends_the_program() {
    program p;
    VERIFY_CALL(p.open());
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    QLineEdit* word = p.field("txt_next_word");
    word->setFocus();
    word->setText(QStringLiteral("букет"));
    // Ctrl+X in a line edit normally cuts the selection. With the whole word selected, the field
    // would be left empty if it took the key itself, so the unchanged text shows that the program
    // got it first.
    word->selectAll();
    QTest::keyClick(word, Qt::Key_X, Qt::ControlModifier);
    QVERIFY(p.app->exited());
    QCOMPARE(word->text(), QStringLiteral("букет"));
    QVERIFY(!p.window() || !p.window()->isVisible());
    QCOMPARE(p.ini(u"Game", u"Computer_games"), text());
  }

  void the_exit_button_and_a_refused_dictionary_close_every_window() {
    for (bool refused : {false, true}) {
      program p;
      VERIFY_CALL(p.open());
      // Emptied only after the start, so the refusal comes from cmd_start in the dialog, with one
      // message. The other round leaves the file whole and presses cmd_exit, which tells nothing.
      if (refused) write_bytes(p.folder / "r5.txt", "");
      bool dialog_gone = false;
      p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
        // The click may close or destroy the dialog, so it is watched through a QPointer; a null
        // pointer and a hidden dialog both count as gone.
        QPointer<QWidget> dialog = d;
        d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
        d->findChild<QPushButton*>(refused ? QStringLiteral("cmd_start") : QStringLiteral("cmd_exit"))
            ->click();
        dialog_gone = !dialog || !dialog->isVisible();
      });
      QTest::keyClick(p.window(), Qt::Key_F2);
      QVERIFY(p.driver.done());
      QVERIFY(dialog_gone);
      QVERIFY(p.app->exited());
      QVERIFY(!p.window() || !p.window()->isVisible());
      QCOMPARE(p.driver.messages.size(), refused ? 1 : 0);
      QCOMPARE(p.state().status == lexor::status_playing, false);
    }
  }

  void the_first_start_chooses_the_standard_dictionary() {
    lexor::testing::temp_folder folder;
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    modal_driver driver;
    // Installed: the executable in a folder of its own, the data elsewhere.
    lexor::program_files files = lexor::program_files_in(folder.text_path());
    // No settings file exists here, and the bin folder is never created, so the dictionary shown
    // by the dialog can only come from the data folder.
    files.program_dir = (folder / "bin").u16string();
    // No random source is passed, as the dialog is closed without starting a game.
    game_app app(files, nullptr, folder / "lexor-journal.sqlite");
    app.start();
    QString shown;
    driver.on(QStringLiteral("start_game"), [&shown](QWidget* d) {
      shown = d->findChild<QLabel*>(QStringLiteral("lbl_VocPath"))->text();
      d->close();
    });
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    QTest::keyClick(app.window(), Qt::Key_F2);
    QVERIFY(driver.done());
    QCOMPARE(shown, QString::fromStdString((folder / "r5.txt").string()));
    QVERIFY(driver.messages.isEmpty());
  }

  // A failed store is told once in a game, and told again in the next: the
  // settings file's folder goes during the first game, so neither its end
  // nor anything of the second game, begun from the reopened parameters
  // dialog, can be stored.
  void a_failed_store_is_told_once_per_game_and_again_in_the_next() {
    lexor::testing::temp_folder folder;
    // The settings get a subfolder to themselves, so it can be renamed away in mid-game while the
    // dictionary and the journal, which lie outside it, stay where they are.
    const std::filesystem::path settings = folder / "settings";
    std::filesystem::create_directory(settings);
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    const text ini =
        u"[Game]\r\nWhoStarts=1\r\n[Voc]\r\nVocname=" + (folder / "r5.txt").u16string() + u"\r\n";
    write_bytes(settings / "lexor.ini", *lexor::encode_cp1251(ini));
    lexor::program_files files = lexor::program_files_in(folder.text_path());
    files.settings_path = (settings / "lexor.ini").u16string();
    modal_driver driver;
    game_app app(files, std::make_unique<lexor::clock_seeded_random>([] { return 20261222u; }),
                 folder / "lexor-journal.sqlite");
    app.start();
    const auto activate = [&app] {
      app.window()->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(app.window()));
    };
    // Looks the field up in the current window on each call, because the first game's end replaces
    // the window. The second game, too, starts inside this first call and is already being played
    // when it returns.
    const auto give_up = [&app] {
      auto* reply = app.window()->findChild<QLineEdit*>(QStringLiteral("txt_guessed"));
      reply->setText(QStringLiteral("*"));
      QTest::keyClick(reply, Qt::Key_Return);
    };

    driver.on(QStringLiteral("start_game"), [](QWidget* d) {
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
    });
    VERIFY_CALL(activate());
    QTest::keyClick(app.window(), Qt::Key_F2);
    QVERIFY(driver.done());
    QCOMPARE(app.state().status, lexor::status_playing);
    QVERIFY(driver.messages.isEmpty());

    // Done while the first game is running, whose start was stored without a message. The renamed
    // folder leaves the settings path pointing into a folder that no longer exists.
    std::filesystem::rename(settings, folder / "settings-gone");
    driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
    // The reopened dialog finds no file: the dictionary is chosen by hand.
    driver.on(QStringLiteral("start_game"), [](QWidget* d) {
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
      d->findChild<QPushButton*>(QStringLiteral("cmdVoc"))->click();
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
    });
    driver.on(QStringLiteral("cdgVocChoice"),
              [](QWidget* w) { lexor::testing::pick_menu_item(w, QStringLiteral("5 букв")); });
    VERIFY_CALL(give_up());
    QVERIFY(driver.done());
    QCOMPARE(app.state().status, lexor::status_playing);
    const QString path = QString::fromStdU16String(files.settings_path);
    const QStringList first_game = {
        QStringLiteral("игрок сдался"),
        QStringLiteral(
            "Статистику этой игры не удалось сохранить в файле настроек %1: папка файла не найдена.")
            .arg(path)};
    const QString second_start =
        QStringLiteral(
            "Файл настроек %1 не удаётся записать: папка файла не найдена. Статистика этой игры может не "
            "сохраниться.")
            .arg(path);
    // The order matters: the outcome, then the loss of the first game's statistics, then the
    // warning as the second game starts. That warning uses up the second game's one telling, so
    // its end adds only the outcome.
    QCOMPARE(driver.messages, first_game + QStringList{second_start});

    // The second game's end is told no more than its outcome.
    driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
    driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
    VERIFY_CALL(activate());
    VERIFY_CALL(give_up());
    QVERIFY(driver.done());
    QCOMPARE(driver.messages, first_game + QStringList({second_start, QStringLiteral("игрок сдался")}));
  }

  // The program keeps the current folder it was started in; a dictionary
  // path that the settings file names relative to nothing is read from the
  // program's folder.
  void a_relative_dictionary_path_is_read_from_the_program_folder() {
    program p;
    // Replaces the fixture's settings before open(), since the start reads them. The name alone is
    // no path from the root folder, which is made current next, so the dictionary is found only if
    // the program's folder is put before it.
    write_bytes(p.folder / "lexor.ini",
                *lexor::encode_cp1251(u"[Game]\r\nWhoStarts=1\r\n[Voc]\r\nVocname=r5.txt\r\n"));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    VERIFY_CALL(p.open());
    VERIFY_CALL(p.new_game(QStringLiteral("Анна")));
    const QString during_game = QDir::currentPath();
    // Put back before the comparisons, because a failed one returns from the test at once and
    // would leave the tests after it in the root folder.
    QDir::setCurrent(current);
    QCOMPARE(during_game, QDir::rootPath());
    QVERIFY(p.driver.messages.isEmpty());
    QCOMPARE(p.state().status, lexor::status_playing);
    QCOMPARE(p.state().dictionary_path, (p.folder / "r5.txt").u16string());
    // The full path lives in the state only; the file keeps the relative name it was given.
    QCOMPARE(p.ini(u"Voc", u"Vocname"), text(u"r5.txt"));
  }

  void settings_kept_nowhere_are_announced_once_and_the_game_plays() {
    lexor::testing::temp_folder folder;
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    const QString dictionary = QString::fromStdString((folder / "r5.txt").string());
    // Neither read nor written: the file's folder does not exist.
    lexor::program_files files = lexor::program_files_in(folder.text_path());
    files.settings_path = (folder / "none" / "lexor.ini").u16string();
    files.settings_kept = false;
    modal_driver driver;
    game_app app(files, std::make_unique<lexor::clock_seeded_random>([] { return 20261222u; }),
                 folder / "lexor-journal.sqlite");
    app.start();
    QCOMPARE(driver.messages, QStringList(lexor::statistics_not_kept_message()));
    QCOMPARE(driver.titles, QStringList(QStringLiteral("lexor")));
    QVERIFY(app.window()->isVisible());

    // The dictionary is picked by hand, as nothing was stored; then a game.
    driver.on(QStringLiteral("start_game"), [](QWidget* d) {
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
      d->findChild<QPushButton*>(QStringLiteral("cmdVoc"))->click();
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
    });
    driver.on(QStringLiteral("cdgVocChoice"), other_file);
    driver.on(QStringLiteral("cdgVoc"), [dictionary](QWidget* w) {
      auto* chooser = static_cast<QFileDialog*>(w);
      // fileNameEdit belongs to Qt's own file dialog, not to a platform's native one. Only the
      // bare file name is typed, so the dialog has to stand in the dictionary's folder already for
      // the full path to come out right.
      chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QFileInfo(dictionary).fileName());
      // QFileDialog makes accept() protected, while in QDialog it is public and virtual, so the
      // call through the base class still runs the file dialog's own version.
      static_cast<QDialog*>(chooser)->accept();
    });
    app.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window()));
    QTest::keyClick(app.window(), Qt::Key_F2);
    QVERIFY(driver.done());
    QCOMPARE(app.state().status, lexor::status_playing);
    QCOMPARE(app.state().dictionary_path, dictionary.toStdU16String());

    // Giving up ends the game as ever, with the result and the next dialog.
    bool result_seen = false;
    driver.on(QStringLiteral("game_result"), [&result_seen](QWidget* d) {
      result_seen = true;
      d->close();
    });
    driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
    auto* reply = app.window()->findChild<QLineEdit*>(QStringLiteral("txt_guessed"));
    reply->setText(QStringLiteral("*"));
    QTest::keyClick(reply, Qt::Key_Return);
    QVERIFY(result_seen);
    QVERIFY(driver.done());
    // The announcement at the start and the outcome are all that is told: settings known to be
    // kept nowhere give no message about a failed store, and their folder is not created either.
    QCOMPARE(driver.messages.size(), 2);
    QCOMPARE(driver.messages.last(), QStringLiteral("игрок сдался"));
    QVERIFY(!QFileInfo::exists(QString::fromStdString((folder / "none").string())));
  }

  // Settings kept nowhere name a lexor.ini in the program's folder; the
  // journal goes to the user's data folder all the same, not beside the
  // program, where an installed program may write nothing (it was told as
  // a fault of the journal at every start).
  void settings_kept_nowhere_leave_the_journal_in_the_users_data_folder() {
    lexor::testing::temp_folder folder;
    const std::filesystem::path program = folder / "program";
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directory(program);
    // The owner may write here, so a journal put beside the program would really appear and be
    // caught by the check at the end, instead of being held back by the folder's permissions.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    write_bytes(program / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    lexor::program_files files = lexor::program_files_in(program.u16string());
    files.settings_kept = false;
    // Whether the variable was set is kept apart from its value, so that it can be removed again
    // and not left behind as an empty one.
    const bool was_set = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    {
      modal_driver driver;
      // No journal file is passed, unlike in the other tests that build the application
      // themselves, so it picks the place on its own. The variable is restored straight after,
      // before any check can return early, so the place has to be settled during construction.
      game_app app(files, std::make_unique<lexor::clock_seeded_random>([] { return 20261222u; }));
      if (was_set)
        qputenv("XDG_DATA_HOME", saved);
      else
        qunsetenv("XDG_DATA_HOME");
      app.start();
      QCOMPARE(driver.messages, QStringList(lexor::statistics_not_kept_message()));
      QVERIFY(app.journal());
      QCOMPARE(app.journal()->file(), data / "lexor" / lexor::journal_file_name);
    }
    QVERIFY(!std::filesystem::exists(program / lexor::journal_file_name));
    QVERIFY(std::filesystem::is_regular_file(data / "lexor" / lexor::journal_file_name));
  }
};

QTEST_MAIN(game_app_test)
#include "game_app_test.moc"
