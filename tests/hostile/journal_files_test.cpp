// Hostile journal files under a whole game: the journal is opened as the
// program opens it at start, Анна plays a game of two whole turns and wins,
// and a second copy of the program reads the players. Per row: what the
// player is told (at most once), whether the game went into a journal, and
// that nothing stored before is lost: a file that is not the journal's to
// write stays byte for byte, a damaged one is moved aside whole.
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/random_source.h"
#include "journal/game_journal.h"
#include "tests/hostile/hostile_table.h"
#include "tests/journal/journal_games.h"
#include "tests/support/temp_folder.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::started_game;

constexpr std::int64_t day_of_play = 1'798'934'400;  // 2027-01-03, 00:00 UTC
constexpr const char* aside_today = "lexor-journal.damaged-2027-01-03.sqlite";

struct session {
  std::vector<text> told;
  journal_mode mode = journal_mode::closed;
  journal_fault fault = journal_fault::none;
};

// The program's start, a game of two whole turns and its end; what the
// player is told is taken after each step, as the program does.
session play_one_game(const fs::path& file, const journal_options& options = {}) {
  session s;
  journal_options with_day = options;
  with_day.clock = [] { return day_of_play; };
  game_journal journal(file, with_day);
  const auto take = [&] {
    if (auto m = journal.take_message()) s.told.push_back(*m);
  };
  take();
  clock_seeded_random random([] { return std::uint64_t{7}; });
  random.reseed();
  game_state state = started_game();
  journal.game_begun(state, random);
  take();
  for (const text_view word : {u"шрифт", u"вилка"}) {
    ++state.round_count;
    journal.turn_completed(state, {u"1", text(word), u"ковер", 1, 2}, random);
    take();
  }
  state.outcome = outcome_player_guessed;
  journal.game_ended(state, turn_report{u"2", u"дебют", u"", 5, 1});
  take();
  s.mode = journal.mode();
  s.fault = journal.fault();
  return s;
}

// Games that a second copy of the program finds in the file.
std::size_t games_in(const fs::path& file) {
  game_journal journal(file);
  return journal.games_of(u"Анна").size();
}

// A journal holding one game of Анна's, closed again.
void one_game_before(const fs::path& file) { play_one_game(file); }

std::string random_bytes(std::size_t size) {
  std::mt19937 random(11);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

void set_user_version(const fs::path& file, int version) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  const std::string sql = "PRAGMA user_version = " + std::to_string(version);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

bool is_root() { return ::geteuid() == 0; }

// A file system of its own for a row, mounted by root; nothing when it
// cannot be (not root, or no right to mount here).
class small_disk {
 public:
  small_disk(const fs::path& at, const std::string& options) : at_(at) {
    fs::create_directories(at_);
    mounted_ = is_root() && ::mount("tmpfs", at_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~small_disk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  void make_read_only() {
    if (mounted_) mounted_ = ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// The file system a row mounts, unmounted at the end of the row.
std::optional<small_disk>& row_disk() {
  static std::optional<small_disk> disk;
  return disk;
}

struct journal_row {
  const char* name;
  const char* input;
  // Makes what stands at the journal's place; the journal's path is given.
  // Returns false when the row cannot be made here (and is skipped).
  std::function<bool(const fs::path& folder, fs::path& journal, journal_options& options)> make;
  journal_fault fault;    // what the session ends with
  bool told;              // the player is told (once)
  std::size_t games_now;  // games a second copy finds at the journal's path afterwards
  enum { anyone, unprivileged } who = anyone;
  // What else must hold afterwards: "" when it does, else what went wrong.
  std::function<std::string(const fs::path& folder, const fs::path& journal)> also = nullptr;
};

void PrintTo(const journal_row& row, std::ostream* out) { *out << row.name; }

std::string unchanged(const fs::path& file, const std::string& before) {
  return read_bytes(file) == before ? "" : "the file changed";
}

std::string moved_aside_whole(const fs::path& folder, const std::string& before) {
  const fs::path aside = folder / aside_today;
  if (!fs::exists(aside)) return std::string("no ") + aside_today;
  return read_bytes(aside) == before ? "" : "the file moved aside is not the file that stood there";
}

// Bytes kept per row, by the row's name (each row runs in a fresh folder).
std::string& kept_bytes() {
  static std::string bytes;
  return bytes;
}

const journal_row journal_rows[] = {
    {"none_yet", "no journal yet", [](auto&, auto&, auto&) { return true; }, journal_fault::none, false, 1},
    {"a_journal_of_this_version", "a journal with one game",
     [](auto&, const fs::path& journal, auto&) {
       one_game_before(journal);
       return true;
     },
     journal_fault::none, false, 2},
    {"a_folder_in_its_place", "a folder named lexor-journal.sqlite",
     [](auto&, const fs::path& journal, auto&) {
       fs::create_directory(journal);
       testing::write_bytes(journal / "notes.txt", "mine");
       return true;
     },
     journal_fault::not_a_file, true, 0, journal_row::anyone,
     [](auto&, const fs::path& journal) {
       return read_bytes(journal / "notes.txt") == "mine" ? "" : "the folder's file changed";
     }},
    {"not_a_database", "64 KiB of random bytes",
     [](auto&, const fs::path& journal, auto&) {
       kept_bytes() = random_bytes(65536);
       testing::write_bytes(journal, kept_bytes());
       return true;
     },
     journal_fault::not_a_database, true, 1, journal_row::anyone,
     [](const fs::path& folder, auto&) { return moved_aside_whole(folder, kept_bytes()); }},
    {"damaged", "a journal with one game, its pages after the first overwritten",
     [](auto&, const fs::path& journal, auto&) {
       one_game_before(journal);
       std::string bytes = read_bytes(journal);
       const std::string noise = random_bytes(bytes.size());
       for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = noise[i];
       testing::write_bytes(journal, bytes);
       kept_bytes() = bytes;
       return true;
     },
     journal_fault::damaged, true, 1, journal_row::anyone,
     [](const fs::path& folder, auto&) { return moved_aside_whole(folder, kept_bytes()); }},
    {"damaged_twice_in_a_day", "a damaged journal where one was put aside today already",
     [](const fs::path& folder, const fs::path& journal, auto&) {
       testing::write_bytes(folder / aside_today, "the first");
       kept_bytes() = random_bytes(8192);
       testing::write_bytes(journal, kept_bytes());
       return true;
     },
     journal_fault::not_a_database, true, 1, journal_row::anyone,
     [](const fs::path& folder, auto&) -> std::string {
       if (read_bytes(folder / aside_today) != "the first") return "the first file put aside was overwritten";
       const fs::path second = folder / "lexor-journal.damaged-2027-01-03-2.sqlite";
       return read_bytes(second) == kept_bytes() ? "" : "the second is not beside it whole";
     }},
    {"a_newer_version", "a journal with one game, of schema version 99",
     [](auto&, const fs::path& journal, auto&) {
       one_game_before(journal);
       set_user_version(journal, 99);
       kept_bytes() = read_bytes(journal);
       return true;
     },
     journal_fault::newer_version, true, 1, journal_row::anyone,
     [](auto&, const fs::path& journal) { return unchanged(journal, kept_bytes()); }},
    {"a_full_disk_in_the_file", "a journal that may not grow beyond its 7 pages of tables",
     [](auto&, auto&, journal_options& options) {
       options.max_pages = 7;
       return true;
     },
     journal_fault::no_space, true, 0},
    {"a_full_disk", "a file system of 256 KiB, full but for 16 KiB",
     [](const fs::path& folder, fs::path& journal, auto&) {
       auto& disk = row_disk();
       disk.emplace(folder / "disk", "size=256k");
       if (!disk->mounted()) return false;
       journal = folder / "disk" / "lexor-journal.sqlite";
       testing::write_bytes(folder / "disk" / "filler", std::string(240 * 1024, 'x'));
       return true;
     },
     journal_fault::no_space, true, 0},
    {"a_read_only_disk", "a journal with one game on a file system mounted read-only",
     [](const fs::path& folder, fs::path& journal, auto&) {
       auto& disk = row_disk();
       disk.emplace(folder / "disk", "size=1m");
       if (!disk->mounted()) return false;
       journal = folder / "disk" / "lexor-journal.sqlite";
       one_game_before(journal);
       kept_bytes() = read_bytes(journal);
       disk->make_read_only();
       return disk->mounted();
     },
     journal_fault::read_only_disk, true, 1, journal_row::anyone,
     [](auto&, const fs::path& journal) { return unchanged(journal, kept_bytes()); }},
    {"a_read_only_folder", "no journal yet, the folder mode 0555",
     [](const fs::path& folder, auto&, auto&) {
       fs::permissions(folder, fs::perms(0555));
       return true;
     },
     journal_fault::no_permission, true, 0, journal_row::unprivileged},
    {"a_read_only_file", "a journal with one game, mode 0444",
     [](auto&, const fs::path& journal, auto&) {
       one_game_before(journal);
       fs::permissions(journal, fs::perms(0444));
       kept_bytes() = read_bytes(journal);
       return true;
     },
     journal_fault::no_permission, true, 1, journal_row::anyone,
     [](auto&, const fs::path& journal) { return unchanged(journal, kept_bytes()); }},
    {"a_link_of_the_users_own", "a symbolic link of the user's to his journal elsewhere",
     [](const fs::path& folder, const fs::path& journal, auto&) {
       fs::create_directory(folder / "elsewhere");
       fs::permissions(folder / "elsewhere", fs::perms(0700));
       one_game_before(folder / "elsewhere" / "journal.sqlite");
       fs::create_symlink(folder / "elsewhere" / "journal.sqlite", journal);
       return true;
     },
     journal_fault::none, false, 2, journal_row::anyone,
     [](auto&, const fs::path& journal) { return fs::is_symlink(journal) ? "" : "the link was replaced"; }},
    {"a_link_of_another_user", "a symbolic link owned by nobody in a sticky folder, to a file of the user's",
     [](const fs::path& folder, fs::path& journal, auto&) {
       if (!is_root()) return false;
       fs::create_directory(folder / "shared");
       fs::permissions(folder / "shared", fs::perms(01777));
       kept_bytes() = "private notes\n";
       testing::write_bytes(folder / "notes.txt", kept_bytes());
       journal = folder / "shared" / "lexor-journal.sqlite";
       fs::create_symlink(folder / "notes.txt", journal);
       return ::lchown(journal.c_str(), 65534, 65534) == 0;
     },
     journal_fault::symbolic_link, true, 0, journal_row::anyone,
     [](const fs::path& folder, auto&) { return unchanged(folder / "notes.txt", kept_bytes()); }},
    {"a_link_that_leads_nowhere", "a symbolic link to a missing file",
     [](const fs::path& folder, const fs::path& journal, auto&) {
       fs::create_symlink(folder / "missing" / "journal.sqlite", journal);
       return true;
     },
     journal_fault::broken_link, true, 0},
};

class hostile_journal : public ::testing::TestWithParam<journal_row> {};

TEST_P(hostile_journal, the_game_goes_on_told_once_and_nothing_stored_is_lost) {
  const journal_row& row = GetParam();
  if (row.who == journal_row::unprivileged && is_root())
    GTEST_SKIP() << "root writes whatever the mode says; run as nobody by hostile_rows_unprivileged";
  testing::temp_folder folder;
  fs::path journal = folder / "lexor-journal.sqlite";
  journal_options options;
  if (!row.make(folder.path(), journal, options)) GTEST_SKIP() << "cannot be made here (needs root)";

  const session s = play_one_game(journal, options);

  EXPECT_EQ(s.fault, row.fault);
  ASSERT_EQ(s.told.size(), row.told ? 1u : 0u);
  if (row.told) {
    const std::string told = encode_utf8(s.told.front());
    EXPECT_NE(told.find(encode_utf8(journal_fault_reason(row.fault))), std::string::npos) << told;
  }
  fs::permissions(folder.path(), fs::perms(0700));
  EXPECT_EQ(games_in(journal), row.games_now);
  const std::string also = row.also ? row.also(folder.path(), journal) : "";
  EXPECT_EQ(also, "");

  std::string kept = also.empty() ? "yes" : "NO: " + also;
  if (row.games_now > 0) kept += "; " + std::to_string(row.games_now) + " game(s) in the journal";
  row_disk().reset();
  testing::report_row("Journal file", row.name, row.input,
                      testing::seen_messages(s.told, "the game goes on, nothing is told"), kept);
}

INSTANTIATE_TEST_SUITE_P(rows, hostile_journal, ::testing::ValuesIn(journal_rows),
                         [](const ::testing::TestParamInfo<journal_row>& row) { return row.param.name; });

}  // namespace
}  // namespace lexor
