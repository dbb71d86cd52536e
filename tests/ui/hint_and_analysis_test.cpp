// The count of the words that still fit (Игра → Подсказка), the analysis of a
// game («Разбор») and the level «мастер», through the windows.
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTableWidget>
#include <QtTest>
#include <memory>

#include "bench/largest_word_list.h"
#include "engine/word_analysis.h"
#include "engine/word_rules.h"
#include "journal/game_journal.h"
#include "records/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/modal_driver.h"
#include "tests/ui/verify_call.h"
#include "text/code_page.h"
#include "text/number_text.h"
#include "ui/game_analysis.h"
#include "ui/game_app.h"
#include "ui/game_statistics.h"

using lexor::game_app;
using lexor::text;
using lexor::testing::modal_driver;
using lexor::testing::write_bytes;

namespace {

// Six five-letter words in the dictionary's order; the computer hides the
// one the fixed clock gives, the player ‘бокал’.
const std::vector<text> words = {u"бокал", u"букет", u"дебют", u"ковер", u"пчела", u"шрифт"};
const text player_word = u"бокал";

struct program {
  lexor::testing::temp_folder folder;
  std::unique_ptr<lexor::game_journal> journal;
  std::unique_ptr<game_app> app;
  modal_driver driver;

  program() {
    text dictionary;
    for (const text& w : words) dictionary += w + u"\r\n";
    write_bytes(folder / "lexor.ini",
                *lexor::encode_cp1251(u"[Game]\r\nWhoStarts=1\r\n[Voc]\r\nVocname=" +
                                      (folder.path() / "r5.txt").u16string() + u"\r\n"));
    write_bytes(folder / "r5.txt", *lexor::encode_cp1251(dictionary));
    for (const char* picture : {"cmpwin.gif", "plrwin.gif", "draw.gif"})
      QFile::copy(QStringLiteral(LEXOR_DATA_DIR "/") + QString::fromLatin1(picture),
                  QString::fromStdString((folder / picture).string()));
    restart();
  }

  // The program started anew on the same files.
  void restart() {
    app.reset();
    journal.reset();
    journal = std::make_unique<lexor::game_journal>(folder.path() / "lexor-journal.sqlite");
    app = std::make_unique<game_app>(lexor::program_files_in(folder.text_path()),
                                     std::make_unique<lexor::clock_seeded_random>([] { return 20261222u; }));
    app->start();
    app->set_journal(journal.get());
  }

  lexor::Game* window() const { return app->window(); }
  QAction* hint_item() const { return window()->findChild<QAction*>(QStringLiteral("mnu_hint")); }
  QLabel* hint_line() const { return window()->findChild<QLabel*>(QStringLiteral("lbl_hint")); }

  void new_game(const QString& level = QStringLiteral("5")) {
    driver.on(QStringLiteral("start_game"), [level](QWidget* d) {
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
      d->findChild<QComboBox*>(QStringLiteral("cmb_lastlevel"))->setEditText(level);
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
    });
    app->new_game();
    QVERIFY(driver.done());
  }

  void turn(const text& reply, const text& word) {
    window()->findChild<QLineEdit*>(QStringLiteral("txt_guessed"))->setText(QString::fromStdU16String(reply));
    auto* field = window()->findChild<QLineEdit*>(QStringLiteral("txt_next_word"));
    field->setText(QString::fromStdU16String(word));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(field, &enter);
  }
  text reply() const {
    const text& asked = app->state().computer_last_word;
    return asked.empty() ? text() : lexor::decimal_text(lexor::common_letters(asked, player_word));
  }

  // The words that agree with every answer of the history, by brute force.
  int fitting_by_hand() const {
    const lexor::game_state& s = app->state();
    int count = 0;
    for (const text& w : words) {
      bool fits = true;
      for (std::size_t i = 0; i < static_cast<std::size_t>(s.round_count); ++i)
        if (auto answer = lexor::parse_int16(s.computer_replies[i]))
          fits = fits && lexor::common_letters(s.player_words[i], w) == *answer;
      count += fits;
    }
    return count;
  }
};

// A game of the journal that the computer started with «букет», its word
// «пчела», the player's «бокал».
lexor::journal_game computer_started_game() {
  lexor::journal_game game;
  game.player_starts = false;
  game.computer_word = u"пчела";
  game.computer_first_word = u"букет";
  game.player_word = u"бокал";
  return game;
}

}  // namespace

class hint_and_analysis_test : public QObject {
  Q_OBJECT
 private slots:
  void the_hint_follows_every_turn_and_is_remembered() {
    program p;
    QVERIFY(p.hint_item()->isCheckable());
    QCOMPARE(p.hint_item()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(!p.hint_item()->isChecked());
    QVERIFY(!p.hint_line());
    const QSize without = p.window()->centralWidget()->size();

    p.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.window()));
    QTest::keyClick(p.window(), Qt::Key_H, Qt::ControlModifier);
    QVERIFY(p.app->hint_on());
    QCOMPARE(p.journal->preference(lexor::hint_preference), std::optional<text>(u"1"));
    QVERIFY(p.hint_line());
    QVERIFY(p.window()->centralWidget()->height() > without.height());
    QCOMPARE(p.hint_line()->text(), QString());  // no game yet

    VERIFY_CALL(p.new_game());
    QVERIFY(p.app->hint_used());
    QCOMPARE(p.hint_line()->text(), QStringLiteral("Подходящих слов: 6"));
    // Truthful play until the game ends; the count after each turn.
    p.driver.on(QStringLiteral("game_result"), [](QWidget* d) {
      QCOMPARE(d->findChild<QLabel*>(QStringLiteral("lbl_hint_used"))->text(),
               QStringLiteral("Игра с подсказкой"));
      d->close();
    });
    p.driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
    const std::vector<text> questions = {u"шрифт", u"дебют", u"пчела", u"букет", u"ковер", u"бокал"};
    for (const text& q : questions) {
      p.turn(p.reply(), q);
      if (p.app->state().status != lexor::status_playing) break;
      QCOMPARE(p.hint_line()->text().section(QLatin1Char('.'), 0, 0),
               QStringLiteral("Подходящих слов: %1").arg(p.fitting_by_hand()));
    }
    QVERIFY(p.driver.done());

    // Remembered in the journal, not in lexor.ini.
    QVERIFY(lexor::read_setting(p.app->state().settings_path, u"Game", u"hint").empty());
    p.restart();
    QVERIFY(p.app->hint_on());
    QVERIFY(p.hint_item()->isChecked());
    p.hint_item()->trigger();
    QVERIFY(!p.app->hint_on());
    QVERIFY(!p.hint_line());
    QCOMPARE(p.journal->preference(lexor::hint_preference), std::optional<text>(u"0"));
  }

  // A word that contradicts an earlier answer is told on the line; with at
  // most 30 words left, a click on the line lists them.
  void a_contradicting_word_is_told_and_a_click_lists_the_words() {
    program p;
    p.hint_item()->trigger();
    VERIFY_CALL(p.new_game());
    const text secret = p.app->state().secret_word;
    // Two questions: the second shares with the first another count than
    // the first's answer did.
    text first, second;
    for (const text& a : words)
      for (const text& b : words)
        if (first.empty() && a != b && a != secret && b != secret &&
            lexor::common_letters(a, b) != lexor::common_letters(a, secret)) {
          first = a;
          second = b;
        }
    QVERIFY(!first.empty());
    p.turn(p.reply(), first);
    p.turn(p.reply(), second);
    QVERIFY2(p.hint_line()->text().contains(
                 QStringLiteral("Слово «%1» не может быть загаданным: общих букв у него "
                                "со словом «%2»")
                     .arg(QString::fromStdU16String(second), QString::fromStdU16String(first))),
             qPrintable(p.hint_line()->text()));
    QTest::mouseClick(p.hint_line(), Qt::LeftButton);
    QCOMPARE(p.driver.messages.size(), 1);
    QVERIFY(
        p.driver.messages[0].startsWith(QStringLiteral("Подходящие слова (%1):").arg(p.fitting_by_hand())));
    QVERIFY(p.driver.messages[0].contains(QString::fromStdU16String(secret)));
  }

  // The result dialog marks the game and opens its analysis; a game without
  // the hint is not marked.
  void the_result_dialog_marks_the_game_and_opens_its_analysis() {
    for (bool with_hint : {true, false}) {
      program p;
      if (with_hint) p.hint_item()->trigger();
      VERIFY_CALL(p.new_game());
      bool seen = false;
      p.driver.on(QStringLiteral("game_result"), [&](QWidget* d) {
        auto* mark = d->findChild<QLabel*>(QStringLiteral("lbl_hint_used"));
        QCOMPARE(mark->isVisibleTo(d), with_hint);
        if (with_hint) QCOMPARE(mark->text(), QStringLiteral("Игра с подсказкой"));
        d->findChild<QLineEdit*>(QStringLiteral("txt_your_word"))->setText(QStringLiteral("БОКАЛ"));
        // The analysis opens over the dialog, from inside this step.
        d->findChild<QPushButton*>(QStringLiteral("cmd_analysis"))->click();
        d->close();
      });
      p.driver.on(QStringLiteral("game_analysis"), [&](QWidget* a) {
        auto* questions = a->findChild<QTableWidget*>(QStringLiteral("tbl_questions"));
        QCOMPARE(questions->rowCount(), 1);
        QCOMPARE(questions->item(0, 1)->text(), QStringLiteral("пчела"));
        QCOMPARE(questions->item(0, 3)->text(), QStringLiteral("6"));
        auto* replies = a->findChild<QTableWidget*>(QStringLiteral("tbl_replies"));
        QCOMPARE(replies->rowCount(), 1);
        QCOMPARE(replies->item(0, 2)->text(), QStringLiteral("*"));
        QCOMPARE(replies->item(0, 3)->text(),
                 QString::number(lexor::common_letters(p.app->state().computer_last_word, player_word)));
        seen = true;
        a->findChild<QPushButton*>(QStringLiteral("cmd_close"))->click();
      });
      p.driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
      p.turn(u"", u"пчела");
      p.turn(u"*", u"");
      QVERIFY(p.driver.done());
      QVERIFY(seen);
      QCOMPARE(p.app->hint_used(), with_hint);
      // The journal marks the game as the statistics window counts it.
      const auto games = p.journal->games_of(u"Анна");
      QCOMPARE(games.size(), std::size_t{1});
      QCOMPARE(games[0].hint_used, with_hint);
    }
  }

  // The window's two tables from a recorded game.
  void the_analysis_window_shows_both_tables() {
    lexor::game_analysis analysis;
    analysis.questions.push_back({u"зверь", 1, 12, 7, 5.0, u"жираф", 40.0 / 12, true});
    analysis.questions.push_back({u"букет", 1, 7, 3, 13.0 / 7, u"жираф", 11.0 / 7, true});
    analysis.replies.push_back({u"букет", u"0", 1, 1});
    analysis.replies.push_back({u"жираф", u"1", 1, 0});
    analysis.first_wrong_reply = 1;
    analysis.own_word_struck_by = 1;
    lexor::game_analysis_window w(analysis);
    const QStringList first = {QStringLiteral("1"),     QStringLiteral("зверь"), QStringLiteral("1"),
                               QStringLiteral("12"),    QStringLiteral("7"),     QStringLiteral("5,0"),
                               QStringLiteral("жираф"), QStringLiteral("3,3")};
    for (int c = 0; c < first.size(); ++c) QCOMPARE(w.questions()->item(0, c)->text(), first[c]);
    QCOMPARE(w.questions()->item(1, 5)->text(), QStringLiteral("1,9"));
    QCOMPARE(w.replies()->item(0, 1)->text(), QStringLiteral("букет"));
    QCOMPARE(w.replies()->item(0, 2)->text(), QStringLiteral("0"));
    QCOMPARE(w.replies()->item(0, 3)->text(), QStringLiteral("1"));
    QCOMPARE(w.replies()->item(1, 4)->text(), QStringLiteral("0"));
    QVERIFY(w.verdict()->text().contains(QStringLiteral("в ходе 1 вычеркнул ваше слово")));
  }

  // The columns fill each table's width, in the window as it opens and made
  // wider, and none is narrower than its contents.
  void the_analysis_tables_fill_the_window() {
    lexor::game_analysis analysis;
    analysis.questions.push_back({u"зверь", 1, 12, 7, 5.0, u"жираф", 40.0 / 12, true});
    analysis.replies.push_back({u"букет", u"0", 1, 1});
    lexor::game_analysis_window w(analysis);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const int wider : {0, 300}) {
      w.resize(w.width() + wider, w.height());
      QCoreApplication::processEvents();
      for (QTableWidget* t : {w.questions(), w.replies()}) {
        int columns = 0;
        for (int c = 0; c < t->columnCount(); ++c) {
          columns += t->columnWidth(c);
          QVERIFY(t->columnWidth(c) >= t->horizontalHeader()->sectionSizeHint(c));
        }
        QVERIFY2(std::abs(columns - t->viewport()->width()) <= 1,
                 qPrintable(QStringLiteral("%1: columns %2, table %3")
                                .arg(t->objectName())
                                .arg(columns)
                                .arg(t->viewport()->width())));
      }
    }
  }

  // The window opens no larger than its screen's free area, in its middle:
  // where the tables' columns do not fit, a table scrolls them; where they
  // do, they show whole with no scroll bar. Run also at twice the scale on a
  // 1280×1024 screen, which holds 640×512 of the window's pixels.
  void the_analysis_window_fits_its_screen() {
    lexor::game_analysis analysis;
    for (int r = 0; r < 15; ++r) {
      analysis.questions.push_back({u"зверь", 1, 12000, 7000, 5432.1, u"жираф", 40.0 / 12, true});
      analysis.replies.push_back({u"букет", u"0", 1, 1});
    }
    lexor::game_analysis_window w(analysis);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCoreApplication::processEvents();
    const QRect free_area = w.screen()->availableGeometry();
    qInfo("screen %d×%d, window %d×%d, asks for %d×%d", free_area.width(), free_area.height(), w.width(),
          w.height(), w.sizeHint().width(), w.sizeHint().height());
    QVERIFY2(free_area.contains(w.frameGeometry()),
             qPrintable(QStringLiteral("window %1×%2 at %3,%4, screen %5×%6")
                            .arg(w.frameGeometry().width())
                            .arg(w.frameGeometry().height())
                            .arg(w.frameGeometry().x())
                            .arg(w.frameGeometry().y())
                            .arg(free_area.width())
                            .arg(free_area.height())));
    QVERIFY(std::abs(w.frameGeometry().center().x() - free_area.center().x()) <= 1);
    QVERIFY(std::abs(w.frameGeometry().center().y() - free_area.center().y()) <= 1);
    for (QTableWidget* t : {w.questions(), w.replies()}) {
      int columns = 0;
      for (int c = 0; c < t->columnCount(); ++c) {
        columns += t->columnWidth(c);
        QVERIFY(t->columnWidth(c) >= t->horizontalHeader()->sectionSizeHint(c));
      }
      const bool short_of_room = w.width() < w.sizeHint().width();
      QCOMPARE(t->horizontalScrollBar()->isVisible(), columns > t->viewport()->width());
      if (short_of_room && t == w.questions()) QVERIFY(t->horizontalScrollBar()->isVisible());
      if (!short_of_room) QVERIFY(std::abs(columns - t->viewport()->width()) <= 1);
      if (t->horizontalScrollBar()->isVisible())
        QCOMPARE(t->horizontalScrollBar()->maximum(), columns - t->viewport()->width());
    }
  }

  // «Закрыть» is the word alone, also where the style gives the buttons of
  // dialogs an icon, which a dark palette would leave barely visible.
  void the_close_button_has_no_icon() {
    struct buttons_with_icons : QProxyStyle {
      using QProxyStyle::QProxyStyle;
      int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                    QStyleHintReturn* answer) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
      }
    };
    const QString style = QApplication::style()->name();
    QApplication::setStyle(new buttons_with_icons(QStyleFactory::create(QStringLiteral("Fusion"))));
    {
      QDialogButtonBox plain(QDialogButtonBox::Close);
      QVERIFY(!plain.button(QDialogButtonBox::Close)->icon().isNull());  // the style does give one
      lexor::game_analysis_window w(lexor::game_analysis{});
      auto* close = w.findChild<QPushButton*>(QStringLiteral("cmd_close"));
      QCOMPARE(close->text(), QStringLiteral("Закрыть"));
      QVERIFY(close->icon().isNull());
    }
    QApplication::setStyle(style);
  }

  // A game of the journal as the statistics window lists it: the computer
  // started, each turn's reply answers its word before.
  void a_journal_game_reads_as_played() {
    const lexor::journal_game game = computer_started_game();
    std::vector<lexor::journal_turn> turns(3);
    turns[0] = {1, u"2", u"шрифт", u"дебют", 0, 4};
    turns[1] = {2, u"1", u"ковер", u"бокал", 1, 2};
    turns[2] = {3, u"5", u"", u"", std::nullopt, 0};  // the full match that ended it
    const lexor::played_game played = lexor::played_game_of(game, turns);
    QCOMPARE(played.player_questions, (std::vector<text>{u"шрифт", u"ковер"}));
    QCOMPARE(played.computer_questions.size(), std::size_t{3});
    QCOMPARE(played.computer_questions[0].word, text(u"букет"));
    QCOMPARE(played.computer_questions[0].reply, text(u"2"));
    QCOMPARE(played.computer_questions[0].candidates_after, std::optional<std::int32_t>(4));
    QCOMPARE(played.computer_questions[2].word, text(u"бокал"));
    QCOMPARE(played.computer_questions[2].reply, text(u"5"));
    QVERIFY(!played.computer_questions[2].candidates_after.has_value());
    const auto analysis = lexor::analyse_game(words, *lexor::letter_masks_of(words), played);
    QCOMPARE(analysis->replies[0].right_reply, std::optional<std::int16_t>(2));  // бокал and букет share б, к
    QVERIFY(!analysis->first_wrong_reply.has_value());
  }

  // The computer's candidates after the reply of the turn that ended the
  // game: known when the computer struck by it and answered the player's
  // word, as the result dialog shows them.
  void a_journal_games_last_strike_is_read() {
    const lexor::journal_game game = computer_started_game();
    std::vector<lexor::journal_turn> turns(2);
    turns[0] = {1, u"2", u"шрифт", u"дебют", 0, 4};
    turns[1] = {2, u"1", u"пчела", u"", 5, 3};  // he named the computer's word
    const lexor::played_game played = lexor::played_game_of(game, turns);
    QCOMPARE(played.computer_questions.size(), std::size_t{2});
    QCOMPARE(played.computer_questions[1].reply, text(u"1"));
    QCOMPARE(played.computer_questions[1].candidates_after, std::optional<std::int32_t>(3));
    const auto analysis = lexor::analyse_game(words, *lexor::letter_masks_of(words), played);
    QCOMPARE(analysis->replies[1].candidates_after, std::optional<std::int32_t>(3));
  }

  // «Разбор» in a game's history of the statistics window: the analysis on
  // the game's dictionary file, or a message when the file has changed.
  void a_game_of_the_statistics_window_opens_its_analysis() {
    program p;
    lexor::journal_game game;
    game.player_starts = true;
    game.computer_word = u"пчела";
    game.dictionary_path = (p.folder.path() / "r5.txt").u16string();
    game.dictionary_digest = lexor::file_digest(p.folder.path() / "r5.txt");
    const std::vector<lexor::journal_turn> turns = {{1, u"", u"шрифт", u"дебют", 0, 6},
                                                    {2, u"1", u"ковер", u"бокал", 0, 2}};
    lexor::game_history history(game, turns);
    bool seen = false;
    p.driver.on(QStringLiteral("game_analysis"), [&](QWidget* a) {
      QCOMPARE(a->findChild<QTableWidget*>(QStringLiteral("tbl_questions"))->rowCount(), 2);
      QCOMPARE(a->findChild<QTableWidget*>(QStringLiteral("tbl_replies"))->rowCount(), 2);
      seen = true;
      a->close();
    });
    history.findChild<QPushButton*>(QStringLiteral("cmd_analysis"))->click();
    QVERIFY(p.driver.done());
    QVERIFY(seen);
    game.dictionary_digest = u"0";
    lexor::game_history changed(game, turns);
    changed.findChild<QPushButton*>(QStringLiteral("cmd_analysis"))->click();
    QCOMPARE(p.driver.messages.size(), 1);
    QVERIFY(p.driver.messages[0].contains(QStringLiteral("изменился")));
  }

  // At 32,767 words the work shows its progress and can be cancelled.
  void a_long_analysis_shows_progress_and_can_be_cancelled() {
    std::vector<text> largest = lexor::bench::largest_word_list(99);
    // Another dictionary's first question remembered, so this one's is worked out.
    const auto few = *lexor::letter_masks_of(words);
    QVERIFY(lexor::first_question(few).has_value());
    lexor::played_game game;
    game.computer_word = largest[5];
    game.player_questions = {largest[100]};
    modal_driver driver;
    bool shown = false;
    driver.on(QStringLiteral("analysis_progress"), [&](QWidget* d) {
      shown = true;
      QTest::qWait(50);
      d->findChild<QPushButton*>()->click();
    });
    QElapsedTimer clock;
    clock.start();
    const auto result = lexor::work_out_analysis(nullptr, largest, game, std::chrono::milliseconds(300));
    QVERIFY(driver.done());
    QVERIFY(shown);
    QVERIFY(!result.has_value());
    QVERIFY(clock.elapsed() >= 300);
  }

  // Level 6 «мастер» in the level list: stored as 6, shown again by its name.
  void the_master_level_is_in_the_list_and_stored_as_6() {
    program p;

    p.driver.on(QStringLiteral("start_game"), [](QWidget* d) {
      auto* level = d->findChild<QComboBox*>(QStringLiteral("cmb_lastlevel"));
      QCOMPARE(level->itemText(level->count() - 1), QStringLiteral("6 — мастер"));
      level->setCurrentIndex(level->count() - 1);
      d->findChild<QComboBox*>(QStringLiteral("cmb_players"))->setEditText(QStringLiteral("Анна"));
      d->findChild<QPushButton*>(QStringLiteral("cmd_start"))->click();
    });
    p.app->new_game();
    QVERIFY(p.driver.done());
    QCOMPARE(p.app->state().level, lexor::master_level);
    QCOMPARE(lexor::read_setting(p.app->state().settings_path, u"Game", u"lastlevel"), text(u"6"));
    p.driver.on(QStringLiteral("start_game"), [](QWidget* d) {
      QCOMPARE(d->findChild<QComboBox*>(QStringLiteral("cmb_lastlevel"))->currentText(),
               QStringLiteral("6 — мастер"));
      d->close();
    });
    p.app->new_game();
    QVERIFY(p.driver.done());
    // The game plays to its end against a truthful player.
    for (int turn = 0; turn < 8 && p.app->state().status == lexor::status_playing; ++turn) {
      if (turn > 0 && lexor::common_letters(p.app->state().computer_last_word, player_word) == 5)
        p.driver.on(QStringLiteral("game_result"), [](QWidget* d) { d->close(); });
      if (turn > 0 && lexor::common_letters(p.app->state().computer_last_word, player_word) == 5)
        p.driver.on(QStringLiteral("start_game"), [](QWidget* d) { d->close(); });
      p.turn(p.reply(), words[static_cast<std::size_t>(turn) % words.size()]);
    }
    QVERIFY(p.driver.done());
    QVERIFY(p.app->state().outcome != lexor::outcome_none);
  }
};

QTEST_MAIN(hint_and_analysis_test)
#include "hint_and_analysis_test.moc"
