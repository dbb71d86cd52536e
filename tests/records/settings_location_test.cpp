/*
 * Checks where the settings file is placed: beside the program, in the user's own folder, or
 * nowhere writable. The first part gives user_settings_folder different values of the two
 * environment variables and compares the folder it derives. The second builds a program folder and
 * a home folder in a temporary place, sets files and permissions, and checks the path and the kind
 * of place that locate_settings returns, along with what it has created or copied. Cases in which
 * root's rights would change the outcome are skipped for root.
 */
#include "records/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::temp_folder;
using testing::write_bytes;

// ---- the user's settings folder from the environment ----------------------

struct folder_case {
  // Names the case in test listings through the operator<< below.
  const char* what;
  std::optional<std::string> xdg;   // XDG_CONFIG_HOME, with "@" for the test's folder
  std::optional<std::string> home;  // HOME, likewise
  std::optional<std::string> expected;
};

std::ostream& operator<<(std::ostream& os, const folder_case& c) { return os << c.what; }

class user_folder : public ::testing::TestWithParam<folder_case> {};

// Creates the home folder but not the configuration folder, so the cases show that the XDG path
// may be missing while HOME must name an existing directory.
TEST_P(user_folder, follows_the_xdg_base_directories) {
  const folder_case& c = GetParam();
  temp_folder base;
  fs::create_directory(base / "home");
  // Replaces a leading "@" by the temporary folder, so "@/home" becomes an absolute path, while
  // "config" stays relative and an unset value stays unset. The empty test must come before
  // front(), which is undefined on an empty string. The return type is spelled out because the two
  // returns differ in type.
  auto in_base = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
    if (!v || v->empty() || v->front() != '@') return v;
    return base.path().string() + v->substr(1);
  };
  const auto found = user_settings_folder({in_base(c.xdg), in_base(c.home)});
  if (!c.expected) {
    // The message is evaluated on failure alone, so the empty optional is not dereferenced when
    // the test passes.
    EXPECT_FALSE(found) << *found;
  } else {
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, fs::path(*in_base(c.expected)));
  }
}

// An empty or relative XDG value falls back to .config under HOME. There is no answer when neither
// variable gives a usable absolute path.
INSTANTIATE_TEST_SUITE_P(
    cases, user_folder,
    ::testing::Values(folder_case{"XDG set", "@/config", "@/home", "@/config/lexor"},
                      folder_case{"XDG set, no HOME", "@/config", std::nullopt, "@/config/lexor"},
                      folder_case{"XDG empty", "", "@/home", "@/home/.config/lexor"},
                      folder_case{"XDG unset", std::nullopt, "@/home", "@/home/.config/lexor"},
                      folder_case{"XDG relative is ignored", "config", "@/home", "@/home/.config/lexor"},
                      folder_case{"no HOME", std::nullopt, std::nullopt, std::nullopt},
                      folder_case{"empty HOME", "", "", std::nullopt},
                      folder_case{"relative HOME", std::nullopt, "home", std::nullopt},
                      folder_case{"HOME that does not exist", std::nullopt, "@/nonexistent", std::nullopt}));

// ---- choosing the file ----------------------------------------------------

// A program folder and a home folder side by side; read-only folders are
// made writable again before the temporary folder goes.
class settings_place_test : public ::testing::Test {
 protected:
  temp_folder base;
  fs::path program = base / "game";
  fs::path home = base / "home";
  fs::path beside = program / "lexor.ini";
  fs::path users = home / ".config" / "lexor" / "lexor.ini";
  user_environment env{std::nullopt, home.string()};

  settings_place_test() {
    fs::create_directory(program);
    fs::create_directory(home);
  }
  // This body runs before the members are destroyed, so base can still delete what lies in both
  // folders. It restores these two folders and no others; a test that locks a deeper folder must
  // unlock it itself.
  ~settings_place_test() override {
    for (const fs::path& p : {program, home}) ::chmod(p.c_str(), 0755);
  }
  // A folder keeps its read and search bits, so files in it can still be opened, but entries can't
  // be added or removed. A file loses its write bits.
  void read_only(const fs::path& p) { ::chmod(p.c_str(), fs::is_directory(p) ? 0555 : 0444); }
};

// The file does not exist yet, so the choice rests on the folder being writable. Choosing this
// place must not create anything under the home folder.
TEST_F(settings_place_test, a_portable_copy_in_a_writable_folder_keeps_it_beside_the_program) {
  const settings_location found = locate_settings(program, true, env);
  EXPECT_EQ(found.file, beside);
  EXPECT_EQ(found.place, settings_place::beside_program);
  EXPECT_FALSE(fs::exists(home / ".config"));
}

TEST_F(settings_place_test, an_installed_program_uses_the_user_folder_and_makes_it_private) {
  const settings_location found = locate_settings(program, false, env);
  EXPECT_EQ(found.file, users);
  EXPECT_EQ(found.place, settings_place::user_folder);
  ASSERT_TRUE(fs::is_directory(users.parent_path()));
  // Both levels that had to be made, .config and lexor, must carry mode 0700, not just the
  // innermost one.
  for (const fs::path& made : {users.parent_path(), users.parent_path().parent_path()})
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  // Nothing is written yet: the first write makes the file.
  EXPECT_FALSE(fs::exists(users));
  EXPECT_FALSE(fs::exists(beside));
}

TEST_F(settings_place_test, an_existing_writable_file_beside_the_program_is_kept_there) {
  write_bytes(beside, "[Game]\r\nUserNumber=1\r\n");
  for (bool portable : {true, false}) {
    const settings_location found = locate_settings(program, portable, env);
    EXPECT_EQ(found.file, beside);
    EXPECT_EQ(found.place, settings_place::beside_program);
  }
  // With the folder read-only the file itself can still be written, and that decides: the location
  // does not move.
  read_only(program);
  EXPECT_EQ(locate_settings(program, false, env).file, beside);
  EXPECT_EQ(read_bytes(beside), "[Game]\r\nUserNumber=1\r\n");
}

// HOME is unset here, so the path comes from the XDG value alone. Neither cfg nor deeper exists
// beforehand, so several levels have to be made.
TEST_F(settings_place_test, xdg_config_home_names_the_user_folder_and_is_made_when_missing) {
  const fs::path config = base / "cfg" / "deeper";
  const settings_location found = locate_settings(program, false, {config.string(), std::nullopt});
  EXPECT_EQ(found.file, config / "lexor" / "lexor.ini");
  EXPECT_EQ(found.place, settings_place::user_folder);
  EXPECT_TRUE(fs::is_directory(config / "lexor"));
}

TEST_F(settings_place_test, a_folder_in_place_of_the_file_is_passed_over) {
  fs::create_directory(beside);
  const settings_location found = locate_settings(program, true, env);
  EXPECT_EQ(found.file, users);
  EXPECT_EQ(found.place, settings_place::user_folder);
}

// The result still carries a path when nothing can be written, so callers must look at place
// before they rely on writing. The program folder is writable here, but the program is not
// portable and has no file there.
TEST_F(settings_place_test, without_a_home_nothing_is_writable_and_the_program_path_is_named) {
  const settings_location found = locate_settings(program, false, {});
  EXPECT_EQ(found.file, beside);
  EXPECT_EQ(found.place, settings_place::not_writable);
}

// Refusals that root would pass by its rights alone; also run as nobody.
class settings_place_unprivileged : public settings_place_test {
 protected:
  // A skip in SetUp keeps the test body from running; the folders have been made by the
  // constructor and are still cleaned up by the destructor.
  void SetUp() override {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anything";
  }
};

TEST_F(settings_place_unprivileged, a_read_only_program_folder_sends_a_new_file_to_the_user_folder) {
  read_only(program);
  const settings_location found = locate_settings(program, true, env);
  EXPECT_EQ(found.file, users);
  EXPECT_EQ(found.place, settings_place::user_folder);
}

// The statistics of a file that cannot be written go on in the user's
// file, which starts as a copy of it; the file beside the program stays as
// it is, and a user file that exists already is never replaced. A file
// without any write bit is read-only for root too, so this runs as root as
// well as nobody.
TEST_F(settings_place_test, a_read_only_file_beside_the_program_is_left_for_the_user_folder) {
  const std::string stored = "[Game]\r\nUserNumber=1\r\n[User1]\r\nusername=Anna\r\nusergames=7\r\n";
  write_bytes(beside, stored);
  read_only(beside);
  const settings_location found = locate_settings(program, true, env);
  EXPECT_EQ(found.file, users);
  EXPECT_EQ(found.place, settings_place::user_folder);
  EXPECT_EQ(read_bytes(users), stored);
  // The source has mode 0444, so the copy can't simply inherit its permissions: it must be
  // writable by the owner, and closed to others.
  EXPECT_EQ(fs::status(users).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(settings_file_storable(users, false));
  EXPECT_EQ(read_bytes(beside), stored);
  // No file with the ".copy" suffix may be left beside the finished one.
  EXPECT_FALSE(fs::exists(users.string() + ".copy"));

  // Different contents now stand in the two files, so a second copy over the user's file would
  // show up as UserNumber=1.
  write_bytes(users, "[Game]\r\nUserNumber=2\r\n");
  read_only(program);
  EXPECT_EQ(locate_settings(program, true, env).file, users);
  EXPECT_EQ(read_bytes(users), "[Game]\r\nUserNumber=2\r\n");
}

TEST_F(settings_place_unprivileged, an_unreadable_file_is_not_storable) {
  // Mode 0200 allows writing but not reading, so write permission alone does not make a file
  // storable.
  write_bytes(beside, "[Game]\r\n");
  ::chmod(beside.c_str(), 0200);
  EXPECT_FALSE(settings_file_storable(beside, true));
  EXPECT_EQ(locate_settings(program, true, env).file, users);
  EXPECT_FALSE(fs::exists(users)) << "a file that cannot be read is not copied";
}

TEST_F(settings_place_unprivileged, nothing_writable_anywhere_reads_what_can_be_read) {
  // Read-only everything: the program's file, its folder and the home folder.
  write_bytes(beside, "[Game]\r\nUserNumber=1\r\n");
  read_only(beside);
  read_only(program);
  // With the home folder locked and no user file in it, the file beside the program is the one
  // left to read.
  read_only(home);
  settings_location found = locate_settings(program, true, env);
  EXPECT_EQ(found.file, beside);
  EXPECT_EQ(found.place, settings_place::not_writable);

  // A user file that can be read but not written is the one read.
  ::chmod(home.c_str(), 0755);
  fs::create_directories(users.parent_path());
  write_bytes(users, "[Game]\r\nUserNumber=2\r\n");
  read_only(users);
  // The fixture's destructor does not reach this folder, so the test opens it again at its end;
  // otherwise a plain user could not delete the file inside it.
  read_only(users.parent_path());
  found = locate_settings(program, true, env);
  EXPECT_EQ(found.file, users);
  EXPECT_EQ(found.place, settings_place::not_writable);
  ::chmod(users.parent_path().c_str(), 0755);
}

TEST_F(settings_place_unprivileged, a_user_folder_that_cannot_be_made_is_not_writable) {
  read_only(home);
  read_only(program);
  const settings_location found = locate_settings(program, true, env);
  EXPECT_EQ(found.place, settings_place::not_writable);
  EXPECT_FALSE(fs::exists(home / ".config"));
}

}  // namespace
}  // namespace lexor
