#include "journal/statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/utf8.h"

namespace lexor {
namespace {

// A fixture journal from a line of letters, one game each, oldest first:
//   W won by naming the word, N won as the computer found no word,
//   D drawn, L lost, G given up, X dropped, O open,
//   H won with the hint, h lost with the hint.
// The games come back newest first, as the journal's query gives them.
std::vector<journal_game> games_of(std::string_view played) {
  std::vector<journal_game> games;
  std::int64_t id = 0;
  for (const char c : played) {
    journal_game game;
    game.id = ++id;
    game.started_at = 1'700'000'000 + 600 * id;
    game.level = 3;
    game.dictionary_path = u"/games/r5.txt";
    game.player_questions = 6;
    game.state = journal_state::ended;
    switch (c) {
      case 'W': game.outcome = journal_outcome::player_guessed; break;
      case 'N': game.outcome = journal_outcome::word_not_found; break;
      case 'D': game.outcome = journal_outcome::draw; break;
      case 'L': game.outcome = journal_outcome::computer_guessed; break;
      case 'G': game.outcome = journal_outcome::player_gave_up; break;
      case 'X': game.state = journal_state::dropped; break;
      case 'O': game.state = journal_state::open; break;
      case 'H':
        game.outcome = journal_outcome::player_guessed;
        game.hint_used = true;
        break;
      case 'h':
        game.outcome = journal_outcome::computer_guessed;
        game.hint_used = true;
        break;
      default: ADD_FAILURE() << "no game of the letter " << c;
    }
    games.insert(games.begin(), game);
  }
  return games;
}

struct streak_case {
  std::string played;  // oldest first
  std::int32_t current, best;
};
void PrintTo(const streak_case& c, std::ostream* out) { *out << '"' << c.played << '"'; }

class streaks : public ::testing::TestWithParam<streak_case> {};

TEST_P(streaks, count_wins_one_after_another) {
  const streak_case& c = GetParam();
  const player_statistics figures = statistics_of(games_of(c.played));
  EXPECT_EQ(figures.current_streak, c.current);
  EXPECT_EQ(figures.best_streak, c.best);
}

INSTANTIATE_TEST_SUITE_P(
    fixture_journals, streaks,
    ::testing::Values(streak_case{"", 0, 0}, streak_case{"WWW", 3, 3}, streak_case{"WWLW", 1, 2},
                      // A draw, a loss or a game given up ends a streak.
                      streak_case{"WWD", 0, 2}, streak_case{"WGWW", 2, 2}, streak_case{"WWWLWW", 2, 3},
                      // A win because the computer found no word is a win.
                      streak_case{"WNW", 3, 3},
                      // Dropped, open and assisted games pass over it.
                      streak_case{"WXWOW", 3, 3}, streak_case{"WWWX", 3, 3}, streak_case{"WHhW", 2, 2},
                      streak_case{"LXO", 0, 0}, streak_case{"WLWWWDWW", 2, 3}));

TEST(statistics, count_each_result_and_the_assisted_games_apart) {
  const player_statistics figures = statistics_of(games_of("WWNDLLGXOOHhh"));
  const result_counts& c = figures.counts;
  EXPECT_EQ(c.games, 7);
  EXPECT_EQ(c.wins, 3);
  EXPECT_EQ(c.draws, 1);
  EXPECT_EQ(c.losses, 2);
  EXPECT_EQ(c.given_up, 1);
  EXPECT_EQ(c.dropped, 1);
  EXPECT_EQ(c.open, 2);
  EXPECT_EQ(c.win_percent(), 43);  // 3 of 7: a draw is not a win here
  const result_counts& h = figures.with_hint;
  EXPECT_EQ(h.games, 3);
  EXPECT_EQ(h.wins, 1);
  EXPECT_EQ(h.losses, 2);
  EXPECT_EQ(h.win_percent(), 33);
  EXPECT_EQ(statistics_of({}).counts.win_percent(), std::nullopt);
}

TEST(statistics, percentages_round_half_to_even) {
  struct percent_case {
    std::int64_t part, whole;
    std::optional<std::int16_t> percent;
  };
  for (const auto& c :
       {percent_case{1, 8, 12}, percent_case{3, 8, 38}, percent_case{1, 3, 33}, percent_case{2, 3, 67},
        percent_case{0, 5, 0}, percent_case{5, 5, 100}, percent_case{0, 0, std::nullopt},
        percent_case{1, 200, 0}, percent_case{3, 200, 2}, percent_case{99'999, 100'000, 100}})
    EXPECT_EQ(percent_of(c.part, c.whole), c.percent) << c.part << " of " << c.whole;
}

TEST(statistics, questions_needed_to_name_the_word_in_games_won_or_drawn) {
  std::vector<journal_game> games = games_of("WWDWNLGXHW");
  // Oldest first: W 3, W 5, D 5, W 1, N, L, G, X, H (hint) 2, W 40.
  const std::vector<std::int16_t> questions = {3, 5, 5, 1, 9, 9, 9, 9, 2, 40};
  for (std::size_t i = 0; i < questions.size(); ++i)
    games[games.size() - 1 - i].player_questions = questions[i];
  const player_statistics figures = statistics_of(games);
  std::vector<std::int32_t> expected(question_bins, 0);
  expected[0] = 1;                  // one question
  expected[2] = 1;                  // three
  expected[4] = 2;                  // five, the win and the draw
  expected[question_bins - 1] = 1;  // forty, in the last bar
  EXPECT_EQ(figures.questions, expected);
  EXPECT_EQ(figures.counts.named, 5);
  EXPECT_EQ(figures.counts.mean_questions(), (3.0 + 5 + 5 + 1 + 40) / 5);

  // The bars end at the most questions needed.
  const player_statistics few = statistics_of(games_of("WLW"));
  EXPECT_EQ(few.questions, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 2}));
  EXPECT_TRUE(statistics_of(games_of("LNGX")).questions.empty());
  EXPECT_EQ(statistics_of(games_of("LNGX")).counts.mean_questions(), std::nullopt);
}

TEST(statistics, the_rating_after_each_ended_game_oldest_first) {
  std::vector<journal_game> games = games_of("WLXHWO");
  // Oldest first; the dropped and open games have none, nor has the fifth.
  const std::vector<std::optional<std::int16_t>> ratings = {100, 50,           std::nullopt,
                                                            67,  std::nullopt, std::nullopt};
  for (std::size_t i = 0; i < ratings.size(); ++i) games[games.size() - 1 - i].rating_after = ratings[i];
  const player_statistics figures = statistics_of(games);
  ASSERT_EQ(figures.ratings.size(), 3u);
  EXPECT_EQ(figures.ratings[0].rating, 100);
  EXPECT_EQ(figures.ratings[1].rating, 50);
  // The assisted game counts in the settings file, so its rating stands here.
  EXPECT_EQ(figures.ratings[2].rating, 67);
  EXPECT_EQ(figures.ratings[2].game_id, 4);
  EXPECT_LT(figures.ratings[0].started_at, figures.ratings[1].started_at);
}

TEST(statistics, the_table_by_level_and_dictionary) {
  std::vector<journal_game> games = games_of("WWLDWGXH");
  // Oldest first: level and dictionary of each game.
  const std::vector<std::pair<std::int16_t, text>> where = {
      {5, u"/d/r5.txt"}, {2, u"/d/r6.txt"}, {5, u"/d/r5.txt"}, {2, u"/d/r6.txt"},
      {2, u"/d/r4.txt"}, {5, u"/d/r5.txt"}, {1, u"/d/r5.txt"}, {1, u"/d/r5.txt"}};
  for (std::size_t i = 0; i < where.size(); ++i) {
    journal_game& game = games[games.size() - 1 - i];
    game.level = where[i].first;
    game.dictionary_path = where[i].second;
    game.player_questions = static_cast<std::int16_t>(i + 4);
  }
  const auto& rows = statistics_of(games).by_level;
  ASSERT_EQ(rows.size(), 4u);  // the assisted game at level 1 makes no row of its own
  EXPECT_EQ(rows[0].level, 1);
  EXPECT_EQ(rows[0].counts.games, 0);
  EXPECT_EQ(rows[0].counts.dropped, 1);
  EXPECT_EQ(rows[1].level, 2);
  EXPECT_EQ(rows[1].dictionary_path, u"/d/r4.txt");
  EXPECT_EQ(rows[1].counts.games, 1);
  EXPECT_EQ(rows[2].dictionary_path, u"/d/r6.txt");
  EXPECT_EQ(rows[2].counts.games, 2);
  EXPECT_EQ(rows[2].counts.wins, 1);
  EXPECT_EQ(rows[2].counts.draws, 1);
  EXPECT_EQ(rows[2].counts.win_percent(), 50);
  EXPECT_EQ(rows[2].counts.mean_questions(), (5.0 + 7) / 2);
  EXPECT_EQ(rows[3].level, 5);
  EXPECT_EQ(rows[3].counts.games, 3);
  EXPECT_EQ(rows[3].counts.wins, 1);
  EXPECT_EQ(rows[3].counts.losses, 1);
  EXPECT_EQ(rows[3].counts.given_up, 1);
  EXPECT_EQ(rows[3].counts.win_percent(), 33);
  EXPECT_EQ(rows[3].counts.mean_questions(), 4.0);
}

TEST(statistics, times_in_utc) {
  EXPECT_EQ(utc_text(0), "1970-01-01 00:00:00");
  EXPECT_EQ(utc_text(951'782'400), "2000-02-29 00:00:00");
  EXPECT_EQ(utc_text(1'798'982'999), "2027-01-03 13:29:59");
  EXPECT_EQ(utc_text(-1), "1969-12-31 23:59:59");
  EXPECT_EQ(utc_text(4'102'444'800), "2100-01-01 00:00:00");
}

TEST(games_csv, a_header_row_and_one_row_a_game) {
  journal_game game;
  game.started_at = 1'798'982'999;
  game.ended_at = 1'798'983'099;
  game.player_name = u"Иван";
  game.player_section = u"3";
  game.level = 4;
  game.dictionary_path = u"/usr/share/lexor/r5.txt";
  game.word_length = 5;
  game.word_count = 3000;
  game.player_starts = true;
  game.computer_word = u"дебют";
  game.state = journal_state::ended;
  game.outcome = journal_outcome::draw;
  game.player_questions = 7;
  game.computer_questions = 7;
  game.player_word = u"ковер";
  game.rating_after = 57;
  journal_game open;
  open.started_at = 1'798'983'200;
  open.player_name = u"Иван";
  EXPECT_EQ(games_csv({game, open}),
            "Начало (UTC),Конец (UTC),Игрок,Номер игрока,Уровень,Словарь,Длина слова,Слов в словаре,"
            "Начинает,Слово компьютера,Итог,Вопросов игрока,Вопросов компьютера,Слово игрока,"
            "Рейтинг после игры,С подсказкой\r\n"
            "2027-01-03 13:29:59,2027-01-03 13:31:39,\"Иван\",\"3\",4,\"/usr/share/lexor/r5.txt\",5,3000,"
            "игрок,\"дебют\",ничья,7,7,\"ковер\",57,нет\r\n"
            "2027-01-03 13:33:20,,\"Иван\",\"\",0,\"\",0,0,компьютер,\"\",не окончена,0,0,,,нет\r\n");
}

TEST(games_csv, a_name_stays_one_field_and_never_a_formula) {
  struct name_case {
    text name;
    std::string field;
  };
  for (const auto& c : {
           name_case{u"Петров, Иван", "\"Петров, Иван\""},
           name_case{u"Иван \"Грозный\"", "\"Иван \"\"Грозный\"\"\""},
           name_case{u"две\nстроки", "\"две\nстроки\""},
           name_case{u"=1+2", "\"'=1+2\""},
           name_case{u"+7", "\"'+7\""},
           name_case{u"-Вася", "\"'-Вася\""},
           name_case{u"@SUM(A1)", "\"'@SUM(A1)\""},
           name_case{u"\tтаб", "\"'\tтаб\""},
           name_case{u"\"=HYPERLINK()", "\"\"\"=HYPERLINK()\""},  // a quote first: no formula
           name_case{u"Вася=1", "\"Вася=1\""},
       }) {
    journal_game game;
    game.player_name = c.name;
    const std::string csv = games_csv({game});
    const std::string row = csv.substr(csv.find("\r\n") + 2);
    const std::string expected = "1970-01-01 00:00:00,," + c.field + ",";
    EXPECT_EQ(row.substr(0, expected.size()), expected) << encode_utf8(c.name);
  }
}

}  // namespace
}  // namespace lexor
