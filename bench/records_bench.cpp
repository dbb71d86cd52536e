// The settings file work of the three windows that read it whole, on files
// of 1 to 32767 registered players: the parameters dialog's data (its record,
// and "WhoStarts" stored back as it opens), a game's end (both sides'
// statistics into the file and the player table), and the ratings window's
// rows.
//
// The source also builds against older trees, for bench/compare-records.sh:
// with LEXOR_BENCH_PRIMITIVES_ONLY the dialog's data are read as the dialog
// read them before it had an operation of its own, key by key.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/quiet_view.h"
#include "bench/settings_folder.h"
#include "engine/gamesubs.h"
#include "engine/random_source.h"
#include "records/player_registry.h"
#include "records/ratings_table.h"
#include "records/settings.h"
#include "text/number_text.h"
#ifndef LEXOR_BENCH_PRIMITIVES_ONLY
#include "records/game_settings.h"
#endif

namespace {

using namespace lexor;
using bench::quiet_view;
using bench::settings_folder;

class no_random : public random_source {
 public:
  void reseed() override {}
  float draw() override { return 0.0f; }
};

void dialog_data(benchmark::State& state) {
  const settings_folder settings(static_cast<int>(state.range(0)));
  const text path = settings.settings_path();
  std::size_t players = 0;
  for (auto _ : state) {
#ifdef LEXOR_BENCH_PRIMITIVES_ONLY
    loaded_players loaded = load_player_table(path);
    benchmark::DoNotOptimize(read_number_setting(path, u"Game", u"Computer_games"));
    benchmark::DoNotOptimize(read_number_setting(path, u"Game", u"Computer_wins"));
    benchmark::DoNotOptimize(read_number_setting(path, u"Game", u"Computer_rating"));
    benchmark::DoNotOptimize(read_number_setting(path, u"Game", u"LastLevel"));
    const bool player_starts = read_number_setting(path, u"Game", u"WhoStarts") != 0;
    write_setting(path, u"Game", u"WhoStarts", static_cast<std::int16_t>(player_starts ? 1 : 0));
    benchmark::DoNotOptimize(read_text_setting(path, u"Voc", u"Vocname"));
    players = loaded.players.size();
#else
    const parameters_record record = open_parameters_data(path);
    players = record.players.players.size();
#endif
  }
  if (players != static_cast<std::size_t>(state.range(0))) state.SkipWithError("players lost");
}

void game_end(benchmark::State& state) {
  const int players = static_cast<int>(state.range(0));
  const settings_folder settings(players);
  game_state game;
  quiet_view view;
  no_random random;
  player_table table = load_player_table(settings.settings_path()).players;
  gamesubs engine(game, view, random, table, settings.program_dir());
  game.settings_path = settings.settings_path();
  game.player_section = decimal_text(players);
  game.secret_word = u"пчела";
  game.outcome = outcome_player_gave_up;
  for (auto _ : state) engine.finish_game();
}

void ratings_rows(benchmark::State& state) {
  const settings_folder settings(static_cast<int>(state.range(0)));
  const text path = settings.settings_path();
  for (auto _ : state) benchmark::DoNotOptimize(read_ratings(path));
}

}  // namespace

BENCHMARK(dialog_data)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(game_end)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(ratings_rows)->Arg(1)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
