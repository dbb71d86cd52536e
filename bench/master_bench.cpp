// The level «мастер» and the analysis of a game: the questions a level needs
// to find the player's word over many games on the standard dictionary r5
// (level 5 beside it), one level-6 move on r5 and on the largest dictionary
// the game accepts, and the analysis of a whole game on r5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/largest_word_list.h"
#include "bench/quiet_view.h"
#include "engine/dictionary.h"
#include "engine/gamesubs.h"
#include "engine/letter_mask.h"
#include "engine/word_analysis.h"
#include "engine/word_rules.h"
#include "text/number_text.h"

#ifndef LEXOR_DATA_DIR
#error "LEXOR_DATA_DIR names the folder of the standard dictionaries"
#endif

namespace {

using namespace lexor;

const std::vector<text>& r5_words() {
  static const std::vector<text> words = [] {
    game_state state;
    state.dictionary_path = u"" LEXOR_DATA_DIR "/r5.txt";
    load_dictionary(state);
    check_dictionary(state);
    return state.words;
  }();
  return words;
}

const std::vector<text>& largest_words() {
  static const std::vector<text> words = bench::largest_word_list(1234);
  return words;
}

using bench::quiet_view;

// The engine's computer side on a dictionary, against a player who answers
// truthfully: the questions it asks until it names his word.
struct computer_side {
  game_state state;
  quiet_view view;
  std::uint64_t clock = 1;
  clock_seeded_random random{[this] { return clock; }};
  player_table players;
  gamesubs game{state, view, random, players, text()};

  computer_side(const std::vector<text>& words, std::int16_t level) {
    state.words = words;
    state.word_count = static_cast<std::int16_t>(words.size());
    state.word_length = static_cast<std::int16_t>(words.front().size());
    state.level = level;
    state.elimination_threshold = elimination_threshold_for(level);
  }

  void start() {
    state.candidate.assign(state.words.size(), 1);
    state.computer_words.clear();
    state.computer_last_word.clear();
    ++clock;
    game.choose_secret_word();
  }

  // One question: strike by the reply to the last one, then name the next.
  text ask(const text& hidden) {
    if (!state.computer_last_word.empty())
      game.eliminate_candidates(common_letters(state.computer_last_word, hidden));
    const std::int16_t p = game.pick_computer_word();
    if (p == 0) return {};
    state.computer_last_word = state.words[static_cast<std::size_t>(p - 1)];
    state.computer_words.push_back(state.computer_last_word);
    return state.computer_last_word;
  }

  int questions_to_find(const text& hidden) {
    start();
    for (int asked = 1;; ++asked) {
      const text q = ask(hidden);
      if (q.empty()) return -1;
      if (common_letters(q, hidden) == state.word_length) return asked;
    }
  }
};

// 5,000 games on r5, the player's word drawn with a fixed seed.
void questions_over_5000_games_on_r5(benchmark::State& bench, std::int16_t level) {
  const std::vector<text>& words = r5_words();
  double mean = 0;
  int worst = 0;
  for (auto _ : bench) {
    computer_side side(words, level);
    std::mt19937 choices(16);
    std::int64_t sum = 0;
    worst = 0;
    constexpr int games = 5000;
    for (int g = 0; g < games; ++g) {
      const int asked = side.questions_to_find(words[choices() % words.size()]);
      sum += asked;
      worst = std::max(worst, asked);
    }
    mean = static_cast<double>(sum) / games;
  }
  bench.counters["questions_mean"] = mean;
  bench.counters["questions_worst"] = worst;
}
BENCHMARK_CAPTURE(questions_over_5000_games_on_r5, level_5, std::int16_t{5})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(questions_over_5000_games_on_r5, level_6, std::int16_t{6})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The master's second question, the first being answered: the costliest of
// a game, since the first is worked out once per dictionary.
void master_move(benchmark::State& bench, const std::vector<text>& words) {
  computer_side side(words, master_level);
  const text hidden = words[words.size() / 3];
  side.start();
  const text first = side.ask(hidden);  // worked out here, once
  const std::vector<std::int16_t> flags = side.state.candidate;
  std::int64_t fitting = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    side.state.candidate = flags;
    side.state.computer_words.assign(1, first);
    side.state.computer_last_word = first;
    bench.ResumeTiming();
    benchmark::DoNotOptimize(side.ask(hidden));
    bench.PauseTiming();
    fitting += side.state.candidates_after_reply.back();
    bench.ResumeTiming();
  }
  bench.counters["candidates"] =
      benchmark::Counter(static_cast<double>(fitting), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(master_move, r5, r5_words())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(master_move, largest_dictionary, largest_words())->Unit(benchmark::kMillisecond);

// A whole game on r5 analysed: a level-5 game against a truthful player
// who asks random dictionary words, one row per question of his.
void analysis_of_a_game_on_r5(benchmark::State& bench, bool first_question_known) {
  const std::vector<text>& words = r5_words();
  const std::vector<letter_mask> masks = *letter_masks_of(words);
  std::mt19937 choices(5);
  played_game game;
  game.computer_word = words[choices() % words.size()];
  const text player_word = words[choices() % words.size()];
  computer_side side(words, 5);
  side.start();
  for (;;) {
    game.player_questions.push_back(words[choices() % words.size()]);
    const text q = side.ask(player_word);
    game.computer_questions.push_back({q, decimal_text(common_letters(q, player_word)), std::nullopt});
    if (q.empty() || common_letters(q, player_word) == 5 ||
        common_letters(game.player_questions.back(), game.computer_word) == 5)
      break;
  }
  game.player_word = player_word;
  std::int64_t rows = 0;
  for (auto _ : bench) {
    if (!first_question_known) {
      // Another dictionary in between, so that r5's first question is worked out anew.
      bench.PauseTiming();
      const std::vector<letter_mask> other(masks.begin(), masks.begin() + 10);
      first_question(other);
      bench.ResumeTiming();
    }
    const auto analysis = analyse_game(words, masks, game);
    rows += static_cast<std::int64_t>(analysis->questions.size());
  }
  bench.counters["rows"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(analysis_of_a_game_on_r5, first_question_known, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(analysis_of_a_game_on_r5, first_question_worked_out, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
