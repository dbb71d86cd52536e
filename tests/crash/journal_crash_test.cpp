// The journal survives its writer killed at any moment, during a turn's
// write or a game's end. A writer (journal_writer) plays games into the
// journal and is killed with SIGKILL at a random point; after each kill the
// file must pass SQLite's integrity check, and the game it was playing must
// either be ended in the journal or be open at its last whole turn: exactly
// the turns the writer reported (or one more, written but not yet
// reported), and going on from it must put the engine back in the state the
// writer reported for that turn. The next writer goes on with that game.
// Every third kill is aimed at a game's end: the writer stops there and is
// killed, in turn once lexor.ini has counted the game and before the
// journal's end is written, and once the journal has noted the end and
// before lexor.ini is written. Such a game is never offered again, it
// stands ended with its outcome, and after every kill lexor.ini counts
// exactly the games that the journal holds ended with the rating lexor.ini
// gave them: a game resumed and finished again would be counted twice.
//   journal_crash_test
//   LEXOR_CRASH_KILLS=200 journal_crash_test     (20 kills unless told)
//   LEXOR_CRASH_SEED=N                           (repeats a run)
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "journal/journal_history.h"
#include "records/game_settings.h"
#include "tests/crash/killed_writer.h"
#include "tests/journal/journal_games.h"
#include "tests/support/temp_folder.h"

namespace {

using clock_type = std::chrono::steady_clock;

using lexor::crash::fail;
using lexor::crash::writer;

// hold: "" for a writer that plays on until it is killed, "stored" or
// "ending" for one that stops at its first game's end as said above.
writer start_writer(const std::filesystem::path& folder, std::uint64_t seed, const std::string& hold) {
  std::vector<std::string> args{folder.string(), LEXOR_DICTIONARY, std::to_string(seed)};
  if (!hold.empty()) args.push_back(hold);
  return lexor::crash::start_writer(LEXOR_JOURNAL_WRITER, args);
}

// What the writers reported: per game, the digest after each whole turn;
// the game under way and its turns; the games ended.
struct reports {
  std::map<std::int64_t, std::map<std::int64_t, std::uint64_t>> digests;
  std::int64_t game = 0;
  std::int64_t turns = 0;
  std::map<std::int64_t, bool> ended;
  std::int64_t held = 0;  // the game whose end the writer stopped in
  int lines = 0;
};

// Reads what the writer has said, waiting up to `wait`; the lines read.
int read_reports(writer& w, reports& r, std::chrono::milliseconds wait) {
  return lexor::crash::read_lines(w, wait, [&r](const std::string& text) {
    std::istringstream line(text);
    std::string kind;
    long long game = 0;
    line >> kind >> game;
    if (kind == "next") {
      long long turns = 0;
      unsigned long long digest = 0;
      line >> turns >> digest;
      r.digests[game][turns] = digest;
      if (game != r.game) r.turns = 0;  // a game begun: none of its turns reported yet
      r.game = game;
    } else if (kind == "turn") {
      long long turns = 0;
      line >> turns;
      r.game = game;
      r.turns = turns;
    } else if (kind == "stored") {
      r.held = game;
    } else if (kind == "end") {
      r.ended[game] = true;
      r.game = 0;
      r.turns = 0;
    }
    ++r.lines;
  });
}

std::string integrity_of(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return "cannot open";
  sqlite3_stmt* check = nullptr;
  std::string result = "no answer";
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
      sqlite3_step(check) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
  sqlite3_finalize(check);
  sqlite3_close(db);
  return result;
}

// The games lexor.ini counts for Анна (player 1), and those the journal
// holds ended with the rating lexor.ini gave them: "" when they agree.
std::string counted_twice(lexor::game_journal& journal, const lexor::text& settings) {
  const auto stored = lexor::load_parameters_data(settings);
  const std::int64_t counted = stored.players.players.empty() ? 0 : stored.players.players[0].games;
  std::int64_t ended = 0;
  for (const lexor::journal_game& g : journal.games_of(u"Анна"))
    if (g.state == lexor::journal_state::ended && g.rating_after) ++ended;
  if (counted == ended) return {};
  return "lexor.ini counts " + std::to_string(counted) + " games, the journal holds " +
         std::to_string(ended) + " ended and counted";
}

}  // namespace

int main() {
  const auto [kills, seed] = lexor::crash::crash_run_of_environment();
  std::mt19937_64 random(seed);

  lexor::testing::temp_folder folder;
  const auto journal_file = folder / "lexor-journal.sqlite";
  reports r;
  int open_after = 0, ended_after = 0, one_more = 0, resumed_checked = 0, aimed = 0;
  auto report_gap = std::chrono::microseconds(2000);
  const auto started = clock_type::now();

  for (int kill = 1; kill <= kills; ++kill) {
    const bool aim = kill % 3 == 0;
    r.held = 0;
    writer w = start_writer(folder.path(), seed + static_cast<unsigned long long>(kill) * 1000,
                            aim ? (kill % 2 == 1 ? "stored" : "ending") : "");
    // Let a few reports pass, then kill at a random point within the next few;
    // or, aimed, once the writer stands at its game's end.
    const int wait_for = std::uniform_int_distribution<int>(1, 4)(random);
    auto last = clock_type::now();
    while (aim && r.held == 0)
      if (read_reports(w, r, std::chrono::milliseconds(20000)) == 0) fail("the writer reports nothing");
    for (int seen = 0; !aim && seen < wait_for;) {
      const int got = read_reports(w, r, std::chrono::milliseconds(20000));
      if (got == 0) fail("the writer reports nothing");
      const auto now = clock_type::now();
      report_gap =
          (report_gap * 3 + std::chrono::duration_cast<std::chrono::microseconds>(now - last) / got) / 4;
      last = now;
      seen += got;
    }
    if (!aim)
      std::this_thread::sleep_for(std::chrono::microseconds(
          std::uniform_int_distribution<std::int64_t>(0, 3 * report_gap.count())(random)));
    lexor::crash::kill_writer(w, [&] { return read_reports(w, r, std::chrono::milliseconds(0)) > 0; });

    const std::string integrity = integrity_of(journal_file);
    if (integrity != "ok") fail("kill " + std::to_string(kill) + ": integrity_check says " + integrity);

    lexor::game_journal journal(journal_file);
    if (journal.mode() != lexor::journal_mode::writable) fail("the journal is not writable after a kill");
    const lexor::text settings = lexor::settings_path_in(folder.text_path());
    const auto open = journal.interrupted_game_for(settings);
    const std::string where = "kill " + std::to_string(kill) + ": ";
    if (aim) {
      ++aimed;
      if (open && open->game.id == r.held) fail(where + "a game killed at its end is offered for resuming");
      bool ended = false;
      for (const lexor::journal_game& g : journal.games_of(u"Анна"))
        if (g.id == r.held)
          ended = g.state == lexor::journal_state::ended && g.outcome != lexor::journal_outcome::none;
      if (!ended) fail(where + "the game killed at its end does not stand ended with its outcome");
      r.ended[r.held] = true;
      r.game = 0;
      r.turns = 0;
    }
    if (const std::string twice = counted_twice(journal, settings); !twice.empty()) fail(where + twice);
    if (!open) {
      // Killed between a game's end and the next one's first whole turn.
      ++ended_after;
      continue;
    }
    ++open_after;
    const std::int64_t id = open->game.id;
    const auto turns = static_cast<std::int64_t>(open->turns.size());
    // A game begun but not yet reported on has its first whole turn to come.
    const std::int64_t reported = id == r.game ? r.turns : 0;
    if (r.ended.count(id)) fail("kill " + std::to_string(kill) + ": a game reported ended is open");
    if (turns != reported && turns != reported + 1)
      fail("kill " + std::to_string(kill) + ": the open game " + std::to_string(id) + " has " +
           std::to_string(turns) + " turns, " + std::to_string(reported) + " were reported of game " +
           std::to_string(r.game));
    if (turns == reported + 1) ++one_more;
    // Going on from it puts back the state the writer had after that turn.
    const auto& known = r.digests[id];
    if (const auto at = known.find(turns); at != known.end()) {
      lexor::game_state state;
      state.settings_path = settings;
      lexor::testing::recording_view view;
      lexor::clock_seeded_random generator([] { return std::uint64_t{0}; });
      lexor::player_table players;
      lexor::gamesubs game(state, view, generator, players, folder.text_path());
      if (game.resume_game(lexor::resume_point_of(*open)) != lexor::resume_result::resumed)
        fail("kill " + std::to_string(kill) + ": the open game does not go on");
      if (lexor::testing::state_digest(state, generator) != at->second)
        fail("kill " + std::to_string(kill) +
             ": the game goes on from another state than its last whole turn");
      ++resumed_checked;
    }
    // The next writer goes on with it; what it reports counts from here.
    r.game = id;
    r.turns = turns;
  }

  const double seconds = std::chrono::duration<double>(clock_type::now() - started).count();
  std::printf(
      "%d kills in %.1f s, %d reports; after the kill a game was open %d times (%d with a turn written but "
      "not "
      "reported, %d put back and compared), none open %d times; %d kills aimed at a game's end\n",
      kills, seconds, r.lines, open_after, one_more, resumed_checked, ended_after, aimed);
  return 0;
}
