// Writes to the settings file as a game's end makes them, on files of 1 to
// 32767 registered players: one value, and the six values of a game's end
// (the computer's games, wins and rating, the player's games, wins and
// rating) stored one by one and as one batch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/settings_folder.h"
#include "records/profile_file.h"
#include "records/settings.h"
#include "records/settings_keys.h"

namespace {

using namespace lexor;
namespace fs = std::filesystem;

// A settings file of `players` registered players, in a folder of its own.
using settings_file = bench::settings_folder;

// The section and keys of a game's end as the file holds them.
const std::string game = encode_setting(section::game);
const std::string computer_games = encode_setting(key::computer_games);
const std::string computer_wins = encode_setting(key::computer_wins);
const std::string computer_rating = encode_setting(key::computer_rating);
const std::string user_games = encode_setting(key::user_games);
const std::string user_wins = encode_setting(key::user_wins);
const std::string user_rating = encode_setting(key::user_rating);

void one_write(benchmark::State& state) {
  const settings_file settings(static_cast<int>(state.range(0)));
  const fs::path file = settings.file();
  int games = 0;
  for (auto _ : state) {
    games = (games + 1) % 10;  // the file keeps its size
    if (!write_profile_string(file, game, computer_games, std::to_string(games))) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

// Stores the six values of a game's end with `store` on and on, each time
// with other figures of the same length, so that the file keeps its size.
template <typename Store>
void game_end_writes(benchmark::State& state, Store store) {
  const int players = static_cast<int>(state.range(0));
  const settings_file settings(players);
  const fs::path file = settings.file();
  const std::string last = encode_setting(section::user_prefix) + std::to_string(players);
  int games = 0;
  for (auto _ : state) {
    games = (games + 1) % 10;
    if (!store(file, last, std::to_string(games))) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

void six_single_writes(benchmark::State& state) {
  game_end_writes(state, [](const fs::path& file, const std::string& last, const std::string& v) {
    bool ok = static_cast<bool>(write_profile_string(file, game, computer_games, v));
    ok = write_profile_string(file, game, computer_wins, v) && ok;
    ok = write_profile_string(file, game, computer_rating, v) && ok;
    ok = write_profile_string(file, last, user_games, v) && ok;
    ok = write_profile_string(file, last, user_wins, v) && ok;
    return write_profile_string(file, last, user_rating, v) && ok;
  });
}

void batch_of_six(benchmark::State& state) {
  game_end_writes(state, [](const fs::path& file, const std::string& last, const std::string& v) {
    const profile_entry entries[] = {{game, computer_games, v},  {game, computer_wins, v},
                                     {game, computer_rating, v}, {last, user_games, v},
                                     {last, user_wins, v},       {last, user_rating, v}};
    return static_cast<bool>(write_profile_strings(file, entries));
  });
}

}  // namespace

BENCHMARK(one_write)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(six_single_writes)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(batch_of_six)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
