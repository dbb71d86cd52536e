// Whole games through the engine into the journal: what the rows hold turn
// by turn, the history made again from them, and an interrupted game that
// goes on in another run and ends exactly as the game played through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "journal/journal_history.h"
#include "tests/journal/journal_games.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::journal_run;
using testing::temp_folder;
using testing::true_player;
using testing::typed;

// Plays seeded games through the engine with journal_run and holds the journal's rows against the
// engine's own state. One seed fixes the computer's generator and, through true_player, what is
// typed, so a game can be played again turn for turn. The first two tests run over cases(): one
// checks the resume point before each turn and the rows at the end, the other cuts the game in a
// child process and finishes it from the files left in the folder. The last plays a single game
// with journals that fail and compares lexor.ini with that of a sound run.
const std::filesystem::path standard_dictionary = std::filesystem::path(LEXOR_DATA_DIR) / "r5.txt";
// Bounds the playing loops, so a game that never ends fails the check of run.ended() instead of
// hanging the test.
constexpr int most_turns = 400;

struct game_case {
  std::uint64_t seed;
  std::int16_t level;
  bool player_starts;
};

// Level and first mover repeat with periods of 5 and 2, so seeds 1 to 10 meet each pairing once:
// seed 4 gives level 5 with the player starting, seed 5 level 1 with the computer starting. Seeds
// 11 to 16 repeat six pairings with other games.
std::vector<game_case> cases() {
  std::vector<game_case> all;
  for (std::uint64_t seed = 1; seed <= 16; ++seed)
    all.push_back({seed, static_cast<std::int16_t>(1 + seed % 5), seed % 2 == 0});
  return all;
}

// The engine's history and progress as the resume point keeps them.
void expect_point_is_the_state(const resume_point& point, const game_state& state,
                               const random_source& random) {
  EXPECT_EQ(point.round_count, state.round_count);
  EXPECT_EQ(point.player_words, state.player_words);
  EXPECT_EQ(point.computer_replies, state.computer_replies);
  EXPECT_EQ(point.computer_words, state.computer_words);
  EXPECT_EQ(point.player_replies, state.player_replies);
  EXPECT_EQ(point.player_last_word, state.player_last_word);
  EXPECT_EQ(point.player_last_reply, state.player_last_reply);
  EXPECT_EQ(point.computer_last_word, state.computer_last_word);
  EXPECT_EQ(point.player_guessed_first, state.player_guessed_first);
  EXPECT_EQ(point.secret_word, state.secret_word);
  EXPECT_TRUE(point.candidate == state.candidate);
  // The generator's state belongs to the point because the computer's later choices may draw on
  // it; a game resumed without it could part from the one played through.
  EXPECT_EQ(point.random_state, random.saved_state());
  EXPECT_EQ(point.who_starts, state.who_starts);
  EXPECT_EQ(point.level, state.level);
}

TEST(journal_games, every_whole_turn_leaves_what_the_game_goes_on_from) {
  for (const game_case& c : cases()) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    temp_folder folder;
    journal_run run(folder.path(), standard_dictionary, c.seed);
    ASSERT_EQ(run.start(u"Анна", c.level, c.player_starts), start_result::started);
    const std::int64_t id = run.journal().current_game();
    ASSERT_NE(id, 0);
    // The player hides a word of state.words, so he can be made only after the Start has filled
    // the list.
    true_player player(run.state(), c.seed * 7919);
    int words = 0;
    for (int t = 0; t < most_turns && !run.ended(); ++t) {
      // Read before the turn is played, so the first pass checks what the Start alone has left,
      // and each later pass what the turn before it left.
      const auto open = run.journal().open_game(id);
      ASSERT_TRUE(open.has_value());
      expect_point_is_the_state(resume_point_of(*open), run.state(), run.random());
      const typed next = player.next(run.state());
      run.turn(next);
      ++words;
    }
    ASSERT_TRUE(run.ended());
    EXPECT_FALSE(run.journal().open_game(id).has_value()) << "an ended game is open no longer";

    // The history the window showed at the end, made again from the rows.
    const auto games = run.journal().games_of(u"анна");
    // The game was started for Анна and is looked up as анна, so finding it also shows that the
    // case of the name does not matter.
    ASSERT_EQ(games.size(), 1u);
    const journal_game& game = games[0];
    const auto turns = run.journal().turns_of(id);
    const journal_history h = history_of(game, turns);
    EXPECT_EQ(h.player_words, run.state().player_words);
    EXPECT_EQ(h.computer_replies, run.state().computer_replies);
    EXPECT_EQ(h.computer_words, run.state().computer_words);
    EXPECT_EQ(h.player_replies, run.state().player_replies);
    EXPECT_EQ(computer_box_of(h), run.state().computer_words_text);
    EXPECT_EQ(player_box_of(h), run.state().player_words_text);

    EXPECT_EQ(game.state, journal_state::ended);
    EXPECT_EQ(static_cast<int>(game.outcome), static_cast<int>(run.state().outcome));
    EXPECT_EQ(game.computer_word, run.state().secret_word);
    EXPECT_EQ(game.word_count, run.state().word_count);
    EXPECT_EQ(game.dictionary_digest, file_digest(standard_dictionary));
    EXPECT_EQ(game.rating_after, run.state().player_rating);
    EXPECT_EQ(game.player_questions,
              static_cast<std::int16_t>(
                  std::count_if(turns.begin(), turns.end(), [](auto& t) { return !t.player_word.empty(); })));
    EXPECT_EQ(static_cast<int>(turns.size()), words);
    // Each typed turn must raise exactly one event, the last one game_ended in place of
    // turn_completed: 12 typed turns give 11 completed and one end.
    EXPECT_EQ(run.events().turns + run.events().ended, words);
  }
}

// The end of a game in numbers and texts: what must come out the same.
struct game_end {
  game_outcome outcome = outcome_none;
  text secret;
  std::vector<text> player_words, computer_replies, computer_words, player_replies;
  std::vector<std::int16_t> candidate;
  std::string settings;            // lexor.ini's bytes
  std::vector<std::string> turns;  // each journal row, as text
  std::vector<typed> typed_turns;

  // The defaulted comparison takes in every field, so a field added here is compared too and must
  // not hold anything that differs between runs, such as a time or a folder's path.
  friend bool operator==(const game_end&, const game_end&) = default;
};

// Call it once the game has ended and while the run is alive: it reads the engine's state and the
// journal through the run, but lexor.ini from the disk.
game_end end_of(journal_run& run, const std::filesystem::path& folder, std::vector<typed> typed_turns) {
  game_end e;
  const game_state& s = run.state();
  e.outcome = s.outcome;
  e.secret = s.secret_word;
  e.player_words = s.player_words;
  e.computer_replies = s.computer_replies;
  e.computer_words = s.computer_words;
  e.player_replies = s.player_replies;
  e.candidate = s.candidate;
  e.settings = testing::read_bytes(folder / "lexor.ini");
  const auto games = run.journal().games_of(u"Анна");
  // Each row becomes one line of fields parted by bars; a turn without a computer's answer has -1
  // as its fifth field, which keeps it apart from an answer of 0.
  if (!games.empty())
    for (const journal_turn& t : run.journal().turns_of(games.front().id))
      e.turns.push_back(std::to_string(t.round) + "|" + encode_utf8(t.player_reply) + "|" +
                        encode_utf8(t.player_word) + "|" + encode_utf8(t.computer_word) + "|" +
                        std::to_string(t.computer_answer.value_or(-1)) + "|" +
                        std::to_string(t.candidates_kept));
  e.typed_turns = std::move(typed_turns);
  return e;
}

TEST(journal_games, an_interrupted_game_goes_on_in_another_run_and_ends_as_if_never_interrupted) {
  for (const game_case& c : cases()) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    // Played through.
    temp_folder through;
    std::vector<typed> typed_turns;
    game_end whole;
    {
      journal_run run(through.path(), standard_dictionary, c.seed);
      ASSERT_EQ(run.start(u"Анна", c.level, c.player_starts), start_result::started);
      true_player player(run.state(), c.seed * 7919);
      while (!run.ended() && typed_turns.size() < most_turns) {
        typed_turns.push_back(player.next(run.state()));
        run.turn(typed_turns.back());
      }
      ASSERT_TRUE(run.ended());
      whole = end_of(run, through.path(), typed_turns);
    }
    // A single turn cannot be cut in two: 1 / 2 is 0, and nothing would be played before the
    // break.
    if (typed_turns.size() < 2) continue;
    // The same game, its run ended half-way (the window closed, a crash):
    // a child process plays the first turns and goes without a word.
    const std::size_t before = typed_turns.size() / 2;
    temp_folder interrupted;
    // A separate process leaves nothing behind but the folder's files, so the resumed game can
    // draw on no memory of the first run. Failures are returned as false, since a GoogleTest check
    // failing in the child would not be recorded in the parent.
    const pid_t child = testing::in_child([&] {
      journal_run run(interrupted.path(), standard_dictionary, c.seed);
      if (run.start(u"Анна", c.level, c.player_starts) != start_result::started) return false;
      for (std::size_t t = 0; t < before; ++t) run.turn(typed_turns[t]);
      return !run.ended();
    });
    ASSERT_TRUE(testing::ended_well(child));
    // The next run goes on with it.
    journal_run run(interrupted.path(), standard_dictionary, c.seed + 1000);
    // This run was given another seed, so the rest of the game matches because of what the journal
    // restored, not because the same seed was used again.
    ASSERT_EQ(run.resume(), resume_result::resumed);
    EXPECT_EQ(run.state().status, status_playing);
    EXPECT_TRUE(run.view().inputs_enabled);
    EXPECT_EQ(run.view().player_name, u"Анна");
    EXPECT_EQ(run.view().computer_words, run.state().computer_words_text);
    // The recorded turns are replayed from the cut, of 7 turns those at indices 3 to 6. A new
    // true_player would not do, as his generator would begin again from its first draw.
    for (std::size_t t = before; t < typed_turns.size() && !run.ended(); ++t) run.turn(typed_turns[t]);
    ASSERT_TRUE(run.ended());
    EXPECT_EQ(end_of(run, interrupted.path(), typed_turns), whole);
    EXPECT_EQ(run.journal().interrupted_game_for(run.state().settings_path), std::nullopt);
  }
}

// A journal that cannot be kept changes nothing of the game: the same game
// leaves lexor.ini byte for byte as with a sound journal, and the player is
// told once.
TEST(journal_games, a_journal_that_cannot_be_kept_leaves_the_game_and_lexor_ini_as_ever) {
  struct fault_case {
    const char* name;
    // Runs before the journal is opened, and may spoil either the folder or the options.
    std::function<void(const std::filesystem::path& folder, journal_options& options)> make;
  };
  const fault_case faults[] = {
      {"a folder in its place",
       [](const std::filesystem::path& folder, journal_options&) {
         std::filesystem::create_directory(folder / journal_file_name);
       }},
      {"not a database",
       [](const std::filesystem::path& folder, journal_options&) {
         testing::write_bytes(folder / journal_file_name, std::string(5000, 'x'));
       }},
      {"a full disk", [](const std::filesystem::path&, journal_options& options) { options.max_pages = 7; }},
  };
  const game_case c{5, 4, false};
  // Messages are taken once after the journal is opened and once after each turn, since a fault
  // may show at opening or only at a later write; told sums them over the whole game.
  const auto play = [&](const std::filesystem::path& folder, const journal_options& options, int& told) {
    journal_run run(folder, standard_dictionary, c.seed, options);
    if (run.journal().take_message()) ++told;
    EXPECT_EQ(run.start(u"Анна", c.level, c.player_starts), start_result::started);
    // The fixed seed makes the player type the same words in each run, without which the bytes of
    // lexor.ini could not be compared.
    true_player player(run.state(), 77);
    for (int t = 0; t < most_turns && !run.ended(); ++t) {
      run.turn(player.next(run.state()));
      if (run.journal().take_message()) ++told;
    }
    EXPECT_TRUE(run.ended());
    EXPECT_TRUE(run.view().messages.size() == 1) << "the outcome alone";
    return testing::read_bytes(folder / "lexor.ini");
  };
  temp_folder sound;
  int told_sound = 0;
  const std::string expected = play(sound.path(), {}, told_sound);
  EXPECT_EQ(told_sound, 0);
  // Keeps the comparisons below from passing on two empty texts.
  ASSERT_FALSE(expected.empty());
  for (const fault_case& f : faults) {
    SCOPED_TRACE(f.name);
    temp_folder folder;
    journal_options options;
    f.make(folder.path(), options);
    int told = 0;
    EXPECT_EQ(play(folder.path(), options, told), expected);
    // 0 would mean a fault kept from the player, 2 or more that he is told again as the game goes
    // on.
    EXPECT_EQ(told, 1);
  }
}

}  // namespace
}  // namespace lexor
