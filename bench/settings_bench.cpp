// Writes to the settings file as a game's end makes them, on files of 1 to
// 32767 registered players: one value, and the six values of a game's end
// (the computer's games, wins and rating, the player's games, wins and
// rating) stored one by one and as one batch.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "records/profile_file.h"

namespace {

using namespace lexor;
namespace fs = std::filesystem;

// A settings file of `players` players, each with the four keys the program
// writes, in a folder of its own.
fs::path settings_file(int players) {
  const fs::path folder = fs::temp_directory_path() / ("lexor-bench-settings-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(players));
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::string bytes = "[Game]\r\nUserNumber=" + std::to_string(players) +
                      "\r\nlastuser=Player1\r\nlastlevel=3\r\nWhoStarts=1\r\n"
                      "computer_games=0\r\ncomputer_wins=0\r\ncomputer_rating=0\r\n";
  for (int i = 1; i <= players; ++i) {
    const std::string n = std::to_string(i);
    bytes += "[User" + n + "]\r\nusername=Player" + n + "\r\nuserrating=50\r\nusergames=10\r\nuserwins=5\r\n";
  }
  bytes += "[Voc]\r\nVocname=/usr/share/lexor/r5.txt\r\n";
  const fs::path file = folder / "lexor.ini";
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

void one_write(benchmark::State& state) {
  const fs::path file = settings_file(static_cast<int>(state.range(0)));
  int games = 0;
  for (auto _ : state) {
    games = (games + 1) % 10;  // the file keeps its size
    if (!write_profile_string(file, "Game", "computer_games", std::to_string(games))) {
      state.SkipWithError("write failed");
      break;
    }
  }
  fs::remove_all(file.parent_path());
}

void six_single_writes(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const fs::path file = settings_file(players);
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
  fs::remove_all(file.parent_path());
}

void batch_of_six(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const fs::path file = settings_file(players);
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
  fs::remove_all(file.parent_path());
}

}  // namespace

BENCHMARK(one_write)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(six_single_writes)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);
BENCHMARK(batch_of_six)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
