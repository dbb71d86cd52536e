// The interrupted game at start: a run of the program (a child process here)
// plays a turn, marks letters and goes without ending the game; the next run
// asks «Продолжить прерванную игру?». Да puts the main window and the
// computer back as they stood after the last whole turn and the game goes
// on; Нет drops it and touches no setting; a dictionary changed since
// refuses it. With no interrupted game nothing is asked. A journal that
// cannot be opened is told once, and the games play as ever.
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "engine/word_rules.h"
#include "journal/game_journal.h"
#include "records/settings.h"
#include "tests/journal/journal_games.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/verify_call.h"
#include "text/code_page.h"
#include "ui/first_paint.h"
#include "ui/game.h"
#include "ui/game_app.h"

using lexor::game_app;
using lexor::text;
using lexor::testing::modal_driver;
using lexor::testing::read_bytes;
using lexor::testing::write_bytes;

namespace {

const char16_t* const dictionary_words = u"бокал\r\nбукет\r\nдебют\r\nковер\r\nпчела\r\nшрифт\r\n";

// The marks the interrupted run left: а grey, б red, в clicked back to unmarked.
const text noted_marks = u"120" + text(30, u'.');

struct interrupted {
  lexor::testing::temp_folder folder;
  text computer_box, player_box;  // the histories as the interrupted run showed them
  text secret;

  // hint_shown: the interrupted run showed the count of words that still fit;
  // guarded: it checked the replies against the player's «Моё слово».
  explicit interrupted(bool hint_shown = false, bool guarded = false) {
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(u"[Game]\r\nWhoStarts=1\r\n[Voc]\r\nVocname=" +
                                                            (folder / "r5.txt").u16string() + u"\r\n"));
    // The run that is interrupted: Анна at level 3, one whole turn, then the
    // process is gone without a word.
    const pid_t child = lexor::testing::in_child([this, hint_shown, guarded] {
      lexor::testing::journal_run run(folder.path(), folder / "r5.txt", 20261222u);
      if (run.start(u"Анна", 3, true) != lexor::start_result::started) return false;
      run.journal().note_letter_marks(noted_marks);
      if (hint_shown) run.journal().mark_current_game(lexor::journal_mark::hint_used);
      if (guarded) run.journal().mark_current_game(lexor::journal_mark::reply_guard);
      run.turn({u"", u"шрифт"});
      write_bytes(folder / "computer-box", lexor::encode_utf8(run.state().computer_words_text));
      write_bytes(folder / "player-box", lexor::encode_utf8(run.state().player_words_text));
      write_bytes(folder / "secret", lexor::encode_utf8(run.state().secret_word));
      return !run.ended() && run.journal().current_game() != 0;
    });
    if (!lexor::testing::ended_well(child)) qFatal("the interrupted run did not play its turn");
    computer_box = *lexor::decode_utf8(read_bytes(folder / "computer-box"));
    player_box = *lexor::decode_utf8(read_bytes(folder / "player-box"));
    secret = *lexor::decode_utf8(read_bytes(folder / "secret"));
  }

  // How many words of the dictionary agree with the computer's answer to шрифт.
  int fitting_after_the_turn() const {
    const text asked = u"шрифт";
    const std::int16_t answer = lexor::common_letters(asked, secret);
    int fitting = 0;
    for (const char16_t* word : {u"бокал", u"букет", u"дебют", u"ковер", u"пчела", u"шрифт"})
      if (lexor::common_letters(asked, word) == answer) ++fitting;
    return fitting;
  }

  std::unique_ptr<game_app> program() const {
    return std::make_unique<game_app>(lexor::program_files_in(folder.text_path()));
  }
  // The program started, with «Продолжить прерванную игру?» answered by `answer`.
  std::unique_ptr<game_app> started_answering(modal_driver& driver,
                                              QMessageBox::StandardButton answer) const {
    driver.on(QStringLiteral("lexor_question"),
              [answer](QWidget* w) { static_cast<QMessageBox*>(w)->button(answer)->click(); });
    auto app = program();
    app->start();
    return app;
  }
  std::vector<lexor::journal_game> games() const {
    lexor::game_journal journal(folder / "lexor-journal.sqlite");
    return journal.games_of(u"Анна");
  }
};

// The outcome the journal noted for a game before lexor.ini counted it; -1
// when none was noted.
int ending_outcome_of(const std::filesystem::path& journal, std::int64_t game) {
  sqlite3* db = nullptr;
  int outcome = -1;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_open_v2(journal.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT ending_outcome FROM games WHERE id = ? AND ending_outcome IS NOT NULL",
                         -1, &query, nullptr) == SQLITE_OK &&
      sqlite3_bind_int64(query, 1, game) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
    outcome = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);
  sqlite3_close(db);
  return outcome;
}

QString box_text(const text& t) {
  // The box shows its lines without their CR.
  QString shown = QString::fromStdU16String(t);
  shown.remove(QLatin1Char('\r'));
  return shown;
}

}  // namespace

class resume_test : public QObject {
  Q_OBJECT

 private slots:
  void yes_puts_the_game_back_and_it_plays_on() {
    interrupted g;
    modal_driver driver;
    QString asked;
    QString default_button;
    // The question and the main window behind it show the program's icon.
    const QImage icon = lexor::program_icon().pixmap(32).toImage();
    QImage box_icon;
    QImage window_icon;
    driver.on(QStringLiteral("lexor_question"), [&](QWidget* w) {
      auto* box = static_cast<QMessageBox*>(w);
      box_icon = box->windowIcon().pixmap(32).toImage();
      window_icon = box->parentWidget()->window()->windowIcon().pixmap(32).toImage();
      asked = box->text();
      default_button = box->defaultButton() ? box->defaultButton()->text() : QString();
      box->defaultButton()->click();
    });
    auto app = g.program();
    app->start();
    QVERIFY(driver.done());
    QCOMPARE(asked, QStringLiteral("Продолжить прерванную игру?\n\nИгрок: Анна\nУровень: 3\nСловарь: %1\n"
                                   "Сделано ходов: 1")
                        .arg(QString::fromStdString((g.folder / "r5.txt").string())));
    QCOMPARE(default_button, QStringLiteral("Да"));
    QVERIFY(!icon.isNull());
    QCOMPARE(box_icon, icon);
    QCOMPARE(window_icon, icon);
    QVERIFY(driver.messages.isEmpty());

    lexor::Game* w = app->window();
    QCOMPARE(app->state().status, lexor::status_playing);
    QCOMPARE(app->state().secret_word, g.secret);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("gamer_name"))->text(), QStringLiteral("Анна"));
    QCOMPARE(w->findChild<QPlainTextEdit*>(QStringLiteral("txt_comp_words"))->toPlainText(),
             box_text(g.computer_box));
    QCOMPARE(w->findChild<QPlainTextEdit*>(QStringLiteral("txt_player_words"))->toPlainText(),
             box_text(g.player_box));
    QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("txt_guessed"))->isEnabled());
    QVERIFY(w->findChild<QLineEdit*>(QStringLiteral("txt_next_word"))->isEnabled());
    const auto& letters = w->letters();
    QCOMPARE(letters[0]->tag, QStringLiteral("1"));
    QCOMPARE(letters[1]->tag, QStringLiteral("2"));
    QCOMPARE(letters[2]->tag, QStringLiteral("0"));
    QCOMPARE(letters[3]->tag, QString());
    // The cursor stands where the player types next: his reply is due.
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("txt_guessed")));

    // It plays on: Анна gives up, the game ends in the journal with its turn.
    driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
    driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
    auto* reply = w->findChild<QLineEdit*>(QStringLiteral("txt_guessed"));
    reply->setText(QStringLiteral("*"));
    QTest::keyClick(reply, Qt::Key_Return);
    QVERIFY(driver.done());
    QCOMPARE(driver.messages, QStringList(QStringLiteral("игрок сдался")));
    app.reset();
    const auto games = g.games();
    QCOMPARE(games.size(), std::size_t{1});
    QCOMPARE(games[0].state, lexor::journal_state::ended);
    QCOMPARE(games[0].outcome, lexor::journal_outcome::player_gave_up);
    QCOMPARE(games[0].player_questions, std::int16_t{1});
    // The program noted the end in the journal before lexor.ini counted it,
    // by which a game cut short between the two is never offered again.
    QCOMPARE(ending_outcome_of(g.folder / "lexor-journal.sqlite", games[0].id), 1);
  }

  // The resumed game is shown as the turn left it: the count of words that
  // still fit when the hint is on (it read 0), the mark «с подсказкой» kept
  // from before the break or given by the hint on now.
  void the_resumed_game_shows_its_count_and_its_mark() {
    for (const bool hint_on : {true, false}) {
      interrupted g(!hint_on);
      {
        lexor::game_journal journal(g.folder / "lexor-journal.sqlite");
        QVERIFY(journal.store_preference(lexor::hint_preference, hint_on ? u"1" : u"0"));
      }
      modal_driver driver;
      auto app = g.started_answering(driver, QMessageBox::Yes);
      QVERIFY(driver.done());
      QVERIFY(driver.messages.isEmpty());
      QCOMPARE(app->state().status, lexor::status_playing);
      QVERIFY(app->hint_used());
      auto* line = app->window()->findChild<QLabel*>(QStringLiteral("lbl_hint"));
      if (hint_on) {
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("Подходящих слов: %1").arg(g.fitting_after_the_turn()));
      } else {
        QVERIFY(!line);
      }
    }
  }

  // «Моё слово» is kept nowhere: a game that had the guard goes on without
  // it, and the player is told so once; a wrong reply then takes its turn.
  void a_guarded_game_goes_on_unguarded_and_says_so() {
    interrupted g(false, true);
    modal_driver driver;
    auto app = g.started_answering(driver, QMessageBox::Yes);
    QVERIFY(driver.done());
    QCOMPARE(driver.messages, QStringList(lexor::reply_guard_gone_message()));
    QCOMPARE(app->state().status, lexor::status_playing);
    const std::int16_t rounds = app->state().round_count;
    auto* reply = app->window()->findChild<QLineEdit*>(QStringLiteral("txt_guessed"));
    auto* word = app->window()->findChild<QLineEdit*>(QStringLiteral("txt_next_word"));
    // The reply that «бокал», had it been the player's word, would have stopped.
    const std::int16_t truth = lexor::common_letters(app->state().computer_last_word, u"бокал");
    reply->setText(QString::number(truth == 0 ? 1 : 0));
    word->setText(QString::fromStdU16String(g.secret == u"дебют" ? u"ковер" : u"дебют"));
    QTest::keyClick(word, Qt::Key_Return);
    QCOMPARE(driver.messages.size(), 1);
    QCOMPARE(app->state().status, lexor::status_playing);
    QCOMPARE(app->state().round_count, static_cast<std::int16_t>(rounds + 1));
  }

  void no_drops_it_and_leaves_the_settings_file_as_it_is() {
    interrupted g;
    const std::string settings = read_bytes(g.folder / "lexor.ini");
    modal_driver driver;
    auto app = g.started_answering(driver, QMessageBox::No);
    QVERIFY(driver.done());
    QVERIFY(driver.messages.isEmpty());
    QCOMPARE(app->state().status, lexor::status_idle);
    QVERIFY(!app->window()->findChild<QLineEdit*>(QStringLiteral("txt_guessed"))->isEnabled());
    app.reset();
    QCOMPARE(read_bytes(g.folder / "lexor.ini"), settings);
    const auto games = g.games();
    QCOMPARE(games.size(), std::size_t{1});
    QCOMPARE(games[0].state, lexor::journal_state::dropped);
    // Nothing is asked at the next start: the program starts as ever.
    modal_driver again;
    auto next = g.program();
    next->start();
    QVERIFY(again.done());
    QVERIFY(again.messages.isEmpty());
    QCOMPARE(next->state().status, lexor::status_idle);
  }

  void a_dictionary_changed_since_refuses_it() {
    interrupted g;
    write_bytes(g.folder / "r5.txt", *lexor::encode_cp1251(u"бокал\r\nбукет\r\nдебют\r\nковер\r\nшрифт\r\n"));
    modal_driver driver;
    auto app = g.started_answering(driver, QMessageBox::Yes);
    QVERIFY(driver.done());
    QCOMPARE(
        driver.messages,
        QStringList(QStringLiteral("Прерванную игру продолжить нельзя: словарь %1 изменился или пропал с "
                                   "начала этой игры. Она записана в журнал как брошенная.")
                        .arg(QString::fromStdString((g.folder / "r5.txt").string()))));
    QCOMPARE(app->state().status, lexor::status_idle);
    app.reset();
    QCOMPARE(g.games().at(0).state, lexor::journal_state::dropped);
  }

  // A journal that cannot be opened (a folder stands in its place): the
  // program says so once at start, and the games play and count as ever.
  void a_journal_that_cannot_be_opened_is_told_once_and_the_games_play() {
    lexor::testing::temp_folder folder;
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary_words));
    write_bytes(folder / "lexor.ini", *lexor::encode_cp1251(u"[Game]\r\nWhoStarts=1\r\n[Voc]\r\nVocname=" +
                                                            (folder / "r5.txt").u16string() + u"\r\n"));
    std::filesystem::create_directory(folder / "lexor-journal.sqlite");
    modal_driver driver;
    game_app app(lexor::program_files_in(folder.text_path()));
    app.start();
    const QString told =
        QStringLiteral(
            "Журнал игр %1 не удаётся записать: на месте файла находится папка или другой объект. Игра "
            "продолжается, статистика сохраняется в файле настроек, но игры не попадают в журнал.")
            .arg(QString::fromStdString((folder / "lexor-journal.sqlite").string()));
    QCOMPARE(driver.messages, QStringList(told));
    for (int game = 0; game < 2; ++game) {
      driver.on(QStringLiteral("start_game"), [](QWidget* d) {
        d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
        d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
      });
      app.window()->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(app.window()));
      QTest::keyClick(app.window(), Qt::Key_F2);
      QVERIFY(driver.done());
      driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
      driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
      auto* reply = app.window()->findChild<QLineEdit*>(QStringLiteral("txt_guessed"));
      reply->setText(QStringLiteral("*"));
      QTest::keyClick(reply, Qt::Key_Return);
      QVERIFY(driver.done());
    }
    QCOMPARE(driver.messages,
             QStringList({told, QStringLiteral("игрок сдался"), QStringLiteral("игрок сдался")}));
    QCOMPARE(lexor::read_setting(app.state().settings_path, u"User1", u"usergames"), text(u"2"));
  }
};

QTEST_MAIN(resume_test)
#include "resume_test.moc"
