/*
 * Tests the statistics window on three kinds of data: a journal made by hand, a real one that
 * journal_run plays into, and none. The window joins two sources: the players' stored figures come
 * from lexor.ini, and the games come through the callbacks of statistics_source, which
 * fixture_journal fills from its own map. From the games it builds figures, charts, a table by
 * level and a list whose rows open a game's history. History windows and messages are modal, so a
 * modal_driver is created before the call that brings them up. The last two tests leave the window
 * aside and draw the chart widget straight into an image.
 */
#include <unistd.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include "journal/statistics.h"
#include "records/file_safety.h"
#include "tests/journal/journal_games.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/modal_driver.h"
#include "text/code_page.h"
#include "text/utf8.h"
#include "ui/chart.h"
#include "ui/game_statistics.h"
#include "ui/qt_strings.h"

using lexor::testing::temp_folder;

namespace {

// Ольга has played no game the journal holds; Пётр's name is stored with
// other letter case than "lastuser"; Гость is in the journal alone.
void store_players(const temp_folder& folder) {
  // The section number matters as well as the name: Пётр is User2, and the journal below keeps his
  // games under the section "2".
  lexor::testing::write_bytes(
      folder / "lexor.ini",
      *lexor::encode_cp1251(u"[Game]\r\nUserNumber=3\r\nlastuser=пётр\r\n"
                            u"[User1]\r\nUserName=Ольга\r\nUserRating=9\r\nUserGames=11\r\nUserWins=1\r\n"
                            u"[User2]\r\nUserName=Пётр\r\nUserRating=67\r\nUserGames=3\r\nUserWins=2\r\n"
                            u"[User3]\r\nUserName=Иван\r\nUserRating=0\r\nUserGames=0\r\nUserWins=0\r\n"));
}

lexor::text ini_path(const temp_folder& folder) { return (folder / "lexor.ini").u16string(); }

// Makes one ended game of Пётр's at level 3; the tests then change the fields they need. The
// rating is always filled in, so a game that was dropped has to reset it afterwards.
lexor::journal_game game(std::int64_t id, lexor::journal_outcome outcome, std::int16_t questions,
                         std::int16_t rating) {
  lexor::journal_game g;
  g.id = id;
  // The id sets the time: game 3 starts at 1'798'010'800, an hour after game 2, and each lasts 300
  // seconds. A larger id is therefore a newer game.
  g.started_at = 1'798'000'000 + id * 3600;
  g.ended_at = g.started_at + 300;
  g.player_name = u"Пётр";
  g.player_section = u"2";
  g.level = 3;
  g.dictionary_path = u"/usr/share/lexor/r5.txt";
  g.word_length = 5;
  g.computer_word = u"дебют";
  g.state = lexor::journal_state::ended;
  g.outcome = outcome;
  g.player_questions = questions;
  g.rating_after = rating;
  g.player_starts = true;
  return g;
}

// Пётр's three games, newest first: won in 4, lost, won in 6; then a
// dropped one at level 5.
struct fixture_journal {
  // Keyed by the player's section, or by his name when he has none. Each list must be newest
  // first, as it is handed on in the order it stands here.
  std::map<lexor::text, std::vector<lexor::journal_game>> games;
  // The names in the order they were read, so that a test can see whose games the window asked
  // for.
  std::vector<lexor::text> asked;

  fixture_journal() {
    using lexor::journal_outcome;
    lexor::journal_game dropped = game(4, journal_outcome::none, 2, 0);
    dropped.state = lexor::journal_state::dropped;
    // Without a rating the dropped game adds no point to the chart of ratings.
    dropped.rating_after.reset();
    dropped.level = 5;
    games[u"2"] = {dropped, game(3, journal_outcome::player_guessed, 4, 67),
                   game(2, journal_outcome::computer_guessed, 9, 50),
                   game(1, journal_outcome::player_guessed, 6, 100)};
    lexor::journal_game guest = game(7, journal_outcome::draw, 5, 100);
    guest.player_name = u"Гость";
    // An empty section marks a player whom lexor.ini does not know, so his games are kept under
    // his name.
    guest.player_section = u"";
    games[u"Гость"] = {guest};
  }

  // The read callback holds a pointer to this fixture, so the fixture has to outlive the windows
  // built from it and must not be copied or moved in between. The map is looked up at each read,
  // so games added before the window is built are seen.
  lexor::statistics_source source() {
    lexor::statistics_source s;
    s.players = [] { return std::vector<lexor::statistics_player>{{u"Пётр", u"2"}, {u"Гость", u""}}; };
    s.read = [this](const lexor::statistics_player& p) {
      asked.push_back(p.name);
      // The same choice of key as in the constructor. A player who is not found reads as an empty
      // list and not as an error.
      const auto found = games.find(p.section.empty() ? p.name : p.section);
      return lexor::read_rows(found == games.end() ? std::vector<lexor::journal_game>{} : found->second,
                              lexor::game_statistics::listed_games);
    };
    s.turns = [](std::int64_t id) {
      std::vector<lexor::journal_turn> turns;
      // Only game 3 has turns. It is the second in Пётр's list, which is why the tests open row 1.
      if (id != 3) return turns;
      lexor::journal_turn first;
      first.round = 1;
      first.player_word = u"букет";
      first.computer_answer = 1;
      first.computer_word = u"сироп";
      lexor::journal_turn second;
      second.round = 2;
      // The reply answers the computer's word of the round before: this 2 belongs to "сироп" of
      // round 1, and "ковер" stays without an answer.
      second.player_reply = u"2";
      second.player_word = u"дебют";
      second.computer_answer = 5;
      second.computer_word = u"ковер";
      return std::vector<lexor::journal_turn>{first, second};
    };
    return s;
  }
};

// Matches by type and object name together; null comes back if either differs.
template <typename T>
T* child(QWidget* window, const char* name) {
  return window->findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

class game_statistics_test : public QObject {
  Q_OBJECT
 private slots:
  void opens_on_the_last_player_with_his_figures() {
    temp_folder folder;
    store_players(folder);
    fixture_journal journal;
    lexor::game_statistics window(ini_path(folder), journal.source());
    QCOMPARE(window.objectName(), QStringLiteral("game_statistics"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Статистика"));
    auto* players = child<QComboBox>(&window, "cmb_players");
    // The settings file's players in its order, then the journal's own.
    QCOMPARE(players->count(), 4);
    QCOMPARE(players->itemText(0), QStringLiteral("Ольга"));
    QCOMPARE(players->itemText(3), QStringLiteral("Гость"));
    QCOMPARE(players->currentText(), QStringLiteral("Пётр"));
    // Opening reads the games of the selected player alone; the others wait until they are chosen.
    QCOMPARE(journal.asked, std::vector<lexor::text>{u"Пётр"});

    // The dropped game is left out of the 3 games and counted on its own line. Two wins of 3 give
    // 66.7, shown as 67%. The loss lies between the two wins, so both the current and the best
    // series are 1.
    const QString figures = child<QLabel>(&window, "lbl_figures")->text();
    for (const char* line : {"Игр: 3\n", "Побед: 2\n", "Поражений: 1\n", "Брошено: 1\n",
                             "Процент побед: 67%\n", "Серия побед: 1\n", "Лучшая серия: 1"})
      QVERIFY2(figures.contains(QString::fromUtf8(line)), line);
    QVERIFY(
        child<QLabel>(&window, "lbl_stored")->text().contains(QStringLiteral("рейтинг 67, игр 3, побед 2")));

    // The charts, and their values as text.
    auto* questions = child<lexor::chart>(&window, "grp_questions_chart");
    // Value i stands for i + 1 questions: the wins in 4 and in 6 fill places 3 and 5. The lost
    // game's 9 questions do not appear.
    QCOMPARE(questions->series().values, (std::vector<double>{0, 0, 0, 1, 0, 1}));
    QCOMPARE(child<QLabel>(&window, "lbl_questions")->text(), questions->summary());
    // The summary also has to bend the Russian nouns to their numbers: 4 вопроса but 5 вопросов, 1
    // игра but 0 игр.
    QVERIFY(questions->summary().contains(
        QStringLiteral("4 вопроса: 1 игра; 5 вопросов: 0 игр; 6 вопросов: 1 игра")));
    auto* ratings = child<lexor::chart>(&window, "grp_ratings_chart");
    // Oldest first, the reverse of the list of games, so the last point is the rating he holds
    // now.
    QCOMPARE(ratings->series().values, (std::vector<double>{100, 50, 67}));
    QVERIFY(ratings->summary().startsWith(QStringLiteral("3 точки, от 50 до 100, последнее 67")));

    auto* levels = child<QTableWidget>(&window, "tbl_levels");
    // Level 3 and level 5 make a row each; a level gets its row even if its only game was dropped.
    QCOMPARE(levels->rowCount(), 2);
    QCOMPARE(levels->item(0, 0)->text(), QStringLiteral("3"));
    QCOMPARE(levels->item(0, 1)->text(), QStringLiteral("r5.txt"));
    QCOMPARE(levels->item(0, 2)->text(), QStringLiteral("3"));
    QCOMPARE(levels->item(0, 4)->text(), QStringLiteral("67%"));
    // The mean over won games alone: (4 + 6) / 2 = 5.0. With the lost game's 9 it would be 6.3.
    QCOMPARE(levels->item(0, 5)->text(), QStringLiteral("5.0"));
    QCOMPARE(levels->item(1, 2)->text(), QStringLiteral("0"));  // the dropped game's level
    // With no finished game there is nothing to divide by, so a dash stands in place of a
    // percentage.
    QCOMPARE(levels->item(1, 4)->text(), QStringLiteral("—"));

    auto* games = child<QTreeWidget>(&window, "lst_games");
    // The list shows the dropped game too, hence 4 lines beside the 3 games of the figures.
    QCOMPARE(games->topLevelItemCount(), 4);
    QCOMPARE(games->topLevelItem(0)->text(3), QStringLiteral("брошена"));
    QCOMPARE(games->topLevelItem(1)->text(3), QStringLiteral("победа"));
    QCOMPARE(games->topLevelItem(1)->text(4), QStringLiteral("4"));
    QCOMPARE(games->topLevelItem(1)->text(5), QStringLiteral("дебют"));
  }

  // A game with the hint, dropped or played out, is in the hint line alone.
  void games_with_the_hint_are_counted_apart() {
    temp_folder folder;
    store_players(folder);
    fixture_journal journal;
    lexor::journal_game dropped = game(5, lexor::journal_outcome::none, 1, 0);
    dropped.state = lexor::journal_state::dropped;
    dropped.rating_after.reset();
    dropped.hint_used = true;
    lexor::journal_game won = game(6, lexor::journal_outcome::player_guessed, 3, 80);
    won.hint_used = true;
    auto& his = journal.games[u"2"];
    // Put in front to keep the list newest first: 6, 5, then the fixture's 4 to 1.
    his.insert(his.begin(), {won, dropped});
    lexor::game_statistics window(ini_path(folder), journal.source());
    const QString figures = child<QLabel>(&window, "lbl_figures")->text();
    // The same numbers as without the two added games; the dropped one with the hint must not
    // raise this 1 to 2.
    for (const char* line : {"Игр: 3\n", "Побед: 2\n", "Брошено: 1\n"})
      QVERIFY2(figures.contains(QString::fromUtf8(line)), qPrintable(figures));
    // The dropped game is named but stays out of the percentage: 1 win of 1 finished game is 100%.
    QCOMPARE(child<QLabel>(&window, "lbl_hint")->text(),
             QStringLiteral("С подсказкой (не входят в цифры выше): 1 игра, побед 1, ничьих 0, поражений 0, "
                            "сдался 0, брошено 1, процент побед 100%"));
  }

  void a_player_without_games_in_the_journal_shows_the_settings_file() {
    temp_folder folder;
    store_players(folder);
    fixture_journal journal;
    lexor::game_statistics window(ini_path(folder), journal.source());
    child<QComboBox>(&window, "cmb_players")->setCurrentIndex(0);
    // Choosing another name reads that player afresh. The journal's figures fall to 0 while the
    // stored line keeps what lexor.ini says, as the two are never mixed.
    QVERIFY(child<QLabel>(&window, "lbl_figures")->text().startsWith(QStringLiteral("Игр: 0\n")));
    QVERIFY(
        child<QLabel>(&window, "lbl_stored")->text().contains(QStringLiteral("рейтинг 9, игр 11, побед 1")));
    QCOMPARE(child<QLabel>(&window, "lbl_questions")->text(), QStringLiteral("нет данных"));
    QCOMPARE(child<QTreeWidget>(&window, "lst_games")->topLevelItemCount(), 0);
    // The journal's own player has no figures in the settings file.
    child<QComboBox>(&window, "cmb_players")->setCurrentIndex(3);
    // Гость is found by his name, having no section, and his one game is a draw.
    QVERIFY(child<QLabel>(&window, "lbl_figures")->text().contains(QStringLiteral("Ничьих: 1\n")));
    QCOMPARE(child<QLabel>(&window, "lbl_stored")->text(), QStringLiteral("В файле настроек игрока нет"));
    // Without a journal the window still opens.
    lexor::game_statistics bare(ini_path(folder), {});
    QVERIFY(child<QLabel>(&bare, "lbl_stored")->text().contains(QStringLiteral("рейтинг 67")));
  }

  void saves_the_players_games_as_csv() {
    temp_folder folder;
    store_players(folder);
    fixture_journal journal;
    lexor::game_statistics window(ini_path(folder), journal.source());
    const QString path = QString::fromStdString((folder / "игры.csv").string());
    QVERIFY(window.save_csv(path));
    // Compared byte by byte with games_csv for the same list, so this checks that the player's
    // whole list, the dropped game included, reaches the file. The CSV format itself is not tested
    // here.
    QCOMPARE(lexor::testing::read_bytes(folder / "игры.csv"), lexor::games_csv(journal.games[u"2"]));

    // A folder that is not there: the reason is told and nothing is written.
    lexor::testing::modal_driver driver;
    QVERIFY(!window.save_csv(QString::fromStdString((folder / "нет" / "игры.csv").string())));
    QVERIFY(driver.done());
    QCOMPARE(driver.messages.size(), 1);
    QVERIFY(driver.messages[0].startsWith(QStringLiteral("Не удалось записать файл")));
  }

  // The window and a game's history open within their screen's free area,
  // in its middle. Run also at twice the scale on a 1280×1024 screen.
  void the_windows_fit_their_screen() {
    temp_folder folder;
    store_players(folder);
    fixture_journal journal;
    lexor::game_statistics window(ini_path(folder), journal.source());
    // Measures the frame with its borders and title bar. The middle is checked across the width
    // only, with one pixel left for rounding.
    const auto fits = [](QWidget* w) {
      const QRect free_area = w->screen()->availableGeometry();
      qInfo("%s: screen %d×%d, window %d×%d", qPrintable(w->objectName()), free_area.width(),
            free_area.height(), w->frameGeometry().width(), w->frameGeometry().height());
      QVERIFY(free_area.contains(w->frameGeometry()));
      QVERIFY(std::abs(w->frameGeometry().center().x() - free_area.center().x()) <= 1);
    };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    fits(&window);
    lexor::testing::modal_driver driver;
    // open_game returns only when the history window has closed, so the handler must end with
    // Escape.
    driver.on(QStringLiteral("game_history"), [&](QWidget* history) {
      fits(history);
      QTest::keyClick(history, Qt::Key_Escape);
    });
    window.open_game(1);
    QVERIFY(driver.done());
  }

  void a_game_opens_with_its_whole_history() {
    temp_folder folder;
    store_players(folder);
    fixture_journal journal;
    lexor::game_statistics window(ini_path(folder), journal.source());
    lexor::testing::modal_driver driver;
    QString computer, player, heading;
    // The texts are copied while the window is open; after Escape its widgets are no longer to be
    // touched.
    driver.on(QStringLiteral("game_history"), [&](QWidget* history) {
      computer = child<QPlainTextEdit>(history, "txt_comp_words")->toPlainText();
      player = child<QPlainTextEdit>(history, "txt_player_words")->toPlainText();
      heading = child<QLabel>(history, "gamer_name")->text();
      QTest::keyClick(history, Qt::Key_Escape);
    });
    window.open_game(1);
    QVERIFY(driver.done());
    // Newest round first, as the main window shows it.
    QCOMPARE(computer, QStringLiteral("ковер  \nсироп 2\n"));
    QCOMPARE(player, QStringLiteral("дебют 5\nбукет 1\n"));
    QCOMPARE(heading, QStringLiteral("Пётр"));
  }

  void games_played_into_the_journal_show_as_they_were_played() {
    temp_folder folder;
    lexor::testing::journal_run run(folder.path(), LEXOR_DATA_DIR "/r5.txt", 77);
    // Three games: one given up at once, two played to their end by a
    // player who replies truly.
    std::vector<lexor::game_outcome> outcomes;
    for (int game = 0; game < 3; ++game) {
      QCOMPARE(run.start(u"Анна", 3, game % 2 == 0), lexor::start_result::started);
      lexor::testing::true_player player(run.state(), 100 + static_cast<std::uint64_t>(game));
      // A game is over when the view has one result more than before it. The limit of 200 turns
      // keeps a game that never ends from hanging the test, and the comparison after the loop then
      // reports it.
      const std::size_t results = run.view().results.size();
      for (int turn = 0; turn < 200 && run.view().results.size() == results; ++turn) {
        lexor::testing::typed next = player.next(run.state());
        // Replaces the true reply, so game 0 ends as given up.
        if (game == 0) next.reply = u"*";
        run.turn(next);
      }
      QCOMPARE(run.view().results.size(), results + 1);
      // Taken before the next start, because the state holds the outcome of the current game only.
      outcomes.push_back(run.state().outcome);
    }
    // Copied after the third game, so these are the boxes of the newest one; they are compared
    // with its history at the end.
    const lexor::text computer_box = run.view().computer_words;
    const lexor::text player_box = run.view().player_words;

    lexor::game_statistics window(run.state().settings_path, lexor::statistics_of_journal(run.journal()));
    QCOMPARE(child<QComboBox>(&window, "cmb_players")->currentText(), QStringLiteral("Анна"));
    const lexor::result_counts& counts = window.figures().counts;
    QCOMPARE(counts.games, 3);
    // Counts how many of the games really ended in one of the given ways. How the two played games
    // end is left to the play, so the expected figures are worked out from the outcomes and not
    // written down.
    const auto played = [&](std::initializer_list<lexor::game_outcome> kinds) {
      return static_cast<std::int32_t>(std::count_if(
          outcomes.begin(), outcomes.end(),
          [&](lexor::game_outcome o) { return std::find(kinds.begin(), kinds.end(), o) != kinds.end(); }));
    };
    QCOMPARE(outcomes[0], lexor::outcome_player_gave_up);
    QCOMPARE(counts.given_up, 1);
    // A game that ends because the word was not found counts as a win for the player.
    QCOMPARE(counts.wins, played({lexor::outcome_player_guessed, lexor::outcome_word_not_found}));
    QCOMPARE(counts.draws, played({lexor::outcome_draw}));
    QCOMPARE(counts.losses, played({lexor::outcome_computer_guessed}));
    QVERIFY(child<QLabel>(&window, "lbl_stored")->text().contains(QStringLiteral("игр 3")));
    // The game given up has a rating too, so there are three points and not two.
    QCOMPARE(window.figures().ratings.size(), std::size_t{3});
    QCOMPARE(child<QTreeWidget>(&window, "lst_games")->topLevelItemCount(), 3);

    // The newest game's history, as the main window showed it at its end.
    lexor::testing::modal_driver driver;
    QString computer, player;
    driver.on(QStringLiteral("game_history"), [&](QWidget* history) {
      computer = child<QPlainTextEdit>(history, "txt_comp_words")->toPlainText();
      player = child<QPlainTextEdit>(history, "txt_player_words")->toPlainText();
      QTest::keyClick(history, Qt::Key_Escape);
    });
    // Row 0 is the newest game, the one whose boxes were kept above.
    window.open_game(0);
    QVERIFY(driver.done());
    // The game's own text ends its lines with a carriage return and a line feed, while a Qt text
    // box gives back the line feed alone.
    QCOMPARE(computer, lexor::to_qstring(computer_box).remove(QLatin1Char('\r')));
    QCOMPARE(player, lexor::to_qstring(player_box).remove(QLatin1Char('\r')));
    // Two empty texts would also be equal, so this shows that there was something to compare.
    QVERIFY(!player.isEmpty());
  }

  // Another user's link put in the journal's place after the start: the
  // window reads nothing through it, not even what the journal's own
  // connection still holds, and tells the player why, as the journal does;
  // lexor.ini's figures still show.
  void another_users_link_as_the_journal_is_not_read_and_told() {
    if (::geteuid() != 0) QSKIP("a link of another user's is made by root");
    temp_folder folder;
    lexor::testing::journal_run run(folder.path(), LEXOR_DATA_DIR "/r5.txt", 78);
    QCOMPARE(run.start(u"Анна", 3, true), lexor::start_result::started);
    run.turn({u"", u"шрифт"});
    // The asterisk as a reply gives the game up, so the journal holds one ended game before its
    // file is moved.
    run.turn({u"*", u""});
    QVERIFY(run.ended());
    const std::filesystem::path place = run.journal().file();
    // The file is moved and not deleted: the run's open connection still reaches it, and so does
    // the link. An empty list below therefore means that the window refused to read, not that
    // there was nothing to find.
    std::filesystem::rename(place, folder / "moved.sqlite");
    std::filesystem::create_symlink(folder / "moved.sqlite", place);
    // lchown changes the owner of the link itself; chown would follow it and change the journal
    // file.
    QCOMPARE(::lchown(place.c_str(), 65534, 65534), 0);

    // Created before the window, because the message comes up while the window is being built.
    lexor::testing::modal_driver driver;
    lexor::game_statistics window(run.state().settings_path, lexor::statistics_of_journal(run.journal()));
    QVERIFY(driver.done());
    QCOMPARE(driver.messages.size(), 1);
    // The message names the place where the journal should be, not the file that the link leads
    // to.
    QCOMPARE(driver.messages[0],
             QStringLiteral("Журнал игр %1 не прочитан: %2. Статистика показана только по файлу настроек.")
                 .arg(QString::fromStdString(place.string()), lexor::to_qstring(lexor::refused_link_reason)));
    QCOMPARE(child<QComboBox>(&window, "cmb_players")->currentText(), QStringLiteral("Анна"));
    QCOMPARE(window.figures().counts.games, 0);
    QCOMPARE(child<QTreeWidget>(&window, "lst_games")->topLevelItemCount(), 0);
    // The one game given up was also counted in lexor.ini, so the stored line still says 1 while
    // the journal's figures say 0.
    QVERIFY(child<QLabel>(&window, "lbl_stored")->text().contains(QStringLiteral("игр 1")));
  }

  void every_control_is_named_and_escape_closes() {
    temp_folder folder;
    store_players(folder);
    fixture_journal journal;
    lexor::testing::modal_driver driver;
    bool seen = false;
    driver.on(QStringLiteral("game_statistics"), [&](QWidget* window) {
      for (QWidget* w : window->findChildren<QWidget*>()) {
        // Only what a user can act on or read as a chart needs a name of its own; labels, frames
        // and the like are passed over.
        if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
              qobject_cast<QAbstractItemView*>(w) || qobject_cast<lexor::chart*>(w)))
          continue;
        // A table's headers are read as its column names, not as controls.
        if (qobject_cast<QHeaderView*>(w) || w->inherits("QTableCornerButton")) continue;
        // Hidden controls are passed over, but tables and lists are checked even while hidden.
        if (!w->isVisibleTo(window) && !qobject_cast<QAbstractItemView*>(w)) continue;
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        QVERIFY(face);
        // The class name is printed beside the object name, so a control that has no object name
        // can still be told.
        QVERIFY2(!face->text(QAccessible::Name).isEmpty(),
                 qPrintable(w->objectName() + w->metaObject()->className()));
      }
      auto* questions = child<lexor::chart>(window, "grp_questions_chart");
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(questions);
      // The chart paints itself, so a screen reader gets nothing from its pixels; its role, name
      // and the summary as description have to come from its accessible interface.
      QCOMPARE(face->role(), QAccessible::Chart);
      QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Вопросов до слова компьютера"));
      QCOMPARE(face->text(QAccessible::Description), questions->summary());
      seen = true;
      QTest::keyClick(window, Qt::Key_Escape);
    });
    // The source is built for this call, but the fixture behind it stays alive until the test
    // ends.
    lexor::show_statistics(nullptr, ini_path(folder), journal.source());
    QVERIFY(driver.done());
    QVERIFY(seen);
  }

  void bars_stand_in_the_palettes_highlight_at_their_height() {
    // Drawn once in the default palette and once in other colours, so a colour fixed in the
    // painting code would fail in one of the two.
    for (const bool dark : {false, true}) {
      lexor::chart bars(lexor::chart::kind::bars, QStringLiteral("столбцы"));
      QPalette palette = bars.palette();
      if (dark) {
        palette.setColor(QPalette::Base, QColor(30, 30, 30));
        palette.setColor(QPalette::Text, QColor(230, 230, 230));
        palette.setColor(QPalette::Highlight, QColor(80, 160, 255));
      }
      bars.setPalette(palette);
      lexor::chart_series series;
      // No top is set, so the scale comes from the values: 4 fills the height and 1 reaches a
      // quarter of it.
      series.values = {1, 4};
      series.label = [](std::size_t i) { return QString::number(i + 1); };
      series.spoken = [](std::size_t i) { return QString::number(i + 1); };
      bars.set_series(series);
      bars.resize(300, 200);
      QImage image(bars.size(), QImage::Format_RGB32);
      // render() paints the widget without showing it, so the pixels can be read back at once.
      bars.render(&image);
      const QColor mark = palette.color(QPalette::Highlight);
      const QColor base = palette.color(QPalette::Base);
      // Halfway up: the second bar (4 of 4) is there, the first (1 of 4) is not.
      const int y = 100;
      QCOMPARE(image.pixelColor(225, y), mark);
      QCOMPARE(image.pixelColor(75 + 20, y), base);
      // value_at turns a horizontal position into the index of a value. With two bars on 300
      // pixels, 225 falls in the right half and 100 in the left.
      QCOMPARE(bars.value_at(225), 1);
      QCOMPARE(bars.value_at(100), 0);
    }
  }

  void a_line_of_a_hundred_thousand_points_is_drawn_and_told() {
    lexor::chart line(lexor::chart::kind::line, QStringLiteral("линия"));
    lexor::chart_series series;
    // The remainder runs from 0 to 100, which gives the summary its range. The last value would be
    // 99999 % 101 = 9; the next line makes it 42, so it can be told from its neighbours.
    for (int i = 0; i < 100'000; ++i) series.values.push_back(i % 101);
    series.values.back() = 42;
    series.top = 100;
    series.label = [](std::size_t i) { return QString::number(i + 1); };
    series.spoken = [](std::size_t i) { return QStringLiteral("игра %1").arg(i + 1); };
    line.set_series(series);
    // About 250 points fall on each pixel of the width.
    line.resize(400, 200);
    QImage image(line.size(), QImage::Format_RGB32);
    line.render(&image);
    // The summary names the last ten points only: index 99990 is spoken as игра 99991, and the
    // text ends at 100000. Naming them all would be useless to a listener.
    QVERIFY(line.summary().startsWith(
        QStringLiteral("100000 точек, от 0 до 100, последнее 42. Последние: игра 99991;")));
    QVERIFY(line.summary().endsWith(QStringLiteral("игра 100000")));
    // A position outside the chart belongs to no value and gives -1, so callers must check for it
    // before using the index.
    QCOMPARE(line.value_at(-100), -1);
  }
};

// The moc output follows the class, as the class is declared in this .cpp.
QTEST_MAIN(game_statistics_test)
#include "game_statistics_test.moc"
