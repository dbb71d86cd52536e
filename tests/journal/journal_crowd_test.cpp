// Copies of the program crowding one journal: N processes each play M games
// (the Start, two whole turns, the end) into one journal file as fast as they
// can. Afterwards the journal holds, whole with both turns, exactly the
// games whose every write each process saw succeed, and every write that
// did not reach the file was told (the journal's fault, with a message for the
// player); the file passes SQLite's integrity check.
//   journal_crowd_test [FOLDER]          (the test's folder is made in FOLDER,
//                                         by default the system's temporary one)
//   LEXOR_CROWD_PROCESSES=8 LEXOR_CROWD_GAMES=500 journal_crowd_test FOLDER
//                                        (4 processes of 25 games unless told)
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/random_source.h"
#include "journal/game_journal.h"
#include "tests/hostile/hostile_table.h"
#include "tests/journal/journal_games.h"
#include "tests/support/child_process.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace {

using lexor::text;

int from_environment(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : otherwise;
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "FAILED: %s\n", why.c_str());
  std::exit(1);
}

text player_of(int process) { return u"Игрок " + lexor::decimal_text(static_cast<std::int16_t>(process)); }

lexor::game_state started_game(int process) {
  lexor::game_state state = lexor::testing::started_game();
  state.player_name = player_of(process);
  state.player_section = lexor::decimal_text(static_cast<std::int16_t>(process));
  state.level = 5;
  return state;
}

// What one process saw: the ends written, the writes that failed and were
// told, and those that failed untold.
struct tally {
  int ended = 0;
  int failed_told = 0;
  int failed_untold = 0;
};

tally play(const std::filesystem::path& file, int process, int games) {
  tally t;
  lexor::game_journal journal(file);
  lexor::clock_seeded_random random([process] { return static_cast<std::uint64_t>(process); });
  random.reseed();
  bool told = false;
  for (int g = 0; g < games; ++g) {
    const std::int64_t failed_before = journal.failed_writes();
    lexor::game_state state = started_game(process);
    journal.game_begun(state, random);
    const bool begun = journal.current_game() != 0;
    for (std::int16_t turn = 1; turn <= 2; ++turn) {
      state.round_count = turn;
      journal.turn_completed(state, {u"1", u"шрифт", u"ковер", 1, 2}, random);
    }
    state.outcome = lexor::outcome_player_gave_up;
    journal.game_ended(state, std::nullopt);
    if (journal.take_message()) told = true;
    if (begun && journal.last_ended_game() != 0 && journal.failed_writes() == failed_before) {
      ++t.ended;
    } else if (told && journal.fault() != lexor::journal_fault::none) {
      // Told once per run: the first failure brought the message, the
      // journal's fault stays set for the rest.
      ++t.failed_told;
    } else {
      ++t.failed_untold;
    }
  }
  return t;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int processes = from_environment("LEXOR_CROWD_PROCESSES", 4);
  const int games = from_environment("LEXOR_CROWD_GAMES", 25);
  const std::filesystem::path base =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  std::string name = (base / "lexor-journal-crowd-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) fail("no folder in " + base.string());
  const std::filesystem::path folder(name);
  const std::filesystem::path file = folder / "lexor-journal.sqlite";
  { lexor::game_journal made(file); }

  const auto started = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  for (int p = 1; p <= processes; ++p) {
    children.push_back(lexor::testing::in_child([&, p] {
      const tally t = play(file, p, games);
      std::ofstream out(folder / ("tally-" + std::to_string(p)));
      out << t.ended << ' ' << t.failed_told << ' ' << t.failed_untold << '\n';
      return static_cast<bool>(out);
    }));
  }
  for (const pid_t child : children)
    if (!lexor::testing::ended_well(child)) fail("a process of the crowd did not end well");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  int ended = 0, failed = 0;
  lexor::game_journal journal(file);
  for (int p = 1; p <= processes; ++p) {
    std::ifstream in(folder / ("tally-" + std::to_string(p)));
    tally t;
    in >> t.ended >> t.failed_told >> t.failed_untold;
    if (!in) fail("no tally of process " + std::to_string(p));
    if (t.failed_untold != 0) fail(std::to_string(t.failed_untold) + " failed writes were not told");
    if (t.ended + t.failed_told != games) fail("a game went uncounted");
    // A game whose every write was seen to succeed is whole in the file;
    // those are all the whole games there.
    const auto rows = journal.games_of(player_of(p));
    int ended_rows = 0;
    for (const auto& g : rows)
      if (g.state == lexor::journal_state::ended && journal.turns_of(g.id).size() == 2) ++ended_rows;
    if (ended_rows != t.ended)
      fail("process " + std::to_string(p) + " saw " + std::to_string(t.ended) +
           " ends written, the journal holds " + std::to_string(ended_rows));
    ended += t.ended;
    failed += t.failed_told;
  }

  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
  const bool sound = sqlite3_step(check) == SQLITE_ROW &&
                     std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
  sqlite3_finalize(check);
  sqlite3_close(db);
  if (!sound) fail("the journal fails its integrity check");

  std::printf("%d processes x %d games in %.1f s on %s: %d ends written, %d failed and told\n", processes,
              games, seconds, folder.c_str(), ended, failed);
  lexor::testing::report_row(
      "Journal file", "copies of the program crowding one journal",
      std::to_string(processes) + " processes × " + std::to_string(games) + " games into one journal",
      std::to_string(ended) + " game ends written, " + std::to_string(failed) + " failures told",
      "yes: the journal holds exactly the " + std::to_string(ended) +
          " games whose writes were told as done, each with its turns and end; integrity_check ok");
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
