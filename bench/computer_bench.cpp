// The computer's side on the largest dictionary the game accepts: one move
// (strike out the contradicted candidates, name the next word, answer) beside
// the floor of such a move (a strike by letter masks without draws, the first
// candidate named), and a whole game at level 5 against a player who answers
// truthfully, from the Start button to the statistics written at its end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/largest_word_list.h"
#include "engine/gamesubs.h"
#include "engine/letter_mask.h"
#include "engine/word_rules.h"
#include "text/code_page.h"
#include "text/number_text.h"

namespace {

using namespace lexor;
namespace fs = std::filesystem;

const std::vector<text>& largest_word_list() {
  static const std::vector<text> words = bench::largest_word_list(1234);
  return words;
}

// A program folder with the dictionary file; the settings file comes and goes.
const fs::path& program_folder() {
  static const fs::path folder = [] {
    const fs::path& dir = bench::bench_folder();
    std::string bytes;
    for (const text& w : largest_word_list()) bytes += *encode_cp1251(w) + "\r\n";
    std::ofstream(dir / "r5.txt", std::ios::binary | std::ios::trunc) << bytes;
    return dir;
  }();
  return folder;
}

// The windows as the engine sees them: two fields, nothing shown.
class quiet_view final : public game_view {
 public:
  text reply, word;
  bool ended = false;
  text read_reply_field() override { return reply; }
  text read_word_field() override { return word; }
  void clear_input_fields() override { reply.clear(), word.clear(); }
  void show_computer_words(const text&) override {}
  void show_player_words(const text&) override {}
  void show_player_name(const text&) override {}
  void show_message(const text&) override {}
  void set_inputs_enabled(bool) override {}
  void show_result_dialog(const text&, const text&) override { ended = true; }
};

// One computer move of a game the player starts, in round 1 after the
// computer's first question: every word is still a candidate, and the reply
// 2 contradicts most of them, so nearly every word costs a comparison and a draw.
void computer_move_on_largest_dictionary(benchmark::State& bench) {
  game_state state;
  quiet_view view;
  clock_seeded_random random([] { return std::uint64_t{42}; });
  player_table players;
  gamesubs game(state, view, random, players, program_folder().u16string());
  state.words = largest_word_list();
  state.word_count = static_cast<std::int16_t>(state.words.size());
  state.word_length = 5;
  state.who_starts = first_mover::player;
  state.elimination_threshold = elimination_threshold_for(5);
  state.secret_word = state.words[20000];
  random.reseed();
  const std::vector<std::int16_t> all(state.words.size(), 1);
  std::int64_t struck = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    state.candidate = all;
    state.candidate[100] = 0;  // its first question
    state.computer_last_word = state.words[100];
    state.round_count = 0;
    game.open_round();
    game.open_round();
    state.player_words[1] = state.player_last_word = state.words[7000];
    state.player_last_reply.assign(1, u'2');
    state.player_guessed_first = false;
    bench.ResumeTiming();

    game.computer_move();

    bench.PauseTiming();
    for (auto flag : state.candidate) struck += flag == 0;
    bench.ResumeTiming();
  }
  bench.counters["words_struck"] =
      benchmark::Counter(static_cast<double>(struck), benchmark::Counter::kAvgIterations);
}
BENCHMARK(computer_move_on_largest_dictionary)->Unit(benchmark::kMicrosecond);

// The floor of that move, on the same words, flags and reply: every
// contradicting candidate struck by its letter mask, no draw at all, and the
// first candidate left named. computer_move is measured against it.
void floor_of_a_move_on_largest_dictionary(benchmark::State& bench) {
  const std::vector<text>& words = largest_word_list();
  const std::vector<letter_mask> masks = *letter_masks_of(words);
  std::vector<std::int16_t> candidate;
  std::vector<std::uint8_t> shared(words.size());
  const std::vector<std::int16_t> all(words.size(), 1);
  const letter_mask asked = masks[100];
  std::int64_t struck = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    candidate = all;
    candidate[100] = 0;
    bench.ResumeTiming();

    shared_letter_counts(asked, masks, shared);
    for (std::size_t i = 0; i < words.size(); ++i)
      if (candidate[i] == 1 && shared[i] != 2) candidate[i] = 0;
    const auto pick = std::find(candidate.begin(), candidate.end(), std::int16_t{1});
    if (pick != candidate.end()) *pick = 0;
    benchmark::DoNotOptimize(candidate.data());

    bench.PauseTiming();
    for (auto flag : candidate) struck += flag == 0;
    bench.ResumeTiming();
  }
  bench.counters["words_struck"] =
      benchmark::Counter(static_cast<double>(struck), benchmark::Counter::kAvgIterations);
}
BENCHMARK(floor_of_a_move_on_largest_dictionary)->Unit(benchmark::kMicrosecond);

// Whole games at level 5 against a player who answers truthfully and asks
// random dictionary words. With the Start timed, a game runs from the Start
// button (registry, dictionary load and check) to the end with its writes to
// the settings file; without it, from the first turn to that end.
void level_5_game(benchmark::State& bench, bool time_the_start) {
  const fs::path& folder = program_folder();
  const std::vector<text>& words = largest_word_list();
  std::mt19937 choices(7);
  std::uint64_t clock = 1;
  std::int64_t turns = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    fs::remove(folder / "lexor.ini");
    game_state state;
    state.settings_path = settings_path_in(folder.u16string());
    quiet_view view;
    clock_seeded_random random([&clock] { return clock; });
    ++clock;
    player_table players;
    gamesubs game(state, view, random, players, folder.u16string());
    const text hidden = words[choices() % words.size()];
    if (time_the_start) bench.ResumeTiming();

    game.begin_game({u"Иван", u"5", (folder / "r5.txt").u16string(), false}, [] {});
    if (!time_the_start) bench.ResumeTiming();
    while (!view.ended) {
      view.reply = decimal_text(common_letters(state.computer_last_word, hidden));
      view.word = words[choices() % words.size()];
      game.process_player_turn();
      ++turns;
    }
  }
  bench.counters["turns"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(level_5_game, whole_game, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(level_5_game, turns_only, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
