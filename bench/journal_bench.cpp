// The journal's writes as the game makes them, on a disk folder: one whole
// turn (one transaction, waited for until it is on the disk), and a game's
// end as finish_game stores it, the settings file alone beside the journal's
// note of the end, the settings file and the journal's end.
//   journal_bench --benchmark_filter=turn       (median of 10 runs each)
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_folder.h"
#include "bench/largest_word_list.h"
#include "engine/game_state.h"
#include "engine/random_source.h"
#include "journal/game_journal.h"
#include "records/game_settings.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;

// A game under way on `words` words: half the candidates struck out, twelve
// rounds played, the generator drawn from.
game_state game_on(std::int64_t words, const fs::path& folder) {
  game_state state;
  state.settings_path = (folder / "lexor.ini").u16string();
  state.player_name = u"Анна";
  state.player_section = u"1";
  state.level = 5;
  state.dictionary_path = (folder / "r5.txt").u16string();
  state.words = bench::largest_word_list(7);
  state.words.resize(static_cast<std::size_t>(words));
  state.word_count = static_cast<std::int16_t>(words);
  state.word_length = 5;
  state.candidate.assign(state.words.size(), 1);
  for (std::size_t i = 0; i < state.candidate.size(); i += 2) state.candidate[i] = 0;
  state.who_starts = first_mover::player;
  state.secret_word = state.words[3];
  state.round_count = 12;
  state.player_last_reply = u"2";
  state.player_last_word = state.words[5];
  state.computer_last_word = state.words[9];
  return state;
}

// A folder of its own for each benchmark, in the benchmarks' folder.
fs::path fresh_folder(const std::string& name) {
  const fs::path folder = bench::bench_folder() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  testing::write_bytes(folder / "r5.txt", "букет\r\nдебют\r\n");
  testing::write_bytes(
      folder / "lexor.ini",
      *encode_cp1251(u"[Game]\r\nUserNumber=2\r\nlastuser=Анна\r\nlastlevel=5\r\nWhoStarts=1\r\n"
                     u"computer_rating=57\r\ncomputer_games=7\r\ncomputer_wins=4\r\n"
                     u"[User1]\r\nusername=Анна\r\nuserrating=33\r\nusergames=3\r\nuserwins=1\r\n"
                     u"[User2]\r\nusername=Борис\r\nuserrating=50\r\nusergames=4\r\nuserwins=2\r\n"));
  return folder;
}

void turn_write(benchmark::State& st) {
  const fs::path folder = fresh_folder("turn-" + std::to_string(st.range(0)));
  game_journal journal(folder / journal_file_name);
  clock_seeded_random random([] { return std::uint64_t{1}; });
  random.reseed();
  for (int i = 0; i < 5000; ++i) random.draw();
  game_state state = game_on(st.range(0), folder);
  journal.game_begun(state, random);
  const turn_report turn{u"2", state.words[5], state.words[9], 1, static_cast<std::int32_t>(st.range(0) / 2)};
  for (auto _ : st) journal.turn_completed(state, turn, random);
  if (journal.failed_writes() != 0 || journal.current_game() == 0)
    st.SkipWithError("the journal failed a write");
}

// What finish_game stores in the settings file.
stored_statistics store_the_end(const game_state& state) {
  return store_game_statistics(state.settings_path, state.player_section, {33, 3, 1}, {57, 7, 4},
                               [](side_statistics& player, side_statistics& computer) {
                                 ++player.games;
                                 ++player.wins;
                                 ++computer.games;
                                 player.rating = static_cast<std::int16_t>(100 * player.wins / player.games);
                                 computer.rating =
                                     static_cast<std::int16_t>(100 * computer.wins / computer.games);
                               });
}

void game_end_settings_file(benchmark::State& st) {
  const fs::path folder = fresh_folder("end-settings");
  const game_state state = game_on(1263, folder);
  for (auto _ : st)
    if (!store_the_end(state).store) st.SkipWithError("the settings file failed a write");
}

void game_end_settings_file_and_journal(benchmark::State& st) {
  const fs::path folder = fresh_folder("end-journal");
  game_journal journal(folder / journal_file_name);
  clock_seeded_random random([] { return std::uint64_t{1}; });
  random.reseed();
  game_state state = game_on(1263, folder);
  state.outcome = outcome_player_guessed;
  const turn_report last{u"2", state.secret_word, u"", 5, 300};
  for (auto _ : st) {
    st.PauseTiming();
    journal.game_begun(state, random);
    st.ResumeTiming();
    // As the program ends a game: the journal's note, lexor.ini, the journal's end.
    journal.game_ending(state, last);
    if (!store_the_end(state).store) st.SkipWithError("the settings file failed a write");
    journal.game_ended(state, last);
  }
  if (journal.failed_writes() != 0) st.SkipWithError("the journal failed a write");
}

BENCHMARK(turn_write)
    ->Arg(1263)
    ->Arg(32767)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(game_end_settings_file)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(game_end_settings_file_and_journal)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexor

BENCHMARK_MAIN();
