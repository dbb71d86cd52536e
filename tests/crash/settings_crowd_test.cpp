// Copies of the program crowding one settings file: N processes each end M
// games on one lexor.ini through the program's store of a game's end
// (store_game_statistics), as fast as they can. Afterwards the file counts
// exactly the stores that reported success, for each player and for the
// computer; every store that did not reach the file said so, with a reason
// for the player; no other line changed and no temporary file is left.
//   settings_crowd_test [FOLDER]          (the test's folder is made in FOLDER,
//                                          by default the system's temporary one)
//   LEXOR_CROWD_PROCESSES=8 LEXOR_CROWD_GAMES=2000 settings_crowd_test FOLDER
//                                         (4 processes of 100 games unless told)
#include <sys/statfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "records/game_settings.h"
#include "records/settings.h"
#include "records/settings_keys.h"
#include "tests/hostile/hostile_table.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace {

using lexor::text;
using lexor::text_view;

const char16_t* const initial =
    u"; the crowd's file\r\n"
    u"[Game]\r\nUserNumber=2\r\nlastuser=Анна\r\nlastlevel=3\r\nWhoStarts=1\r\n"
    u"computer_rating=0\r\ncomputer_games=0\r\ncomputer_wins=0\r\n"
    u"[User1]\r\nusername=Анна\r\nuserrating=0\r\nusergames=0\r\nuserwins=0\r\n"
    u"[User2]\r\nusername=Борис\r\nuserrating=0\r\nusergames=0\r\nuserwins=0\r\n"
    u"[Voc]\r\nVocname=/home/anna/словари/r5.txt\r\n";

int from_environment(const char* name, int otherwise) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : otherwise;
}

// What one process tells of its stores: per player (1 or 2) the games stored
// and the player's wins among them, and the failures with their reasons.
struct tally {
  int stored = 0;
  int player_wins = 0;
  int failed = 0;
  int failed_silently = 0;  // a failure without a reason to tell
};

// A game's end for player 1 or 2; the player wins every other game.
lexor::stored_statistics end_game(text_view file, int player, int game) {
  const text section = player == 1 ? u"1" : u"2";
  return lexor::store_game_statistics(file, section, {}, {},
                                      [game](lexor::side_statistics& p, lexor::side_statistics& c) {
                                        const bool player_won = game % 2 == 0;
                                        ++p.games;
                                        ++c.games;
                                        if (player_won) {
                                          ++p.wins;
                                        } else {
                                          ++c.wins;
                                        }
                                        p.rating = static_cast<std::int16_t>(p.wins * 100 / p.games);
                                        c.rating = static_cast<std::int16_t>(c.wins * 100 / c.games);
                                      });
}

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "FAILED: %s\n", why.c_str());
  std::exit(1);
}

int stored_number(text_view file, text_view section, text_view key) {
  return lexor::read_number_setting(file, section, key);
}

std::string file_system_of(const std::filesystem::path& folder) {
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0) return "unknown";
  if (fs.f_type == 0x01021994) return "tmpfs (memory)";
  char hex[32];
  std::snprintf(hex, sizeof hex, "type 0x%lx (disk)", static_cast<unsigned long>(fs.f_type));
  return hex;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int processes = from_environment("LEXOR_CROWD_PROCESSES", 4);
  const int games = from_environment("LEXOR_CROWD_GAMES", 100);
  const std::filesystem::path under =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path();
  lexor::testing::temp_folder folder(under);
  const auto file = folder / "lexor.ini";
  const text path = file.u16string();
  lexor::testing::write_bytes(file, *lexor::encode_cp1251(initial));
  std::printf("%d processes x %d game ends on %s, %s\n", processes, games, file.c_str(),
              file_system_of(folder.path()).c_str());

  // Each process writes its tally into a pipe of its own before it ends.
  struct child {
    pid_t pid;
    int report;
    int player;
  };
  std::vector<child> children;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < processes; ++i) {
    int fds[2];
    if (::pipe(fds) != 0) fail("no pipe");
    const int player = i % 2 + 1;
    const pid_t pid = lexor::testing::in_child([&] {
      ::close(fds[0]);
      tally t;
      for (int game = 0; game < games; ++game) {
        const lexor::stored_statistics s = end_game(path, player, game);
        if (s.store) {
          ++t.stored;
          t.player_wins += game % 2 == 0;
        } else {
          ++t.failed;
          if (lexor::write_failure_reason(s.store).empty()) ++t.failed_silently;
          std::fprintf(stderr, "process %d, game %d: %s\n", i, game,
                       lexor::profile_failure_name(s.store.failure));
        }
      }
      return ::write(fds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    });
    ::close(fds[1]);
    children.push_back({pid, fds[0], player});
  }

  std::map<int, tally> by_player;
  int stored = 0, failed = 0;
  for (const child& c : children) {
    tally t;
    const bool reported = ::read(c.report, &t, sizeof t) == static_cast<ssize_t>(sizeof t);
    ::close(c.report);
    if (!lexor::testing::ended_well(c.pid) || !reported) fail("a process did not end its games");
    if (t.failed_silently > 0) fail("a store failed without a reason to tell");
    tally& p = by_player[c.player];
    p.stored += t.stored;
    p.player_wins += t.player_wins;
    p.failed += t.failed;
    stored += t.stored;
    failed += t.failed;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  // The file counts every store that reported success, and no other.
  int computer_wins = 0;
  for (const auto& [player, t] : by_player) {
    const text section = lexor::user_section(player);
    const int games_in_file = stored_number(path, section, lexor::key::user_games);
    const int wins_in_file = stored_number(path, section, lexor::key::user_wins);
    std::printf("player %d: %d games stored, %d failed; the file counts %d games, %d wins\n", player,
                t.stored, t.failed, games_in_file, wins_in_file);
    if (games_in_file != t.stored || wins_in_file != t.player_wins)
      fail("player " + std::to_string(player) + "'s games in the file are not the stores that succeeded");
    computer_wins += t.stored - t.player_wins;
  }
  const int computer_games = stored_number(path, lexor::section::game, lexor::key::computer_games);
  std::printf("computer: the file counts %d games, %d wins; %d stored in all, %d failed, %.1f s\n",
              computer_games, stored_number(path, lexor::section::game, lexor::key::computer_wins), stored,
              failed, seconds);
  if (computer_games != stored ||
      stored_number(path, lexor::section::game, lexor::key::computer_wins) != computer_wins)
    fail("the computer's games in the file are not the stores that succeeded");
  if (stored + failed != processes * games) fail("stores went missing from the tallies");

  // The lines no game end writes are as they were.
  const std::string bytes = lexor::testing::read_bytes(file);
  for (const char16_t* line : {u"; the crowd's file\r\n", u"username=Анна\r\n", u"username=Борис\r\n",
                               u"[Voc]\r\nVocname=/home/anna/словари/r5.txt\r\n", u"UserNumber=2\r\n"}) {
    if (bytes.find(*lexor::encode_cp1251(line)) == std::string::npos)
      fail("a line no game end writes was lost: " + lexor::encode_utf8(line));
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    if (entry.path().filename() != "lexor.ini") fail("a file remains beside it: " + entry.path().string());
  lexor::testing::report_row(
      "Settings file", "copies of the program crowding one file",
      std::to_string(processes) + " processes × " + std::to_string(games) + " game ends on one lexor.ini (" +
          file_system_of(folder.path()) + ")",
      std::to_string(stored) + " stores told as done, " + std::to_string(failed) + " failures told",
      "yes: the file counts exactly the " + std::to_string(stored) +
          " stores told as done; no other line lost");
  return 0;
}
