// Hostile settings files under a whole session of the records: the dialog
// opens (reads the file, stores who starts), Анна presses Start and wins one
// game. Per row: what the dialog lists before and after, and that no line of
// the file is lost but those the session rewrites.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "records/game_settings.h"
#include "records/player_registry.h"
#include "records/settings.h"
#include "tests/hostile/hostile_table.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::written_key;

std::string cp1251(text_view t) { return encode_cp1251(t).value(); }

const std::string game_section = cp1251(
    u"[Game]\r\nUserNumber=2\r\nlastuser=Анна\r\nlastlevel=3\r\nWhoStarts=1\r\n"
    u"computer_games=7\r\ncomputer_wins=4\r\ncomputer_rating=57\r\n");
const std::string players = cp1251(
    u"[User1]\r\nusername=Анна\r\nuserrating=33\r\nusergames=3\r\nuserwins=1\r\n"
    u"[User2]\r\nusername=Борис\r\nuserrating=50\r\nusergames=4\r\nuserwins=2\r\n");
// Joined from the two strings above, which must stay defined before it: strings at namespace level
// are initialized in the order they stand in the file.
const std::string stored = game_section + players + "[Voc]\r\nVocname=r5.txt\r\n";

// The number is put in as raw file bytes, so a caller with Cyrillic text encodes it first. The 12
// is the length of "UserNumber=2", which must stay in game_section as it is for the search to find
// it.
std::string with_user_number(const std::string& number) {
  std::string s = stored;
  s.replace(s.find("UserNumber=2"), 12, "UserNumber=" + number);
  return s;
}

// What the two players and the computer read as, before and after Анна's win.
const char* const listed_stored = "Анна 33/3/1; Борис 50/4/2; computer 57/7/4";
// Each triple is rating/games/wins. Анна goes from 3 games and 1 win to 4 and 2, so her rating is
// 2 * 100 / 4 = 50; the computer goes from 7 games to 8 with its 4 wins unchanged, which gives 4 *
// 100 / 8 = 50.
const char* const listed_after_win = "Анна 50/4/2; Борис 50/4/2; computer 50/8/4";

// One hostile file and what the session must make of it. The members after listed_after have
// defaults, so a row that anyone can run, with no further check and no failed store, leaves them
// out.
struct settings_row {
  const char* name;
  const char* input;
  // Makes lexor.ini (or what stands in its place) in the folder.
  std::function<void(const fs::path& folder)> make;
  std::string listed_before;  // as testing::listed gives it, players with a name only
  std::string listed_after;   // after the session; the same as before when nothing could be stored
  // Rows whose outcome depends on the rights of the process: root is not held back by a folder's
  // mode, and an ordinary user cannot give a file away.
  enum { anyone, unprivileged, root } who = anyone;
  // A further check after the session, giving a note for the table ("" when none).
  std::function<std::string(const fs::path& folder)> also = nullptr;
  // The reason the player is told of the first store that failed ("" when
  // every store reached the file).
  std::string told = "";
};

// gtest finds this by its name and argument type, and prints the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const settings_row& row, std::ostream* out) { *out << row.name; }

void put(const fs::path& file, const std::string& bytes) { testing::write_bytes(file, bytes); }

constexpr uid_t nobody = 65534;

// A private file of the player's beside the folder, which a link names.
const std::string private_notes = "notes the player keeps to himself\n";

// The name is made from the folder's own, so /tmp/abc gives /tmp/abc-notes.txt. The file lies
// outside the folder, so whoever makes it must also see to its removal.
fs::path notes_of(const fs::path& folder) {
  return folder.parent_path() / (folder.filename().string() + "-notes.txt");
}

// Called once the session is over. EXPECT does not return, so the notes are removed even when they
// were changed, and the error code keeps a failed removal from throwing.
std::string notes_untouched(const fs::path& d) {
  EXPECT_EQ(read_bytes(notes_of(d)), private_notes);
  std::error_code ec;
  fs::remove(notes_of(d), ec);
  return "the file the link names untouched";
}

// Built by the same function that gives the text the player is told, so a row fixes which failure
// is reported and not its wording.
std::string reason(profile_failure failure) { return encode_utf8(write_failure_reason({failure, 0})); }

// The fixed seed gives the same bytes on every run. The garbage row needs that, since its expected
// listings hold for bytes in which no section is found.
std::string random_bytes(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// The players with a name, as the name list shows them, and the computer.
std::string shown(const parameters_record& r) {
  parameters_record named = r;
  std::erase_if(named.players.players, [](const player_record& p) { return p.name.empty(); });
  return testing::listed(named);
}

// Built at the first call and kept for the whole run. Two rows show which of two values counts:
// with a second [Game] the computer's games are read as 7 and become 8, so the later 99 is passed
// over, and binary garbage starts Анна from nothing, so her win reads 100/1/1.
const std::vector<settings_row>& rows() {
  static const std::vector<settings_row> table = {
      {"a folder", "a folder named lexor.ini, holding a file",
       [](const fs::path& d) {
         fs::create_directory(d / "lexor.ini");
         put(d / "lexor.ini" / "inside.txt", "kept");
       },
       "computer 0/0/0", "computer 0/0/0", settings_row::anyone,
       [](const fs::path& d) {
         EXPECT_TRUE(fs::is_directory(d / "lexor.ini"));
         EXPECT_EQ(read_bytes(d / "lexor.ini" / "inside.txt"), "kept");
         return std::string("the folder and its file untouched");
       },
       reason(profile_failure::not_a_file)},
      {"a read-only file", "mode 0444, written as root and as an ordinary user",
       [](const fs::path& d) {
         put(d / "lexor.ini", stored);
         // The row runs for root too and expects the same refusal. The system lets root write a
         // file of mode 0444, so the store has to go by the mode itself and not wait for the write
         // to fail.
         fs::permissions(d / "lexor.ini",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       listed_stored, listed_stored, settings_row::anyone, nullptr, reason(profile_failure::read_only_file)},
      {"a read-only folder", "folder mode 0555, the file writable",
       [](const fs::path& d) {
         put(d / "lexor.ini", stored);
         // The file is put first, because afterwards an ordinary user can make nothing in the
         // folder. That also rules out a temporary file beside it, so the store has to write
         // lexor.ini in place.
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
       },
       listed_stored, listed_after_win, settings_row::unprivileged,
       [](const fs::path& d) {
         std::size_t entries = 0;
         for ([[maybe_unused]] const auto& e : fs::directory_iterator(d)) ++entries;
         EXPECT_EQ(entries, 1u) << "written in place, no file beside it";
         return std::string("written in place");
       }},
      {"a huge UserNumber", "UserNumber=99999999",
       [](const fs::path& d) { put(d / "lexor.ini", with_user_number("99999999")); }, listed_stored,
       listed_after_win},
      {"a negative UserNumber", "UserNumber=-5",
       [](const fs::path& d) { put(d / "lexor.ini", with_user_number("-5")); }, listed_stored,
       listed_after_win},
      {"a garbage UserNumber", "UserNumber=два",
       [](const fs::path& d) { put(d / "lexor.ini", with_user_number(cp1251(u"два"))); }, listed_stored,
       listed_after_win},
      {"a UTF-8 byte-order mark", "EF BB BF before [Game]",
       [](const fs::path& d) { put(d / "lexor.ini", "\xEF\xBB\xBF" + stored); }, listed_stored,
       listed_after_win, settings_row::anyone,
       [](const fs::path& d) {
         // rfind with position 0 looks at the start of the string alone, so 0 means that the file
         // still begins with the mark and [Game] right after it.
         EXPECT_EQ(read_bytes(d / "lexor.ini").rfind("\xEF\xBB\xBF[Game]", 0), 0u);
         return std::string("the mark kept");
       }},
      {"a second [Game] section", "a later [Game] with computer_games=99",
       [](const fs::path& d) { put(d / "lexor.ini", stored + "[Game]\r\ncomputer_games=99\r\n"); },
       listed_stored, listed_after_win},
      {"binary garbage", "4096 random bytes, no section",
       [](const fs::path& d) { put(d / "lexor.ini", random_bytes(4096)); }, "computer 0/0/0",
       "Анна 100/1/1; computer 0/1/0"},
      {"very long values", "a 300-letter name for Борис, a 10000-digit computer_wins",
       [](const fs::path& d) {
         std::string s = stored;
         // Борис is five bytes in Windows-1251 and 0xE1 is the letter б there. The listing shows
         // 254 of the 300 letters, while the line in the file must survive at full length, as his
         // keys are not among those the session rewrites.
         s.replace(s.find(cp1251(u"Борис")), 5, std::string(300, '\xE1'));
         // The 15 is the length of "computer_wins=4". Ten thousand nines are expected to read as
         // 32767, the largest 16-bit value, and not to wrap round or turn into 0.
         s.replace(s.find("computer_wins=4"), 15, "computer_wins=" + std::string(10000, '9'));
         put(d / "lexor.ini", s);
       },
       "Анна 33/3/1; бббббббб… (254 letters) 50/4/2; computer 57/7/32767",
       "Анна 50/4/2; бббббббб… (254 letters) 50/4/2; computer 100/8/32767"},
      {"another user's file", "owned by nobody, written by root",
       [](const fs::path& d) {
         put(d / "lexor.ini", stored);
         // ASSERT needs a function that returns void, which make is and also is not, so the later
         // checks use EXPECT. A failure here leaves this lambda alone; the session still runs
         // afterwards.
         ASSERT_EQ(::chown((d / "lexor.ini").c_str(), 65534, 65534), 0);
       },
       listed_stored, listed_after_win, settings_row::root,
       [](const fs::path& d) {
         struct stat st {};
         EXPECT_EQ(::stat((d / "lexor.ini").c_str(), &st), 0);
         // A file newly made by root would belong to root, so a store that puts a new file in the
         // old one's place has to hand the owner and group over.
         EXPECT_EQ(st.st_uid, 65534u);
         EXPECT_EQ(st.st_gid, 65534u);
         return std::string("owner nobody kept");
       }},
      {"the player's own link", "lexor.ini a link of the player's to a file of the player's",
       [](const fs::path& d) {
         fs::create_directory(d / "kept");
         put(d / "kept" / "real.ini", stored);
         // The target is relative and is resolved from the folder the link stands in, so it leads
         // to kept/real.ini whatever the working directory is.
         fs::create_symlink("kept/real.ini", d / "lexor.ini");
       },
       listed_stored, listed_after_win, settings_row::anyone,
       [](const fs::path& d) {
         // Renaming a new file onto lexor.ini would replace the link itself and leave real.ini
         // with the old contents; the link and its target are therefore checked apart from the
         // listing.
         EXPECT_TRUE(fs::is_symlink(d / "lexor.ini"));
         EXPECT_EQ(fs::read_symlink(d / "lexor.ini"), "kept/real.ini");
         return std::string("followed: the file it names written, the link kept");
       }},
      {"another user's link", "lexor.ini a link of nobody's to a private file of the player's",
       [](const fs::path& d) {
         put(notes_of(d), private_notes);
         fs::create_symlink(notes_of(d), d / "lexor.ini");
         // lchown changes the owner of the link; chown would follow it and give away the notes
         // instead.
         ASSERT_EQ(::lchown((d / "lexor.ini").c_str(), nobody, nobody), 0);
       },
       "computer 0/0/0", "computer 0/0/0", settings_row::root, notes_untouched,
       reason(profile_failure::refused_link)},
      {"a link in another user's folder", "the folder nobody's, lexor.ini a link to a private file",
       [](const fs::path& d) {
         put(notes_of(d), private_notes);
         fs::create_symlink(notes_of(d), d / "lexor.ini");
         // The link stays the test user's own here, so the folder's owner alone must be enough for
         // the refusal. The folder is given away last, when all it needs is in it.
         ASSERT_EQ(::chown(d.c_str(), nobody, nobody), 0);
       },
       "computer 0/0/0", "computer 0/0/0", settings_row::root, notes_untouched,
       reason(profile_failure::refused_link)},
      {"planted temporary names", "100 links named as this writer's temporary files, to a private file",
       [](const fs::path& d) {
         put(d / "lexor.ini", stored);
         put(notes_of(d), private_notes);
         // The names carry this process's id because the store runs in this same process. They
         // must follow the writer's own naming, with the numbers 0 to 99, or the store would find
         // a free name and the row would no longer meet names_taken.
         for (int i = 0; i < 100; ++i)
           fs::create_symlink(notes_of(d),
                              d / (".lexor.ini.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(i)));
       },
       listed_stored, listed_stored, settings_row::anyone,
       [](const fs::path& d) {
         std::size_t links = 0;
         // is_symlink counts as 0 or 1, so a link that was removed or replaced by a plain file
         // brings the sum below 100.
         for (const auto& e : fs::directory_iterator(d)) links += e.is_symlink();
         EXPECT_EQ(links, 100u);
         return notes_untouched(d) + ", the links neither followed nor removed";
       },
       reason(profile_failure::names_taken)},
      {"stale temporary files", "two left by a killed writer beside it",
       [](const fs::path& d) {
         put(d / "lexor.ini", stored);
         // Named like the planted links but with a number other than this process's id. It holds
         // computer_games=1, so the listing, which must still start from 7 games, also shows that
         // its contents were not taken up.
         put(d / ".lexor.ini.tmp-999999-0", "[Game]\r\ncomputer_games=1\r\n");
         put(d / ".lexor.ini.tmp-999999-1", "");
       },
       listed_stored, listed_after_win, settings_row::anyone,
       [](const fs::path& d) {
         for (const auto& e : fs::directory_iterator(d)) EXPECT_EQ(e.path().filename(), "lexor.ini");
         return std::string("the stale files removed");
       }},
  };
  return table;
}

class hostile_settings : public ::testing::TestWithParam<settings_row> {
 protected:
  // Gives the rights back that a row took away, before folder_ is destroyed and has to clear its
  // contents. The error codes are ignored because a row can end without a lexor.ini, for instance
  // when it was skipped.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(folder_.path(), fs::perms::owner_all, ec);
    fs::permissions(folder_ / "lexor.ini", fs::perms::owner_read | fs::perms::owner_write, ec);
  }
  testing::temp_folder folder_;
};

// Plays the session through the records' own functions: load, store who starts, register Анна,
// store the game's statistics. The file is then loaded again, so the second listing shows what
// reached the disk and not what is held in memory.
TEST_P(hostile_settings, plays_on_and_loses_no_line) {
  const settings_row& row = GetParam();
  // Both skips come before make, so a row that cannot run here creates nothing.
  if (row.who == settings_row::unprivileged && ::geteuid() == 0)
    GTEST_SKIP() << "root writes any file; the unprivileged run covers this row";
  if (row.who == settings_row::root && ::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  row.make(folder_.path());
  const fs::path ini = folder_ / "lexor.ini";
  const text path = ini.u16string();
  // is_regular_file follows links, so for a link row these are the bytes of the file it leads to.
  // With a folder in the file's place both texts are empty, and that row's own check looks after
  // its contents.
  const std::string before = fs::is_regular_file(ini) ? read_bytes(ini) : "";

  // The dialog opens, stores who starts as it read it, and Анна starts.
  parameters_record opened = load_parameters_data(path);
  store_who_starts(path, opened.who_starts != 0);
  // A copy, so that registering Анна does not change opened, which is still listed below as the
  // state before the session.
  player_table table = opened.players.players;
  const current_player anna = find_or_register_player(path, table, u"Анна");
  EXPECT_EQ(anna.name, u"Анна");

  // She wins the game, counted onto what the file holds at its end.
  const side_statistics& c = opened.computer;
  const stored_statistics end = store_game_statistics(
      path, anna.section, {anna.rating, anna.games, anna.wins}, c,
      [](side_statistics& player, side_statistics& computer) {
        ++player.games;
        ++player.wins;
        ++computer.games;
        // The games are raised before the division, so a new player with 0 games gives 1 * 100 / 1
        // = 100 and never divides by zero.
        player.rating = static_cast<std::int16_t>(player.wins * 100 / player.games);
        // Wins can exceed games in a hostile file: 32767 * 100 / 8 is 409587, which the cap turns
        // into 100 before the value is narrowed to 16 bits.
        computer.rating = static_cast<std::int16_t>(std::min(100, computer.wins * 100 / computer.games));
      });

  const std::string after = fs::is_regular_file(ini) ? read_bytes(ini) : "";
  const std::string listed_after = shown(load_parameters_data(path));
  EXPECT_EQ(shown(opened), row.listed_before);
  EXPECT_EQ(listed_after, row.listed_after);

  const text user = user_section(anna.section);
  const std::string user8 = encode_setting(user);
  // The lines the session may rewrite. The keys of Борис and [Voc] are not listed, so losing one
  // of those lines fails the row even when the listing still looks right.
  const std::vector<written_key> written = {{"Game", "WhoStarts"},     {"Game", "lastuser"},
                                            {"Game", "UserNumber"},    {"Game", "computer_games"},
                                            {"Game", "computer_wins"}, {"Game", "computer_rating"},
                                            {user8, "username"},       {user8, "userrating"},
                                            {user8, "usergames"},      {user8, "userwins"}};
  EXPECT_EQ(testing::first_lost_line(before, after, written), "");
  std::string kept = testing::kept_cell(before, after, written);
  if (row.also) {
    // Runs after the file was read for the last time, because a row's check may remove the notes
    // that a link leads to.
    const std::string note = row.also(folder_.path());
    if (!note.empty()) kept += "; " + note;
  }
  // What the game tells the player: the reason of the first failed store
  // (at Start, else at the game's end), once.
  const profile_write_result& failed = !anna.store ? anna.store : end.store;
  const std::string told = encode_utf8(write_failure_reason(failed));
  EXPECT_EQ(told, row.told);
  std::string seen =
      "the dialog lists " + shown(opened) + "; after Анна's win " +
      (listed_after == shown(opened) ? std::string("nothing could be stored") : "it lists " + listed_after);
  if (!told.empty()) seen += "; told: «" + told + "»";
  testing::report_row("Settings file", row.name, row.input, seen, kept);
}

// Row names contain spaces and apostrophes, which gtest does not accept in test names, so the
// names come from by_row_name.
INSTANTIATE_TEST_SUITE_P(rows, hostile_settings, ::testing::ValuesIn(rows()), testing::by_row_name);

}  // namespace
}  // namespace lexor
