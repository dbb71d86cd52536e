/*
 * Tests how the program finds its data folder and its lexor.ini, and when a first start writes a
 * dictionary into that file. The path tests work on strings alone; the others build real folders
 * under a temporary one, run the code on them, then compare the returned paths and the bytes on
 * disk. The home folder is passed in through a user_environment, so the settings path expected
 * under .config also lies in the temporary tree.
 */
#include "engine/program_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/game_settings.h"
#include "records/settings.h"
#include "tests/support/temp_folder.h"
#include "text/utf8.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::temp_folder;
using testing::write_bytes;

TEST(file_paths, folder_name_and_one_separator) {
  EXPECT_EQ(settings_path_in(u"/opt/lexor"), u"/opt/lexor/lexor.ini");
  EXPECT_EQ(settings_path_in(u"/opt/lexor/"), u"/opt/lexor/lexor.ini");
  EXPECT_EQ(picture_path_in(u"/opt/lexor", u"draw.gif"), u"/opt/lexor/draw.gif");
  EXPECT_EQ(picture_path_in(u"/home/иван/игры", u"plrwin.gif"), u"/home/иван/игры/plrwin.gif");
}

// A relative path is taken from the program's folder, never from the current one.
TEST(file_paths, a_relative_path_from_the_program_folder) {
  program_files files = program_files_in(u"/opt/lexor");
  // A data folder unlike the program folder shows which one is used: resolving against it would
  // give /usr/share/lexor/r5.txt.
  files.data_dir = u"/usr/share/lexor";
  EXPECT_EQ(path_from_program_dir(files, u"r5.txt"), u"/opt/lexor/r5.txt");
  EXPECT_EQ(path_from_program_dir(files, u"словари/r6.txt"), u"/opt/lexor/словари/r6.txt");
  EXPECT_EQ(path_from_program_dir(files, u"/srv/r4.txt"), u"/srv/r4.txt");
  // An empty path stays empty and does not turn into the program folder itself.
  EXPECT_EQ(path_from_program_dir(files, u""), u"");
}

// Runs a step with another current directory and restores it afterwards.
template <typename Step>
void in_folder(const fs::path& folder, Step step) {
  // The current directory belongs to the whole process, so it is saved before the switch. The
  // target folder must exist, because fs::current_path throws otherwise.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  step();
  fs::current_path(before);
}

// A tree of a program: an installed one (bin/, share/lexor/) or a portable
// one (everything in one folder), and a home folder beside it.
class program_tree : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order: prefix and home are built from base,
  // and env from home.
  temp_folder base;
  fs::path prefix = base / "prefix";
  fs::path home = base / "home";
  user_environment env{std::nullopt, home.string()};

  // Only home exists from the start; a test creates the other trees by calling install() or
  // portable().
  program_tree() { fs::create_directories(home); }

  // Returns the program folder, not the prefix. bin itself stays empty, so the data can be reached
  // only through ../share/lexor.
  fs::path install() {
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "lexor");
    for (const char* name : {"r4.txt", "r5.txt", "r6.txt", "cmpwin.gif", "plrwin.gif", "draw.gif"})
      write_bytes(prefix / "share" / "lexor" / name, "x");
    return prefix / "bin";
  }
  fs::path portable(std::vector<const char*> data = {"r5.txt", "draw.gif"}) {
    const fs::path folder = base / "portable";
    fs::create_directories(folder);
    for (const char* name : data) write_bytes(folder / name, "x");
    return folder;
  }
  program_files locate(const fs::path& program_dir) {
    return locate_program_files(program_dir.u16string(), u"../share/lexor", env);
  }
};

TEST_F(program_tree, a_portable_copy_keeps_data_and_settings_beside_the_program) {
  const fs::path folder = portable();
  const program_files files = locate(folder);
  EXPECT_EQ(files.program_dir, folder.u16string());
  EXPECT_EQ(files.data_dir, folder.u16string());
  EXPECT_EQ(files.settings_path, (folder / "lexor.ini").u16string());
  EXPECT_TRUE(files.settings_kept);
}

TEST_F(program_tree, any_data_file_marks_the_portable_form) {
  // Each name gets a fresh folder, so that one file alone has to be enough.
  for (const char* name : {"r4.txt", "cmpwin.gif"}) {
    temp_folder folder;
    write_bytes(folder / name, "x");
    EXPECT_TRUE(holds_program_data(folder.text_path())) << name;
  }
  temp_folder other;
  write_bytes(other / "lexor.ini", "");
  write_bytes(other / "notes.txt", "");
  // A folder whose name merely begins like a data file must not count, and neither must lexor.ini.
  fs::create_directory(other / "r5.txt.d");
  EXPECT_FALSE(holds_program_data(other.text_path()));
}

TEST_F(program_tree, an_installed_program_finds_its_data_relative_to_itself) {
  const fs::path bin = install();
  const program_files files = locate(bin);
  EXPECT_EQ(files.program_dir, bin.u16string());
  // The strings are compared exactly, so bin/../share/lexor has to come back with its ".."
  // resolved.
  EXPECT_EQ(files.data_dir, (prefix / "share" / "lexor").u16string());
  // Its binary folder is writable here, yet no settings file is made there.
  EXPECT_EQ(files.settings_path, (home / ".config" / "lexor" / "lexor.ini").u16string());
  EXPECT_TRUE(files.settings_kept);

  // Moved elsewhere, the tree still finds its own data.
  const fs::path moved = base / "moved";
  // After the rename the old prefix is gone, so only a lookup that starts from the given program
  // folder can succeed.
  fs::rename(prefix, moved);
  EXPECT_EQ(locate(moved / "bin").data_dir, (moved / "share" / "lexor").u16string());
}

TEST_F(program_tree, relative_and_untidy_program_folders_are_made_absolute) {
  const fs::path bin = install();
  const fs::path folder = portable();
  struct given {
    fs::path cwd;
    std::string program_dir;
    fs::path expected_program;
    fs::path expected_data;
  };
  // In the last row "../../portable" climbs from prefix/bin to base and then enters portable. An
  // empty program folder stands for the current one, just as "." does.
  const std::vector<given> cases = {
      {prefix, "bin", bin, prefix / "share" / "lexor"},
      {bin, ".", bin, prefix / "share" / "lexor"},
      {bin, "", bin, prefix / "share" / "lexor"},
      {base.path(), "prefix/./bin/", bin, prefix / "share" / "lexor"},
      {bin, "../../portable", folder, folder},
  };
  for (const given& c : cases) {
    program_files files;
    // Only the lookup runs in the other directory; the results are checked after the old one is
    // restored.
    in_folder(c.cwd, [&] { files = locate(c.program_dir); });
    EXPECT_EQ(files.program_dir, c.expected_program.u16string()) << c.program_dir;
    EXPECT_EQ(files.data_dir, c.expected_data.u16string()) << c.program_dir;
    // Absolute, so that changing the current folder later moves nothing.
    EXPECT_TRUE(fs::path(files.settings_path).is_absolute()) << c.program_dir;
  }
}

TEST_F(program_tree, without_data_anywhere_the_program_folder_is_named) {
  const fs::path bare = base / "bare";
  fs::create_directories(bare);
  // From bare, ../share/lexor leads to base/share/lexor, which was never created. The data folder
  // then equals the program folder, yet the settings still go to the home folder.
  const program_files files = locate(bare);
  EXPECT_EQ(files.data_dir, bare.u16string());
  EXPECT_EQ(files.settings_path, (home / ".config" / "lexor" / "lexor.ini").u16string());
}

TEST_F(program_tree, settings_not_kept_without_a_home_and_a_writable_program_folder) {
  // The empty environment names no home, and bin holds no data that would make it a portable
  // folder. The data is found all the same, as that search does not depend on the settings.
  const program_files files = locate_program_files(install().u16string(), u"../share/lexor", {});
  EXPECT_FALSE(files.settings_kept);
  EXPECT_EQ(files.data_dir, (prefix / "share" / "lexor").u16string());
}

// ---- the first start --------------------------------------------------------

class first_start : public ::testing::Test {
 protected:
  temp_folder folder;
  // An installed program: the executable elsewhere, the data and lexor.ini here.
  program_files files = installed(program_files_in(folder.text_path()));
  // Changes program_dir alone, so the data and settings paths stay in the temporary folder. The
  // bin folder is never created on disk.
  static program_files installed(program_files f) {
    f.program_dir += u"/bin";
    return f;
  }
  fs::path ini = folder / "lexor.ini";
  text dictionary = (folder / "r5.txt").u16string();
};

TEST_F(first_start, without_a_settings_file_the_standard_dictionary_is_chosen) {
  write_bytes(folder / "r5.txt", "x");
  EXPECT_TRUE(choose_standard_dictionary_on_first_start(files));
  EXPECT_EQ(load_parameters_data(files.settings_path).dictionary, dictionary);
  // The exact bytes matter as well as the value read back: UTF-8 text, CRLF line ends and no other
  // section.
  EXPECT_EQ(read_bytes(ini), "[Voc]\r\nVocname=" + encode_utf8(dictionary) + "\r\n");
}

TEST_F(first_start, a_program_beside_its_data_starts_with_no_dictionary_chosen) {
  write_bytes(folder / "r5.txt", "x");
  // Here program_dir equals data_dir, the one difference from the fixture's files, and that alone
  // turns the choice off.
  EXPECT_FALSE(choose_standard_dictionary_on_first_start(program_files_in(folder.text_path())));
  EXPECT_FALSE(fs::exists(ini));
}

TEST_F(first_start, an_existing_settings_file_is_left_as_it_is) {
  write_bytes(folder / "r5.txt", "x");
  // An empty file, a blank Vocname and a file without [Voc] all count as existing settings:
  // presence decides, not content.
  for (const std::string& content :
       {std::string(), std::string("[Voc]\r\nVocname=\r\n"), std::string("[Game]\r\nUserNumber=3\r\n")}) {
    write_bytes(ini, content);
    EXPECT_FALSE(choose_standard_dictionary_on_first_start(files));
    EXPECT_EQ(read_bytes(ini), content);
  }
}

TEST_F(first_start, nothing_is_stored_that_would_not_work) {
  // No standard dictionary in the data folder.
  EXPECT_FALSE(choose_standard_dictionary_on_first_start(files));
  // Not even an empty file may remain, since the next start would take it for existing settings
  // and choose nothing.
  EXPECT_FALSE(fs::exists(ini));
  // Settings that cannot be kept.
  write_bytes(folder / "r5.txt", "x");
  program_files not_kept = files;
  not_kept.settings_kept = false;
  EXPECT_FALSE(choose_standard_dictionary_on_first_start(not_kept));
  EXPECT_FALSE(fs::exists(ini));
  // A path longer than a stored value can be (254 bytes) would read back cut.
  fs::path deep = folder.path() / std::string(120, 'd') / std::string(120, 'e');
  // Two names of 120 letters, their two separators and "/r5.txt" make 249 bytes, so a temporary
  // folder path of six bytes or more passes the limit.
  fs::create_directories(deep);
  write_bytes(deep / "r5.txt", "x");
  // The dictionary exists there and the settings can be kept, which leaves the length as the only
  // reason to refuse.
  program_files long_path = files;
  long_path.data_dir = deep.u16string();
  EXPECT_FALSE(choose_standard_dictionary_on_first_start(long_path));
  EXPECT_FALSE(fs::exists(ini));
}

}  // namespace
}  // namespace lexor
