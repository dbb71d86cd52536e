// Hostile places for the settings file at the program's start: a program
// folder that other users may write, another user's folder, links beside the
// program. Per row: where lexor.ini is kept, and that the file standing
// beside the program (or the file a link names) is as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "records/file_safety.h"
#include "records/settings_location.h"
#include "tests/hostile/hostile_table.h"
#include "tests/support/temp_folder.h"
#include "text/utf8.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

// Plants lexor.ini, or a link in its name, under a temporary folder with chosen modes and owners,
// then asks locate_settings where the settings belong. The parameterized test makes the folders
// game and home, lets the row's make spoil them, and reads the file at risk before and after the
// call. The row's expected value then picks the checks on the place, the path and the notice. A
// separate test covers a settings folder that is itself open to others. What needs root to set up
// is skipped for other users.
constexpr uid_t nobody = 65534;
// Serves both as the planted file and as the expected content of the copy, so a copy that changed
// even the \r\n line ends would fail.
const std::string stored = "[Game]\r\nUserNumber=1\r\n[User1]\r\nusername=Anna\r\nusergames=7\r\n";
const std::string private_notes = "notes the player keeps to himself\n";

// The two user_folder values name the same path and differ in what stands there after the call:
// with a copy the file equals stored, without one it must not exist yet.
enum class kept_in { beside_program, user_folder_with_copy, user_folder_without_copy };

// make runs once game and home exist, so it may write into game and change its mode or owner. Rows
// that give something to another uid set needs_root.
struct place_row {
  const char* name;
  const char* input;
  bool needs_root;
  // Makes the program's folder base/game (a folder of mode 0755 to begin with).
  std::function<void(const fs::path& base)> make;
  kept_in expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// place_row; a failing row is then shown by its name.
void PrintTo(const place_row& row, std::ostream* out) { *out << row.name; }

// ASSERT_EQ returns from the function it stands in, which therefore has to be void; the caller
// runs on after a failure, with the test already marked as failed.
void chmod_or_fail(const fs::path& p, mode_t mode) { ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p; }

const std::vector<place_row>& rows() {
  static const std::vector<place_row> table = {
      {"a program folder others may write", "the folder mode 0777, lexor.ini in it", false,
       [](const fs::path& b) {
         write_bytes(b / "game" / "lexor.ini", stored);
         // Without the sticky bit, write permission on the folder is enough to rename or delete a
         // file in it, whoever owns the file.
         chmod_or_fail(b / "game", 0777);
       },
       kept_in::user_folder_with_copy},
      {"a program folder its group may write", "the folder mode 0775, lexor.ini in it", false,
       [](const fs::path& b) {
         write_bytes(b / "game" / "lexor.ini", stored);
         chmod_or_fail(b / "game", 0775);
       },
       kept_in::user_folder_with_copy},
      {"a sticky program folder of the player's", "the folder mode 1777, the player's own", false,
       [](const fs::path& b) {
         write_bytes(b / "game" / "lexor.ini", stored);
         // With the sticky bit, only a file's owner, the folder's owner or root may remove or
         // rename it, so others can add files here but not replace the player's lexor.ini.
         chmod_or_fail(b / "game", 01777);
       },
       kept_in::beside_program},
      {"another user's program folder", "the folder nobody's, mode 0755, lexor.ini the player's", true,
       [](const fs::path& b) {
         write_bytes(b / "game" / "lexor.ini", stored);
         // The file stays the player's, but the folder's owner may replace it, so the folder's
         // owner alone decides this row.
         ASSERT_EQ(::chown((b / "game").c_str(), nobody, nobody), 0);
       },
       kept_in::user_folder_with_copy},
      {"another user's link beside the program", "lexor.ini a link of nobody's to a private file", true,
       [](const fs::path& b) {
         write_bytes(b / "notes.txt", private_notes);
         fs::create_symlink(b / "notes.txt", b / "game" / "lexor.ini");
         // lchown changes the owner of the link itself; chown would follow it and give away
         // notes.txt instead.
         ASSERT_EQ(::lchown((b / "game" / "lexor.ini").c_str(), nobody, nobody), 0);
       },
       kept_in::user_folder_without_copy},
      {"the player's own link beside the program",
       "lexor.ini a link of the player's to a file of the player's", false,
       [](const fs::path& b) {
         write_bytes(b / "real.ini", stored);
         // The link belongs to the player, so it is accepted, and the file expected below is the
         // link's own path, not real.ini.
         fs::create_symlink(b / "real.ini", b / "game" / "lexor.ini");
       },
       kept_in::beside_program},
  };
  return table;
}

class hostile_place : public ::testing::TestWithParam<place_row> {
 protected:
  testing::temp_folder base_;
};

TEST_P(hostile_place, keeps_the_settings_where_no_other_user_can_reach_them) {
  const place_row& row = GetParam();
  if (row.needs_root && ::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  const fs::path program = base_ / "game";
  const fs::path home = base_ / "home";
  fs::create_directory(program);
  fs::create_directory(home);
  // create_directory is subject to the umask: with 0002 the folder would come out as 0775, which
  // the second row expects to be refused. Setting 0755 gives each row the same start.
  chmod_or_fail(program, 0755);
  row.make(base_.path());
  const fs::path beside = program / "lexor.ini";
  // Just one row makes notes.txt, and there the link's target is the file to watch. In the other
  // rows it is lexor.ini, read through the link where the player has his own.
  const bool notes = fs::exists(base_ / "notes.txt");
  const std::string before = notes ? read_bytes(base_ / "notes.txt") : read_bytes(beside);

  const settings_location found = locate_settings(program, true, {std::nullopt, home.string()});
  const fs::path users = home / ".config" / "lexor" / "lexor.ini";
  std::string seen;
  switch (row.expected) {
    case kept_in::beside_program:
      EXPECT_EQ(found.place, settings_place::beside_program);
      EXPECT_EQ(found.file, beside);
      seen = "kept beside the program";
      break;
    case kept_in::user_folder_with_copy:
      EXPECT_EQ(found.place, settings_place::user_folder);
      EXPECT_EQ(found.file, users);
      EXPECT_EQ(read_bytes(users), stored);
      seen = "kept in the player's folder ~/.config/lexor, which starts as a copy: the statistics go on";
      break;
    case kept_in::user_folder_without_copy:
      EXPECT_EQ(found.place, settings_place::user_folder);
      EXPECT_EQ(found.file, users);
      EXPECT_FALSE(fs::exists(users)) << "nothing read through the link";
      seen = "kept in the player's folder ~/.config/lexor, new; nothing read through the link";
      break;
  }
  // The player is told of a refused link at the start, and of nothing else here.
  const text notice = refused_link_notice(found);
  if (row.expected == kept_in::user_folder_without_copy) {
    EXPECT_EQ(found.refused_link, beside);
    EXPECT_NE(notice.find(beside.u16string()), text::npos);
    EXPECT_NE(notice.find(users.u16string()), text::npos);
    seen += "; told at the start: «" + encode_utf8(notice) + "»";
  } else {
    // Holds for the player's own link as well: a link alone is no ground for a notice.
    EXPECT_TRUE(found.refused_link.empty());
    EXPECT_TRUE(notice.empty());
  }
  const std::string after = notes ? read_bytes(base_ / "notes.txt") : read_bytes(beside);
  EXPECT_EQ(after, before);
  testing::report_row("Settings place", row.name, row.input, seen,
                      after == before ? (notes ? "yes: the file the link names byte-identical"
                                               : "yes: the file beside the program byte-identical")
                                      : "NO: the file beside the program changed");
}

INSTANTIATE_TEST_SUITE_P(rows, hostile_place, ::testing::ValuesIn(rows()), testing::by_row_name);

// The player's settings folder in a place others may write (XDG_CONFIG_HOME
// under /tmp) holds another user's link as lexor.ini: with no place left the
// statistics are not kept, nothing is read or written through the link, and
// the player is told which file and why (he was told only that lexor.ini
// could be written nowhere).
TEST(hostile_user_folder, another_users_link_there_is_refused_and_told) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link away";
  testing::temp_folder base;
  const fs::path program = base / "game";
  const fs::path folder = base / "shared" / "lexor";
  fs::create_directory(program);
  chmod_or_fail(program, 0755);
  fs::create_directories(folder);
  ASSERT_EQ(::chown(folder.c_str(), nobody, nobody), 0);
  // The mode leaves the folder open to all, as its owner is already another user.
  chmod_or_fail(folder, 0777);
  write_bytes(base / "notes.txt", private_notes);
  const fs::path users = folder / "lexor.ini";
  fs::create_symlink(base / "notes.txt", users);
  ASSERT_EQ(::lchown(users.c_str(), nobody, nobody), 0);

  // XDG_CONFIG_HOME is given and the home folder is not, so there is no ~/.config to fall back on
  // once the link is refused.
  const settings_location found = locate_settings(program, false, {(base / "shared").string(), std::nullopt});
  EXPECT_EQ(found.place, settings_place::not_writable);
  EXPECT_EQ(found.refused_link, users);
  const text notice = refused_link_notice(found);
  // The whole notice is compared, so a change of its wording, or of the way the path is written in
  // it, has to be made here too.
  EXPECT_EQ(notice,
            u"Файл настроек " + users.u16string() + u" не открыт: " + text(refused_link_reason) + u".");
  EXPECT_EQ(read_bytes(base / "notes.txt"), private_notes);
  testing::report_row("Settings place", "another user's link in the player's settings folder",
                      "XDG_CONFIG_HOME a folder others may write, lexor.ini in it a link of nobody's",
                      "kept nowhere; told at the start: «" + encode_utf8(notice) + "»",
                      read_bytes(base / "notes.txt") == private_notes
                          ? "yes: the file the link names byte-identical"
                          : "NO: the file the link names changed");
}

}  // namespace
}  // namespace lexor
