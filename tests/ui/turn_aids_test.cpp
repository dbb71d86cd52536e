// What helps the player at the board, through the program's windows: the
// reply guard of «Моё слово», «Только слова из словаря» remembered in the
// journal, the turn line, and the cursor in the field typed next.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "engine/random_source.h"
#include "engine/word_rules.h"
#include "journal/game_journal.h"
#include "records/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/verify_call.h"
#include "text/code_page.h"
#include "text/number_text.h"
#include "ui/game_app.h"

using lexor::game_app;
using lexor::text;
using lexor::testing::read_bytes;
using lexor::testing::write_bytes;

namespace {

// Six words of five different letters each. «ствол» is deliberately absent, so a test can have it
// refused. «букет» and the hidden word «бокал» are both present.
const char16_t* const dictionary_words = u"бокал\r\nбукет\r\nдебют\r\nковер\r\nпчела\r\nшрифт\r\n";
// The player's own hidden word.
const text own_word = u"бокал";

// Member order matters: members are destroyed in reverse, so the app goes before the journal it
// holds a bare pointer to, and the folder goes last, after everything that works on its files.
struct program {
  lexor::testing::temp_folder folder;
  std::unique_ptr<lexor::game_journal> journal;
  std::unique_ptr<game_app> app;
  lexor::testing::modal_driver driver;

  // Both files must exist before reopen() starts the app: lexor.ini names r5.txt as the dictionary
  // by its full path, and WhoStarts is 1 when the player begins, 0 when the computer does.
  explicit program(bool player_starts) {
    const text ini = text(u"[Game]\r\nWhoStarts=") + (player_starts ? u"1" : u"0") +
                     u"\r\n[Voc]\r\nVocname=" + (folder.path() / "r5.txt").u16string() + u"\r\n";
    write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(ini));
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    journal = std::make_unique<lexor::game_journal>(folder.path() / "lexor-journal.sqlite");
    reopen();
  }
  // The program started again on the same files.
  void reopen() {
    // The old app is destroyed first; the assignment alone would build the new one while the old
    // still lived on the same files. The journal object outlives both.
    app.reset();
    // The clock returns a constant, so the seed does not depend on when the test runs.
    app = std::make_unique<game_app>(lexor::program_files_in(folder.text_path()),
                                     std::make_unique<lexor::clock_seeded_random>([] { return 20261222u; }));
    app->set_journal(journal.get());
    app->start();
    activate();
  }
  // QApplication::focusWidget() tells nothing useful while the window is inactive, so focus checks
  // call this again after a dialog or message. A failed QVERIFY leaves only this function, hence
  // VERIFY_CALL around it in the tests.
  void activate() const {
    app->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app->window()));
  }
  lexor::game_state& state() const { return app->state(); }
  // Looked up afresh at each call because reopen() replaces the window. A name that is not found
  // gives null, which the callers do not check.
  QLineEdit* field(const char* name) const {
    return app->window()->findChild<QLineEdit*>(QString::fromLatin1(name));
  }
  QLabel* turn_line() const { return app->window()->findChild<QLabel*>(QStringLiteral("lbl_turn")); }

  // Игра → Новая игра, «Моё слово» typed, Старт.
  void new_game(const QString& own, const std::function<void(QWidget*)>& also = {}) {
    // The handler is registered before F2 is pressed, since it has to be waiting when the dialog
    // opens. The extra step runs after both fields are filled and before Старт, so it sees the
    // dialog as it will be submitted.
    driver.on(QStringLiteral("start_game"), [own, also](QWidget* d) {
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
      d->findChild<QLineEdit*>(QStringLiteral("txt_own_word"))->setText(own);
      if (also) also(d);
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
    });
    QTest::keyClick(app->window(), Qt::Key_F2);
    QVERIFY(driver.done());
  }
  // Plays one round: both fields are overwritten, then Enter goes straight to the word field.
  // sendEvent delivers at once and moves no focus, so the outcome can be checked on return. An
  // empty text stands for a part the player leaves out.
  void turn(const text& reply, const text& word) {
    field("txt_guessed")->setText(QString::fromStdU16String(reply));
    field("txt_next_word")->setText(QString::fromStdU16String(word));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field("txt_next_word"), &enter);
  }
  // Counts against the computer's latest word, so it must be called before the turn that answers
  // it. Asked «букет», it gives 2, for б and к.
  text true_reply() const {
    return lexor::decimal_text(lexor::common_letters(state().computer_last_word, own_word));
  }
};

}  // namespace

// Qt Test runs each private slot as a test of its own; each builds its own program, so no files or
// state pass between them.
class turn_aids_test : public QObject {
  Q_OBJECT
 private slots:
  void a_wrong_reply_is_stopped_with_the_true_count_and_nothing_else_happens() {
    program p(false);
    // Typed in capitals while the expected count uses the lower-case word, so the guard has to
    // disregard case.
    VERIFY_CALL(p.new_game(QStringLiteral("БОКАЛ")));
    const text asked = p.state().computer_last_word;
    QVERIFY(!asked.empty());
    const std::int16_t truth = lexor::common_letters(asked, own_word);
    // A false count that stays within 0 to 5: a truth of 2 gives 3, and 5 gives 4 rather than 6.
    const text wrong = lexor::decimal_text(truth == 5 ? 4 : truth + 1);
    // A full copy, so the later comparison covers the whole state and not just the word lists.
    const lexor::game_state before = p.state();
    const std::string ini = read_bytes(p.folder / "lexor.ini");
    p.turn(wrong, u"букет");
    QCOMPARE(p.driver.messages,
             QStringList(QStringLiteral("В слове «%1» и вашем слове общих букв %2, а не %3. Исправьте ответ.")
                             .arg(QString::fromStdU16String(asked))
                             .arg(truth)
                             .arg(QString::fromStdU16String(wrong))));
    QVERIFY(p.state() == before);
    QCOMPARE(read_bytes(p.folder / "lexor.ini"), ini);
    QCOMPARE(p.field("txt_guessed")->text(), QString::fromStdU16String(wrong));
    // The true count is taken as ever.
    p.driver.messages.clear();
    p.turn(p.true_reply(), u"букет");
    QCOMPARE(p.driver.messages, QStringList());
    // The first word on record is from this turn, which shows that the stopped one added none.
    QCOMPARE(p.state().player_words.front(), text(u"букет"));
    // The game is marked in the journal; the word is in no file.
    const std::vector<lexor::journal_game> games = p.journal->games_of(u"Анна");
    QCOMPARE(games.size(), std::size_t{1});
    QVERIFY(games.front().reply_guard);
    // SQLite may hold recent writes in the -wal file, so it is searched too; a file that does not
    // exist is skipped. The dictionary is left out because it contains the word itself.
    for (const char* file : {"lexor.ini", "lexor-journal.sqlite", "lexor-journal.sqlite-wal"})
      if (QFileInfo::exists(QString::fromStdString((p.folder / file).string())))
        QVERIFY2(read_bytes(p.folder / file).find("бокал") == std::string::npos &&
                     read_bytes(p.folder / file).find("\xE1\xEE\xEA\xE0\xEB") == std::string::npos,
                 file);
  }

  void left_empty_nothing_is_guarded_or_marked() {
    program p(false);
    VERIFY_CALL(p.new_game(QString()));
    const text asked = p.state().computer_last_word;
    const std::int16_t truth = lexor::common_letters(asked, own_word);
    // Wrong whatever the computer asked: 1 when nothing is shared, otherwise 0. With no own word
    // typed, it must pass.
    p.turn(lexor::decimal_text(truth == 0 ? 1 : 0), u"букет");
    QCOMPARE(p.driver.messages, QStringList());
    QCOMPARE(p.state().player_words.front(), text(u"букет"));
    QVERIFY(!p.journal->games_of(u"Анна").front().reply_guard);
  }

  void a_bad_own_word_keeps_the_dialog_open_with_the_rules_message() {
    program p(true);
    bool still_open = false;
    p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
      // The letter б occurs twice, which is the rule the expected message names.
      d->findChild<QLineEdit*>(QStringLiteral("txt_own_word"))->setText(QStringLiteral("бокаб"));
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
      // Read right after the click, before the handler itself closes the dialog that Старт left
      // open.
      still_open = d->isVisible();
      d->close();
    });
    QTest::keyClick(p.app->window(), Qt::Key_F2);
    QVERIFY(p.driver.done());
    QVERIFY(still_open);
    QCOMPARE(p.driver.messages, QStringList(QStringLiteral("Слово не должно содержать одинаковые буквы")));
    QVERIFY(p.state().status != lexor::status_playing);
  }

  void the_cursor_stands_in_the_field_typed_next() {
    // The player starts: his word first, then the reply to the computer's question.
    {
      program p(true);
      VERIFY_CALL(p.new_game(QString()));
      VERIFY_CALL(p.activate());
      QCOMPARE(QApplication::focusWidget(), p.field("txt_next_word"));
      p.field("txt_guessed")->setFocus();
      p.turn(u"", u"букет");
      QCOMPARE(QApplication::focusWidget(), p.field("txt_guessed"));
      // A refused turn leaves the cursor where it was.
      p.field("txt_next_word")->setFocus();
      // The refusal must come with exactly one message and leave the focus set just above.
      p.turn(u"", u"бу");
      QCOMPARE(p.driver.messages.size(), 1);
      VERIFY_CALL(p.activate());
      QCOMPARE(QApplication::focusWidget(), p.field("txt_next_word"));
    }

    // The computer starts: it has asked at once.
    program q(false);
    VERIFY_CALL(q.new_game(QString()));
    VERIFY_CALL(q.activate());
    QCOMPARE(QApplication::focusWidget(), q.field("txt_guessed"));
  }

  void the_turn_line_says_when_only_the_answer_is_due() {
    program p(true);
    VERIFY_CALL(p.new_game(QString()));
    QVERIFY(!p.turn_line()->isVisible());
    p.turn(u"", u"букет");
    QVERIFY(!p.turn_line()->isVisible());
    // The player names the computer's word: the computer still asked in that round.
    const text secret = p.state().secret_word;
    QCOMPARE(p.state().status, lexor::status_playing);
    p.turn(p.true_reply(), secret);
    QVERIFY(p.state().player_guessed_first);
    QVERIFY(p.turn_line()->isVisible());
    QCOMPARE(p.turn_line()->text(),
             QStringLiteral("Вы отгадали слово компьютера. Ответьте на его последний вопрос."));
    // Asks the window for its own focus widget, which does not require the window to be active.
    QCOMPARE(p.app->window()->focusWidget(), p.field("txt_guessed"));
    // Its answer ends the game; the reopened window shows no line.
    p.driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
    // Both handlers are in place before the last turn, because that turn brings up the result
    // dialog and then the start dialog.
    p.driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
    p.turn(p.true_reply(), u"");
    QVERIFY(p.driver.done());
    QVERIFY(!p.turn_line()->isVisible());
  }

  void dictionary_words_only_is_remembered_in_the_journal_not_in_lexor_ini() {
    program p(true);
    const std::string ini_before = read_bytes(p.folder / "lexor.ini");
    // Starts as true so that the check below fails if the handler never ran; on_again starts as
    // false for the same reason.
    bool was_on = true;
    p.driver.on(QStringLiteral("start_game"), [&](QWidget* d) {
      auto* box = d->findChild<QCheckBox*>(QStringLiteral("chk_dictionary_words"));
      was_on = box->isChecked();
      box->click();
      // Closed without Старт: the choice has to be stored even when no game begins.
      d->close();
    });
    QTest::keyClick(p.app->window(), Qt::Key_F2);
    QVERIFY(p.driver.done());
    QVERIFY(!was_on);  // off by default
    QCOMPARE(p.journal->preference("only_dictionary_words"), std::optional<text>(u"1"));
    // Opening the dialog stores WhoStarts back as it always did, and nothing else.
    const std::string ini_after = read_bytes(p.folder / "lexor.ini");
    QCOMPARE(ini_after, ini_before);

    // The next run offers it on, and the game refuses a word the dictionary lacks.
    VERIFY_CALL(p.reopen());
    bool on_again = false;
    VERIFY_CALL(p.new_game(QString(), [&](QWidget* d) {
      on_again = d->findChild<QCheckBox*>(QStringLiteral("chk_dictionary_words"))->isChecked();
    }));
    QVERIFY(on_again);
    const lexor::game_state before = p.state();
    // Five different letters, so the word breaks no rule about repeated letters and is refused
    // only for being absent from the dictionary.
    p.turn(u"", u"ствол");
    QCOMPARE(p.driver.messages, QStringList(QStringLiteral("Такого слова нет в словаре")));
    QVERIFY(p.state() == before);
    QCOMPARE(p.field("txt_next_word")->text(), QStringLiteral("ствол"));
  }
};

QTEST_MAIN(turn_aids_test)
#include "turn_aids_test.moc"
