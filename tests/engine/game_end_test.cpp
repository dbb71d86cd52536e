#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "records/settings.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::game_fixture;
using testing::read_bytes;

// A game that has just ended: the player is entry 2 of three.
struct ended_game {
  game_fixture f;

  void end_with(game_outcome outcome) {
    f.players = {{u"Анна", 50, 2, 1}, {u"Иван", 33, 3, 1}, {u"Петр", 0, 1, 0}};
    f.state.player_section = u"2";
    f.state.player_name = u"Иван";
    f.state.player_games = 3;
    f.state.player_wins = 1;
    f.state.player_rating = 33;
    f.state.computer_games = 6;
    f.state.computer_wins = 4;
    f.state.computer_rating = 67;
    f.state.secret_word = u"пчела";
    f.state.outcome = outcome;
    f.game.finish_game();
  }

  text picture(const char16_t* name) const { return f.folder.text_path() + u"/" + name; }
};

struct game_end : ::testing::Test, ended_game {};

// Ends a game of player 1, who had `wins` of `games` before it.
void finish_as_player_1(game_fixture& g, std::int16_t wins, std::int16_t games, game_outcome outcome) {
  g.players = {{u"Иван", 0, games, wins}};
  g.state.player_section = u"1";
  g.state.player_wins = wins;
  g.state.player_games = games;
  g.state.outcome = outcome;
  g.game.finish_game();
}

TEST_F(game_end, every_outcome) {
  const struct {
    game_outcome outcome;
    text message;
    std::int16_t player_wins, computer_wins;
    std::int16_t player_rating, computer_rating;  // of 4 and 7 games
    const char16_t* picture;
  } cases[] = {
      {outcome_player_gave_up, u"игрок сдался", 1, 5, 25, 71, u"cmpwin.gif"},
      {outcome_player_guessed, u"игрок угадал слово, задуманное компьютером", 2, 4, 50, 57, u"plrwin.gif"},
      {outcome_word_not_found, u"компьютер не смог найти слово игрока в словаре", 2, 4, 50, 57,
       u"plrwin.gif"},
      {outcome_computer_guessed, u"компьютер угадал слово", 1, 5, 25, 71, u"cmpwin.gif"},
      {outcome_draw, u"ничья", 2, 5, 50, 71, u"draw.gif"},
  };
  for (const auto& c : cases) {
    ended_game g;
    g.end_with(c.outcome);
    const std::string trace = "outcome " + testing::name_of(c.outcome);
    EXPECT_EQ(
        g.f.view.shown(),
        (std::vector<std::string>{"computer words: ", "player words: ", "message: " + encode_utf8(c.message),
                                  "result: " + encode_utf8(g.picture(c.picture)) + " | пчела"}))
        << trace;
    EXPECT_EQ(g.f.state.player_games, 4) << trace;
    EXPECT_EQ(g.f.state.computer_games, 7) << trace;
    EXPECT_EQ(g.f.state.player_wins, c.player_wins) << trace;
    EXPECT_EQ(g.f.state.computer_wins, c.computer_wins) << trace;
    EXPECT_EQ(g.f.state.player_rating, c.player_rating) << trace;
    EXPECT_EQ(g.f.state.computer_rating, c.computer_rating) << trace;

    // The file and the table hold the new figures, at the player's own entry.
    const text& file = g.f.state.settings_path;
    EXPECT_EQ(read_number_setting(file, u"User2", u"UserGames"), 4) << trace;
    EXPECT_EQ(read_number_setting(file, u"User2", u"UserWins"), c.player_wins) << trace;
    EXPECT_EQ(read_number_setting(file, u"User2", u"UserRating"), g.f.state.player_rating) << trace;
    EXPECT_EQ(read_number_setting(file, u"Game", u"Computer_games"), 7) << trace;
    EXPECT_EQ(read_number_setting(file, u"Game", u"Computer_wins"), c.computer_wins) << trace;
    EXPECT_EQ(read_number_setting(file, u"Game", u"Computer_rating"), g.f.state.computer_rating) << trace;
    EXPECT_EQ(g.f.players[1].games, 4) << trace;
    EXPECT_EQ(g.f.players[1].wins, c.player_wins) << trace;
    EXPECT_EQ(g.f.players[1].rating, g.f.state.player_rating) << trace;
    EXPECT_EQ(g.f.players[0].games, 2) << trace << ": other players stay";
    EXPECT_EQ(g.f.players[2].games, 1) << trace << ": other players stay";
  }
}

TEST_F(game_end, the_last_round_shows_its_unfilled_cells) {
  f.game.open_round();
  f.state.player_words[0] = u"ковер";
  f.state.computer_words[0] = u"дебют";
  end_with(outcome_computer_guessed);
  EXPECT_EQ(f.view.computer_words, u"дебют  \r\n");
  EXPECT_EQ(f.view.player_words, u"ковер  \r\n");
}

// Rating = 100 * wins / games after the game is counted, half to even.
TEST_F(game_end, ratings) {
  const struct {
    std::int16_t wins, games;  // before the game
    game_outcome outcome;
    std::int16_t rating;
  } cases[] = {
      {0, 0, outcome_player_guessed, 100},    {0, 0, outcome_draw, 100},
      {0, 0, outcome_player_gave_up, 0},      {0, 0, outcome_computer_guessed, 0},
      {1, 2, outcome_computer_guessed, 33},   {1, 2, outcome_draw, 67},
      {1, 7, outcome_player_gave_up, 12},      // 12.5 goes to 12
      {2, 7, outcome_word_not_found, 38},      // 37.5 goes to 38
      {399, 499, outcome_player_guessed, 80},  // no overflow from 328 wins on
      {32766, 32766, outcome_draw, 100},
  };
  for (const auto& c : cases) {
    game_fixture g;
    finish_as_player_1(g, c.wins, c.games, c.outcome);
    const std::string trace = std::to_string(c.wins) + " of " + std::to_string(c.games) + ", outcome " +
                              testing::name_of(c.outcome);
    EXPECT_EQ(g.state.player_rating, c.rating) << trace;
    EXPECT_EQ(read_number_setting(g.state.settings_path, u"User1", u"userrating"), c.rating) << trace;
  }
}

// Counters stop at 32767; figures spoilt in the file still give a rating of 0 to 100.
TEST_F(game_end, counters_at_their_limit_and_spoilt_figures) {
  const struct {
    std::int16_t wins, games;
    game_outcome outcome;
    std::int16_t wins_after, games_after, rating;
  } cases[] = {
      {32767, 32767, outcome_draw, 32767, 32767, 100},
      {100, 32767, outcome_player_guessed, 101, 32767, 0},
      {32767, 32767, outcome_player_gave_up, 32767, 32767, 100},
      {0, -1, outcome_player_gave_up, 0, 0, 0},  // no division by zero
      {5, -3, outcome_player_guessed, 6, -2, 0},
      {50, 9, outcome_player_guessed, 51, 10, 100},  // more wins than games
      {-7, 9, outcome_player_gave_up, -7, 10, 0},
  };
  for (const auto& c : cases) {
    game_fixture g;
    finish_as_player_1(g, c.wins, c.games, c.outcome);
    const std::string trace = std::to_string(c.wins) + " of " + std::to_string(c.games);
    EXPECT_EQ(g.state.player_wins, c.wins_after) << trace;
    EXPECT_EQ(g.state.player_games, c.games_after) << trace;
    EXPECT_EQ(g.state.player_rating, c.rating) << trace;
    EXPECT_EQ(read_number_setting(g.state.settings_path, u"User1", u"UserGames"), c.games_after) << trace;
    EXPECT_EQ(read_number_setting(g.state.settings_path, u"User1", u"UserWins"), c.wins_after) << trace;
  }
}

TEST_F(game_end, a_section_outside_the_table_leaves_the_table_alone) {
  for (const text section : {u"0", u"4", u"", u"x", u"-1", u"99999999999"}) {
    game_fixture g;
    g.players = {{u"Анна", 50, 2, 1}, {u"Иван", 33, 3, 1}, {u"Петр", 0, 1, 0}};
    const player_table before = g.players;
    g.state.player_section = section;
    g.state.outcome = outcome_draw;
    g.game.finish_game();
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(g.players[i].games, before[i].games) << encode_utf8(section);
      EXPECT_EQ(g.players[i].wins, before[i].wins) << encode_utf8(section);
    }
    EXPECT_EQ(g.view.results.size(), 1u);
  }
}

TEST_F(game_end, a_player_without_a_section_is_not_written) {
  game_fixture g;
  g.state.player_section.clear();
  g.state.outcome = outcome_draw;
  g.game.finish_game();
  EXPECT_EQ(read_bytes(g.folder.path() / "lexor.ini"),
            "[Game]\r\ncomputer_rating=100\r\ncomputer_games=1\r\ncomputer_wins=1\r\n");
}

TEST_F(game_end, writes_in_their_order) {
  // New keys follow the last key of their section, so the file shows the order of the writes.
  end_with(outcome_player_guessed);
  EXPECT_EQ(read_bytes(f.folder.path() / "lexor.ini"),
            "[User2]\r\nuserrating=50\r\nusergames=4\r\nuserwins=2\r\n"
            "[Game]\r\ncomputer_rating=57\r\ncomputer_games=7\r\ncomputer_wins=4\r\n");
}

// ---- a settings file that cannot be written ------------------------------------

// A full disk for the time it is held, simulated by a file size limit far
// below the size of any settings file the game writes.
class full_disk {
 public:
  full_disk() {
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    struct rlimit small = old_limit_;
    small.rlim_cur = 16;
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~full_disk() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    std::signal(SIGXFSZ, old_handler_);
  }
  full_disk(const full_disk&) = delete;
  full_disk& operator=(const full_disk&) = delete;

 private:
  struct rlimit old_limit_ {};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(game_end, a_full_disk_is_told_and_the_game_goes_on_to_its_result) {
  {
    full_disk full;
    end_with(outcome_player_gave_up);
  }
  const text& file = f.state.settings_path;
  EXPECT_EQ(
      f.view.messages,
      (std::vector<text>{u"игрок сдался", u"Статистику этой игры не удалось сохранить в файле настроек " +
                                              file + u": на диске нет свободного места."}));
  EXPECT_EQ(f.view.results.size(), 1u);
  // The game is counted in memory all the same; the file stays as it was.
  EXPECT_EQ(f.state.player_games, 4);
  EXPECT_EQ(f.state.computer_wins, 5);
  EXPECT_EQ(f.players[1].games, 4);
  EXPECT_FALSE(std::filesystem::exists(f.folder.path() / "lexor.ini"));
}

// A file without any write bit is read-only for root too; this one runs as
// the user the suite runs as and again as nobody (tests/engine/CMakeLists.txt).
TEST_F(game_end, a_read_only_settings_file_is_told_as_such) {
  const auto ini = f.folder.path() / "lexor.ini";
  testing::write_bytes(ini, "[Game]\r\ncomputer_games=6\r\n");
  ::chmod(ini.c_str(), 0444);
  end_with(outcome_draw);
  ASSERT_EQ(f.view.messages.size(), 2u);
  EXPECT_EQ(f.view.messages[1], u"Статистику этой игры не удалось сохранить в файле настроек " +
                                    f.state.settings_path + u": файл доступен только для чтения.");
  EXPECT_EQ(read_bytes(ini), "[Game]\r\ncomputer_games=6\r\n");
}

// The failure is told at the first store of a game that fails (here the
// registration at Start), and not again until that game has ended.
TEST(game_store_failure, is_told_once_per_game) {
  game_fixture g;
  g.state.settings_path = g.folder.text_path() + u"/gone/lexor.ini";  // a folder that does not exist
  const auto dictionary = g.folder.path() / "r5.txt";
  testing::write_cp1251(dictionary, u"пчела\r\nковер\r\nбукет\r\n");
  const text told =
      u"Файл настроек " + g.state.settings_path +
      u" не удаётся записать: папка файла не найдена. Статистика этой игры может не сохраниться.";
  const auto start = [&](text label) {
    return g.game.begin_game({u"Иван", u"3", std::move(label), true}, [] {});
  };

  EXPECT_EQ(start(u""), start_result::no_dictionary);
  EXPECT_EQ(g.view.messages, std::vector<text>{told});
  EXPECT_EQ(start(u""), start_result::no_dictionary) << "the same game, still to start";
  ASSERT_EQ(start(dictionary.u16string()), start_result::started);
  g.turn(u"*", u"");
  EXPECT_EQ(g.view.messages, (std::vector<text>{told, u"игрок сдался"}));
  EXPECT_EQ(g.state.player_games, 1);
  EXPECT_EQ(g.view.results.size(), 1u);

  // The next game tells it again, and so does a game started anew while
  // another was under way.
  ASSERT_EQ(start(dictionary.u16string()), start_result::started);
  EXPECT_EQ(g.view.messages.size(), 3u);
  EXPECT_EQ(g.view.messages.back(), told);
  ASSERT_EQ(start(dictionary.u16string()), start_result::started);
  EXPECT_EQ(g.view.messages.size(), 4u);
  EXPECT_EQ(g.view.messages.back(), told);
}

}  // namespace
}  // namespace lexor
