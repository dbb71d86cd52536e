// A program that plays games into the journal as fast as it can, for the
// journal's crash test: at its start it goes on with the interrupted game
// the journal holds, if any, else it begins a game; after every whole turn it
// reports on its standard output
//   next GAME TURNS DIGEST    before the journal writes the turn (the digest
//                             of what the game goes on from,
//                             tests/journal/journal_games.h)
//   turn GAME TURNS           once it has written it
// and "end GAME" once a game's end is written; then it begins the next game.
//   journal_writer FOLDER DICTIONARY SEED [stored | ending]
// With "stored" it stops at its first game's end once lexor.ini has
// counted the game, before the journal's end is written; with "ending" once
// the journal has noted the end, before lexor.ini is written. It says
//   stored GAME
// there and waits to be killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/journal/journal_games.h"

int main(int argc, char* argv[]) {
  if (argc != 4 && argc != 5) return 2;
  const std::string hold = argc == 5 ? argv[4] : "";
  const std::filesystem::path folder = argv[1];
  const std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
  lexor::testing::journal_run run(folder, argv[2], seed);
  std::uint64_t game_seed = seed;
  bool resumed = run.resume() == lexor::resume_result::resumed;
  for (;;) {
    if (!resumed) {
      run.view().results.clear();
      if (run.start(u"Анна", static_cast<std::int16_t>(1 + game_seed % 5), game_seed % 2 == 0) !=
          lexor::start_result::started)
        return 3;
    }
    resumed = false;
    const std::int64_t id = run.journal().current_game();
    lexor::testing::true_player player(run.state(), ++game_seed);
    std::int64_t turns = static_cast<std::int64_t>(run.journal().turns_of(id).size());
    // The state a turn leaves is reported before the journal writes it, as
    // "next": a kill during the write's wait for the disk may leave the
    // turn in the file. "turn" follows the moment the journal has it.
    run.events().before_turn = [&](const lexor::game_state& state, const lexor::random_source& random) {
      std::printf("next %lld %lld %llu\n", static_cast<long long>(id), static_cast<long long>(turns + 1),
                  static_cast<unsigned long long>(lexor::testing::state_digest(state, random)));
      std::fflush(stdout);
    };
    run.events().after_turn = [&](const lexor::game_state&, const lexor::random_source&) {
      if (run.journal().failed_writes() != 0) std::exit(4);
      std::printf("turn %lld %lld\n", static_cast<long long>(id), static_cast<long long>(++turns));
      std::fflush(stdout);
    };
    const auto stop_if = [&](const char* here) {
      if (hold != here) return;
      std::printf("stored %lld\n", static_cast<long long>(id));
      std::fflush(stdout);
      for (;;) ::pause();
    };
    run.events().after_ending = [&](const lexor::game_state&) { stop_if("ending"); };
    run.events().before_end = [&](const lexor::game_state&) { stop_if("stored"); };
    while (!run.ended()) run.turn(player.next(run.state()));
    std::printf("end %lld\n", static_cast<long long>(id));
    std::fflush(stdout);
  }
}
