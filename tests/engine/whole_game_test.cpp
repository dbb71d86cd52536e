// Whole games as the program plays them: the settings file and the
// dictionary file on disk, the parameters dialog's reads when it opens, the
// Start button, the turns, and the statistics back in the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/word_rules.h"
#include "game_fixture.h"
#include "records/game_settings.h"
#include "records/settings.h"
#include "tests/support/child_process.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::game_fixture;
using testing::in_child;
using testing::keep_draw;
using testing::read_bytes;
using testing::strike_draw;
using testing::write_cp1251;

// The program's side of a game: what the main window and the parameters
// dialog do around the engine.
struct program {
  game_fixture f;

  std::filesystem::path ini_file() const { return f.folder.path() / "lexor.ini"; }
  std::filesystem::path dictionary() const { return f.folder.path() / "r5.txt"; }

  // The parameters dialog opens (its engine reads), then Start is pressed.
  start_result new_game(text name, text level, bool player_starts) {
    const parameters_record stored = load_parameters_data(f.state.settings_path);
    f.players = stored.players.players;
    f.state.last_user = stored.players.last_user;
    f.state.computer_games = stored.computer.games;
    f.state.computer_wins = stored.computer.wins;
    f.state.computer_rating = stored.computer.rating;
    f.view.results.clear();
    f.view.messages.clear();
    return f.game.begin_game({std::move(name), std::move(level), dictionary().u16string(), player_starts},
                             [] {});
  }

  text ini(text_view section, text_view key) const {
    return read_setting(f.state.settings_path, section, key);
  }
};

TEST(whole_game, from_the_files_to_the_statistics_in_the_file) {
  program p;
  const text settings =
      u"; lexor settings\r\n"
      u"[Game]\r\n"
      u"UserNumber=2\r\n"
      u"LastUser=Анна\r\n"
      u"LastLevel=3\r\n"
      u"WhoStarts=0\r\n"
      u"Computer_games=5\r\n"
      u"Computer_wins=3\r\n"
      u"Computer_rating=60\r\n"
      u"\r\n"
      u"[User1]\r\n"
      u"UserName=Анна\r\n"
      u"UserRating=50\r\n"
      u"UserGames=2\r\n"
      u"UserWins=1\r\n"
      u"\r\n"
      u"[User2]\r\n"
      u"UserName=Иван\r\n"
      u"UserRating=33\r\n"
      u"UserGames=3\r\n"
      u"UserWins=1\r\n"
      u"\r\n"
      u"[Voc]\r\n"
      u"Vocname=/usr/share/lexor/r5.txt\r\n"
      u"[Extra]\r\n"
      u"odd line without an equals sign\r\n"
      u"key = value ;not a comment\r\n";
  write_cp1251(p.ini_file(), settings);
  write_cp1251(p.dictionary(), u"пчела\r\nковер\r\n\r\nБукет\r\n  дебют\r\nшрифт\r\n");

  // Sorted: букет, дебют, ковер, пчела, шрифт. The computer hides ‘пчела’ and
  // asks ‘дебют’. The reply 3 spares букет; of the three it contradicts only
  // ковер survives, and survives the next reply too.
  p.f.random.queue({0.75f, 0.25f, keep_draw, strike_draw, strike_draw, 0.0f, keep_draw, 0.0f});
  ASSERT_EQ(p.new_game(u"иван", u"5", false), start_result::started);
  EXPECT_EQ(p.f.state.computer_games, 5);
  EXPECT_EQ(p.f.state.player_section, u"2");
  EXPECT_EQ(p.f.view.computer_words, u"дебют  \r\n");

  p.f.turn(u"3", u"шрифт");
  EXPECT_EQ(p.f.view.computer_words, u"букет  \r\nдебют 3\r\n");
  EXPECT_EQ(p.f.view.player_words, u"   \r\nшрифт 0\r\n");
  p.f.turn(u"5", u"пчела");

  EXPECT_EQ(p.f.state.outcome, outcome_draw);
  EXPECT_EQ(p.f.view.messages, std::vector<text>{u"ничья"});
  ASSERT_EQ(p.f.view.results.size(), 1u);
  EXPECT_EQ(p.f.view.results[0].picture_path, p.f.folder.text_path() + u"/draw.gif");
  EXPECT_EQ(p.f.view.results[0].hidden_word, u"пчела");
  EXPECT_EQ(p.f.view.computer_words, u"букет  \r\nдебют 3\r\n");
  EXPECT_EQ(p.f.view.player_words, u"пчела  \r\nшрифт 0\r\n");
  EXPECT_EQ(p.f.players[1].games, 4);
  EXPECT_EQ(p.f.players[1].wins, 2);
  EXPECT_EQ(p.f.players[1].rating, 50);
  EXPECT_EQ(p.f.players[0].games, 2);

  // Only the values change; keys keep their spelling and every other line stays.
  text expected = settings;
  for (const auto& [from, to] : std::vector<std::pair<text, text>>{
           {u"LastUser=Анна", u"LastUser=Иван"},
           {u"LastLevel=3", u"LastLevel=5"},
           {u"Computer_games=5", u"Computer_games=6"},
           {u"Computer_wins=3", u"Computer_wins=4"},
           {u"Computer_rating=60", u"Computer_rating=67"},
           {u"UserRating=33", u"UserRating=50"},
           {u"UserGames=3", u"UserGames=4"},
           {u"UserWins=1\r\n\r\n[Voc]", u"UserWins=2\r\n\r\n[Voc]"},
       })
    expected.replace(expected.find(from), from.size(), to);
  EXPECT_EQ(read_bytes(p.ini_file()), *encode_cp1251(expected));
}

TEST(whole_game, a_new_player_plays_twice_from_no_settings_file) {
  program p;
  write_cp1251(p.dictionary(), u"пчела\r\nковер\r\nбукет\r\nдебют\r\nшрифт\r\n");
  p.f.random.fallback = strike_draw;
  ASSERT_EQ(p.new_game(u"Иван", u"2", true), start_result::started);
  p.f.turn(u"", u"ковер");
  p.f.turn(u"*", u"");
  EXPECT_EQ(p.f.view.messages, std::vector<text>{u"игрок сдался"});

  EXPECT_EQ(p.ini(u"Game", u"UserNumber"), u"1");
  EXPECT_EQ(p.ini(u"Game", u"LastUser"), u"Иван");
  EXPECT_EQ(p.ini(u"Game", u"LastLevel"), u"2");
  EXPECT_EQ(p.ini(u"User1", u"UserName"), u"Иван");
  EXPECT_EQ(p.ini(u"User1", u"UserGames"), u"1");
  EXPECT_EQ(p.ini(u"User1", u"UserWins"), u"0");
  EXPECT_EQ(p.ini(u"User1", u"UserRating"), u"0");
  EXPECT_EQ(p.ini(u"Game", u"Computer_games"), u"1");
  EXPECT_EQ(p.ini(u"Game", u"Computer_wins"), u"1");
  EXPECT_EQ(p.ini(u"Game", u"Computer_rating"), u"100");

  // The result dialog closes and the parameters dialog opens again.
  ASSERT_EQ(p.new_game(u"ИВАН", u"2", false), start_result::started);
  EXPECT_EQ(p.f.state.player_section, u"1");
  EXPECT_EQ(p.f.state.player_games, 1);
  EXPECT_EQ(p.f.state.computer_games, 1);
  p.f.turn(u"*", u"");
  EXPECT_EQ(p.ini(u"Game", u"UserNumber"), u"1");
  EXPECT_EQ(p.ini(u"User1", u"UserGames"), u"2");
  EXPECT_EQ(p.ini(u"Game", u"Computer_games"), u"2");
  EXPECT_EQ(p.ini(u"Game", u"Computer_wins"), u"2");
  ASSERT_EQ(p.f.players.size(), 1u);
  EXPECT_EQ(p.f.players[0].games, 2);
}

TEST(whole_game, a_name_outside_the_code_page_is_the_same_player_next_time) {
  program p;
  write_cp1251(p.dictionary(), u"пчела\r\nковер\r\nбукет\r\n");
  for (int game = 1; game <= 2; ++game) {
    ASSERT_EQ(p.new_game(u"Łukasz 李", u"5", false), start_result::started);
    EXPECT_EQ(p.f.state.player_section, u"1") << "game " << game;
    p.f.turn(u"*", u"");
  }
  EXPECT_EQ(p.ini(u"Game", u"UserNumber"), u"1");
  EXPECT_EQ(p.ini(u"User1", u"UserName"), u"Łukasz 李");
  EXPECT_EQ(p.ini(u"User1", u"UserGames"), u"2");
}

// ---- two copies of the program on one settings file ---------------------------

// Copy A opens its dialog and starts a game; copy B then plays a whole game
// on the same file; then A's game ends. Both games count, for the player and
// for the computer: A adds its game to what B stored, not to what it read.
TEST(whole_game, two_copies_count_each_others_games) {
  program p;
  write_cp1251(p.dictionary(), u"пчела\r\nковер\r\nбукет\r\n");
  testing::step_signal a_started, b_done;
  const pid_t a = in_child([&] {
    if (p.new_game(u"Иван", u"2", true) != start_result::started) return false;
    if (!a_started.send() || !b_done.wait()) return false;
    p.f.turn(u"*", u"");
    return p.f.state.player_games == 2 && p.f.state.computer_games == 2 && p.f.players[0].games == 2;
  });
  const pid_t b = in_child([&] {
    if (!a_started.wait()) return false;
    const bool started = p.new_game(u"иван", u"2", true) == start_result::started;
    if (started) {
      p.f.turn(u"", u"букет");  // the hidden word, and the computer's word of that round
      p.f.turn(u"0", u"");      // not the player's: a win of the player
    }
    return started && p.f.state.outcome == outcome_player_guessed && b_done.send();
  });
  EXPECT_TRUE(testing::all_ended_well({a, b}));

  EXPECT_EQ(p.ini(u"Game", u"UserNumber"), u"1");
  EXPECT_EQ(p.ini(u"User1", u"UserGames"), u"2");
  EXPECT_EQ(p.ini(u"User1", u"UserWins"), u"1");
  EXPECT_EQ(p.ini(u"User1", u"UserRating"), u"50");
  EXPECT_EQ(p.ini(u"Game", u"Computer_games"), u"2");
  EXPECT_EQ(p.ini(u"Game", u"Computer_wins"), u"1");
  EXPECT_EQ(p.ini(u"Game", u"Computer_rating"), u"50");
}

// Two copies each play games to their end as fast as they can, one player
// each and one shared: every game counts, and each new player has a number
// of its own.
TEST(whole_game, games_ended_by_two_copies_at_once_all_count) {
  program p;
  write_cp1251(p.dictionary(), u"пчела\r\nковер\r\nбукет\r\n");
  constexpr int games = 30;
  const auto play = [&p](text own_name) {
    for (int i = 0; i < games; ++i) {
      if (p.new_game(i % 2 == 0 ? own_name : u"Общий", u"2", true) != start_result::started) return false;
      p.f.turn(u"*", u"");
    }
    return true;
  };
  const pid_t first = in_child([&] { return play(u"Анна"); });
  const pid_t second = in_child([&] { return play(u"Борис"); });
  EXPECT_TRUE(testing::all_ended_well({first, second}));

  const loaded_players stored = load_player_table(p.f.state.settings_path);
  ASSERT_EQ(stored.players.size(), 3u);
  std::multiset<text> names;
  int counted = 0;
  for (const player_record& r : stored.players) {
    names.insert(r.name);
    counted += r.games;
    EXPECT_EQ(r.games, r.name == u"Общий" ? games : games / 2) << encode_utf8(r.name);
  }
  EXPECT_EQ(names, (std::multiset<text>{u"Анна", u"Борис", u"Общий"}));
  EXPECT_EQ(counted, 2 * games);
  EXPECT_EQ(p.ini(u"Game", u"UserNumber"), u"3");
  EXPECT_EQ(p.ini(u"Game", u"Computer_games"), decimal_text(2 * games));
  EXPECT_EQ(p.ini(u"Game", u"Computer_wins"), decimal_text(2 * games));
}

// A player who answers truthfully and asks the dictionary's words in a random
// order, against the real generator: the computer never repeats a word, never
// strikes the player's word, and so always finds it or loses to the player.
TEST(whole_game, truthful_players_against_the_real_generator) {
  const std::vector<text> words = testing::sample_words();
  text file;
  for (const auto& w : words) file += w + u"\r\n";
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    program p;
    write_cp1251(p.dictionary(), file);
    clock_seeded_random random([seed] { return seed * 7919; });
    gamesubs game(p.f.state, p.f.view, random, p.f.players, p.f.folder.text_path());
    std::mt19937 choices(static_cast<std::uint32_t>(seed));
    const text hidden = words[choices() % words.size()];
    std::vector<text> questions = words;
    std::shuffle(questions.begin(), questions.end(), choices);
    const bool player_starts = seed % 2 == 0;
    const text level = decimal_text(static_cast<std::int32_t>(seed % 5 + 1));

    p.f.players = load_player_table(p.f.state.settings_path).players;
    ASSERT_EQ(game.begin_game({u"Иван", level, p.dictionary().u16string(), player_starts}, [] {}),
              start_result::started);
    std::set<text> asked_by_computer;
    if (!p.f.state.computer_last_word.empty()) asked_by_computer.insert(p.f.state.computer_last_word);
    int turn = 0;
    while (p.f.view.results.empty() && turn < 40) {
      const text& asked = p.f.state.computer_last_word;
      const text reply = asked.empty() ? text() : decimal_text(common_letters(asked, hidden));
      p.f.view.type(reply, questions[static_cast<std::size_t>(turn) % questions.size()]);
      ++turn;
      const text before = p.f.state.computer_last_word;
      game.process_player_turn();
      ASSERT_TRUE(p.f.view.messages.empty() || !p.f.view.results.empty()) << "seed " << seed;
      if (p.f.view.results.empty() && p.f.state.computer_last_word != before) {
        EXPECT_TRUE(asked_by_computer.insert(p.f.state.computer_last_word).second)
            << "seed " << seed << ": asked twice";
      }
    }
    ASSERT_EQ(p.f.view.results.size(), 1u) << "seed " << seed;
    const game_outcome outcome = p.f.state.outcome;
    EXPECT_NE(outcome, outcome_word_not_found) << "seed " << seed;
    EXPECT_NE(outcome, outcome_player_gave_up) << "seed " << seed;
    EXPECT_LE(p.f.state.round_count, static_cast<std::int16_t>(words.size() + 1)) << "seed " << seed;
    // Every answer of the computer in the history is its true count.
    for (std::int16_t i = 0; i < p.f.state.round_count; ++i) {
      const auto& answer = p.f.state.computer_replies[static_cast<std::size_t>(i)];
      if (answer == u" ") continue;
      EXPECT_EQ(answer, decimal_text(common_letters(p.f.state.player_words[static_cast<std::size_t>(i)],
                                                    p.f.state.secret_word)))
          << "seed " << seed << ", round " << i + 1;
    }
    EXPECT_EQ(read_number_setting(p.f.state.settings_path, u"Game", u"Computer_games"), 1);
  }
}

}  // namespace
}  // namespace lexor
