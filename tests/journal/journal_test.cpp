// The journal's own calls on a file of a temporary folder: what a game's
// events leave in it, the queries of the windows, the preferences.
#include <gtest/gtest.h>

#include "engine/random_source.h"
#include "journal/game_journal.h"
#include "tests/support/temp_folder.h"

namespace lexor {
namespace {

using testing::temp_folder;

// A game as the Start leaves it on three five-letter words.
game_state started_game(bool player_starts) {
  game_state state;
  state.settings_path = u"/home/anna/.config/lexor/lexor.ini";
  state.player_name = u"Анна";
  state.player_section = u"1";
  state.level = 3;
  state.dictionary_path = u"/usr/share/lexor/r5.txt";
  state.word_length = 5;
  state.word_count = 3;
  state.words = {u"букет", u"дебют", u"ковер"};
  state.candidate = {1, 1, 1};
  state.who_starts = player_starts ? first_mover::player : first_mover::computer;
  state.secret_word = u"дебют";
  state.player_last_reply = u"0";
  if (!player_starts) {
    state.round_count = 1;
    state.computer_last_word = u"букет";
    state.candidate[0] = 0;
  }
  return state;
}

struct journal_file : ::testing::Test {
  temp_folder folder;
  std::filesystem::path file = folder / "lexor-journal.sqlite";
  clock_seeded_random random{[] { return std::uint64_t{42}; }};
};

TEST_F(journal_file, a_game_with_its_turns_and_its_end) {
  game_journal journal(file, {[] { return std::int64_t{1'800'000'000}; }});
  ASSERT_EQ(journal.mode(), journal_mode::writable);
  EXPECT_EQ(journal.take_message(), std::nullopt);
  random.reseed();
  game_state state = started_game(true);
  journal.game_begun(state, random);
  state.round_count = 1;
  state.computer_last_word = u"ковер";
  state.candidate = {1, 1, 0};
  journal.turn_completed(state, {u"", u"шрифт", u"ковер", 1, 3}, random);
  state.outcome = outcome_player_guessed;
  state.player_rating = 100;
  journal.game_ended(state, turn_report{u"2", u"дебют", u"", 5, 2});
  journal.note_player_word(u"шалаш");

  const auto games = journal.games_of(u"АННА");
  ASSERT_EQ(games.size(), 1u);
  const journal_game& game = games[0];
  EXPECT_EQ(game.player_name, u"Анна");
  EXPECT_EQ(game.state, journal_state::ended);
  EXPECT_EQ(game.outcome, journal_outcome::player_guessed);
  EXPECT_EQ(game.started_at, 1'800'000'000);
  EXPECT_EQ(game.player_questions, 2);
  EXPECT_EQ(game.computer_questions, 1);
  EXPECT_EQ(game.rating_after, 100);
  EXPECT_EQ(game.player_word, u"шалаш");
  EXPECT_TRUE(game.player_starts);
  EXPECT_EQ(game.computer_word, u"дебют");
  const auto turns = journal.turns_of(game.id);
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].player_word, u"шрифт");
  EXPECT_EQ(turns[0].computer_answer, 1);
  EXPECT_EQ(turns[1].computer_word, u"");
  EXPECT_EQ(journal.players(), (std::vector<journal_player>{{u"Анна", u"1", 1}}));
  EXPECT_EQ(journal.interrupted_game_for(state.settings_path), std::nullopt);
}

TEST_F(journal_file, preferences_are_kept_between_runs) {
  {
    game_journal journal(file);
    EXPECT_EQ(journal.preference("hint"), std::nullopt);
    EXPECT_TRUE(journal.store_preference("hint", u"1"));
    EXPECT_TRUE(journal.store_preference("hint", u"0"));
    EXPECT_TRUE(journal.store_preference("dictionary_words_only", u"да"));
  }
  game_journal journal(file);
  EXPECT_EQ(journal.preference("hint"), u"0");
  EXPECT_EQ(journal.preference("dictionary_words_only"), u"да");
}

}  // namespace
}  // namespace lexor
