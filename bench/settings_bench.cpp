// Writes to the settings file as a game's end makes them, on files of 1 to
// 32767 registered players: one value, and the six values of a game's end
// (the computer's games, wins and rating, the player's games, wins and
// rating) stored one by one and as one batch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/settings_folder.h"
#include "records/profile_file.h"

namespace {

using namespace lexor;
namespace fs = std::filesystem;

// A settings file of `players` registered players, in a folder of its own.
using settings_file = bench::settings_folder;

void one_write(benchmark::State& state) {
  const settings_file settings(static_cast<int>(state.range(0)));
  const fs::path file = settings.file();
  int games = 0;
  for (auto _ : state) {
    games = (games + 1) % 10;  // the file keeps its size
    if (!write_profile_string(file, "Game", "computer_games", std::to_string(games))) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

void six_single_writes(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const settings_file settings(players);
  const fs::path file = settings.file();
  const std::string last = "User" + std::to_string(players);
  int games = 0;
  for (auto _ : state) {
    games = (games + 1) % 10;
    const std::string v = std::to_string(games);
    bool ok = static_cast<bool>(write_profile_string(file, "Game", "computer_games", v));
    ok = write_profile_string(file, "Game", "computer_wins", v) && ok;
    ok = write_profile_string(file, "Game", "computer_rating", v) && ok;
    ok = write_profile_string(file, last, "usergames", v) && ok;
    ok = write_profile_string(file, last, "userwins", v) && ok;
    ok = write_profile_string(file, last, "userrating", v) && ok;
    if (!ok) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

void batch_of_six(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const settings_file settings(players);
  const fs::path file = settings.file();
  const std::string last = "User" + std::to_string(players);
  int games = 0;
  for (auto _ : state) {
    games = (games + 1) % 10;
    const std::string v = std::to_string(games);
    const profile_entry entries[] = {{"Game", "computer_games", v},  {"Game", "computer_wins", v},
                                     {"Game", "computer_rating", v}, {last, "usergames", v},
                                     {last, "userwins", v},          {last, "userrating", v}};
    if (!write_profile_strings(file, entries)) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

}  // namespace

BENCHMARK(one_write)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(six_single_writes)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(batch_of_six)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
