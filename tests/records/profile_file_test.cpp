/*
 * Checks reading, writing, batching and locking of INI-style settings files at the level of bytes.
 * Reads go through read_profile_string or a profile_snapshot; writes go through single stores,
 * batches or update_profile, which lets a callback decide on the content just read. A write
 * normally puts a new file in the place of the old one under a lock, so many tests look at more
 * than the value: leftover names in the folder, owner, mode, inode and the neighbouring lines.
 * Tests of several writers fork child processes and step them with signals, and the children
 * report back through their exit. Random files with fixed seeds compare one route through the code
 * with another.
 */
#include "records/profile_file.h"

#include "records/profile_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace lexor {

// Stands in lexor itself and not in the unnamed namespace, because GoogleTest's printer finds it
// by argument-dependent lookup, which does not look into a nested unnamed namespace.
std::ostream& operator<<(std::ostream& os, profile_failure f) { return os << profile_failure_name(f); }

namespace {

using testing::all_ended_well;
using testing::ended_well;
using testing::in_child;
using testing::read_bytes;
using testing::step_signal;
using testing::temp_folder;
using testing::write_bytes;
using namespace std::string_literals;

// Folds ASCII letters, which is enough for the section names compared with it here. The detour
// through unsigned char is needed because tolower is undefined for negative values, and char may
// be signed.
std::string fold_ascii(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  // A directory iterator promises no order, so a comparison with a fixed list needs the sort.
  std::sort(names.begin(), names.end());
  return names;
}
std::vector<std::string> names_in(const temp_folder& folder) { return names_in(folder.path()); }

// ---- reading ---------------------------------------------------------------

struct read_case {
  const char* what;
  std::string file;
  std::string section;
  std::string key;
  // "DEF" where the entry must count as missing, since the test passes that as the default.
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const read_case& c) { return os << c.what; }

class profile_read : public ::testing::TestWithParam<read_case> {};

// The same bytes are read twice, once from a file and once from a snapshot made in memory, and
// both ways must give the same answer.
TEST_P(profile_read, gives_the_stored_value_or_the_default) {
  const read_case& c = GetParam();
  temp_folder folder;
  write_bytes(folder / "lexor.ini", c.file);
  EXPECT_EQ(read_profile_string(folder / "lexor.ini", c.section, c.key, "DEF"), c.expected);
  EXPECT_EQ(profile_snapshot::from_bytes(c.file).read(c.section, c.key, "DEF"), c.expected);
}

// Longer than the 254 characters that a read without a size returns.
const std::string long_value(300, 'x');

// The order of the steps on a value matters: blanks are trimmed, then one matching pair of quotes
// is removed, then the rest is cut to 254. Cutting first would lose the closing quote of the long
// quoted value and leave the opening one in the result. The first section of a name and the first
// key in it decide: a later [s] is not searched for a key that [S] lacks. An empty value counts as
// missing and gives the default, whether it was written with quotes, blanks or nothing.
INSTANTIATE_TEST_SUITE_P(
    cases, profile_read,
    ::testing::Values(
        read_case{"plain", "[Game]\r\nUserNumber=3\r\n", "Game", "UserNumber", "3"},
        read_case{"key case", "[Game]\r\nUserNumber=3\r\n", "Game", "usernumber", "3"},
        read_case{"section case", "[GAME]\r\nlastuser=Ann\r\n", "game", "LastUser", "Ann"},
        // Cyrillic in Windows-1251: Игроки / ИГРОКИ, Имя / имя
        read_case{"cyrillic section and key", "[\xC8\xE3\xF0\xEE\xEA\xE8]\r\n\xC8\xEC\xFF=1\r\n",
                  "\xC8\xC3\xD0\xCE\xCA\xC8", "\xE8\xEC\xFF", "1"},
        read_case{"yo", "[\xA8\xEB\xEA\xE0]\r\nk=1\r\n", "\xB8\xEB\xEA\xE0", "K", "1"},
        read_case{"other cyrillic capitals",
                  "[\x80\x81\x8A\x8C\x8D\x8E\x8F\xA1\xA3\xA5\xAA\xAF\xB2\xBD]\r\nk=1\r\n",
                  "\x90\x83\x9A\x9C\x9D\x9E\x9F\xA2\xBC\xB4\xBA\xBF\xB3\xBE", "k", "1"},
        read_case{"non-letters are not folded", "[\xA9]\r\nk=1\r\n", "\xB9", "k", "DEF"},
        read_case{"blanks trimmed everywhere", "  \t[ \tGame\t ]  \r\n \t UserNumber \t= \t 7 \t\r\n",
                  " Game ", " UserNumber ", "7"},
        read_case{"double quotes", "[S]\r\nk=\"abc\"\r\n", "S", "k", "abc"},
        read_case{"single quotes", "[S]\r\nk='abc'\r\n", "S", "k", "abc"},
        read_case{"quotes after trimming", "[S]\r\nk =  \" a \"  \r\n", "S", "k", " a "},
        read_case{"only one pair removed", "[S]\r\nk=\"\"x\"\"\r\n", "S", "k", "\"x\""},
        read_case{"unmatched quotes stay", "[S]\r\nk=\"abc'\r\n", "S", "k", "\"abc'"},
        read_case{"a lone quote stays", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        read_case{"empty quotes read as missing", "[S]\r\nk=\"\"\r\n", "S", "k", "DEF"},
        read_case{"empty value reads as missing", "[S]\r\nk=\r\n", "S", "k", "DEF"},
        read_case{"blank value reads as missing", "[S]\r\nk=  \t \r\n", "S", "k", "DEF"},
        read_case{"comment line", "[S]\r\n;k=1\r\n  ; k=2\r\nk=3\r\n", "S", "k", "3"},
        read_case{"hash is ordinary", "[S]\r\n#k=1\r\n", "S", "#k", "1"},
        read_case{"no inline comments", "[S]\r\nk=b ;c\r\n", "S", "k", "b ;c"},
        read_case{"equals inside the value", "[S]\r\nk=a=b\r\n", "S", "k", "a=b"},
        read_case{"line without equals is no key", "[S]\r\njunk\r\nk=1\r\n", "S", "junk", "DEF"},
        read_case{"keys before any section are never found", "k=1\r\n[S]\r\n", "S", "k", "DEF"},
        read_case{"header ends at the first bracket", "[S]x] k=5\r\nk=1\r\n", "S", "k", "1"},
        read_case{"header without bracket is no section", "[S\r\nk=1\r\n", "S", "k", "DEF"},
        read_case{"first section of a name only", "[S]\r\nk=1\r\n[T]\r\n[s]\r\nj=2\r\n", "S", "j", "DEF"},
        read_case{"first key of a name", "[S]\r\nk=1\r\nK=2\r\n", "S", "k", "1"},
        read_case{"LF line ends", "[S]\nk=1\nj=2\n[T]\nj=3", "S", "j", "2"},
        read_case{"CR line ends", "[S]\rk=1\rj=2\r[T]\rj=3", "T", "j", "3"},
        read_case{"mixed line ends", "[S]\r\nk=1\nj=2\r[T]\r\n", "S", "j", "2"},
        read_case{"last line without a break", "[S]\r\nk=1", "S", "k", "1"},
        read_case{"order does not matter", "[User10]\r\nUserName=Ten\r\n[User1]\r\nUserName=One\r\n", "User1",
                  "username", "One"},
        read_case{"long value cut to 254", "[S]\r\nk=" + long_value + "\r\n", "S", "k",
                  std::string(254, 'x')},
        read_case{"long quoted value: quotes removed, then cut", "[S]\r\nk=\"" + long_value + "\"\r\n", "S",
                  "k", std::string(254, 'x')},
        read_case{"a NUL ends the value", "[S]\r\nk=ab\0cd\r\n"s, "S", "k", "ab"},
        read_case{"byte-order mark is read past", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
        // An editor's mark must not hide the first [Game] behind a later one.
        read_case{"byte-order mark before the first of two sections",
                  "\xEF\xBB\xBF[Game]\r\nk=1\r\n[Game]\r\nk=2\r\n", "Game", "k", "1"},
        read_case{"byte-order mark before blanks and the header", "\xEF\xBB\xBF \t[S]\r\nk=1\r\n", "S", "k",
                  "1"},
        read_case{"byte-order mark elsewhere is ordinary bytes", "[S]\r\n\xEF\xBB\xBFk=1\r\n", "S", "k",
                  "DEF"},
        read_case{"empty key never matches", "[S]\r\n=1\r\n", "S", "", "DEF"},
        read_case{"empty section name", "[]\r\nk=1\r\n", "", "k", "1"}));

// Without a default argument, a missing entry reads as empty text.
TEST(profile_read_file, missing_file_gives_the_default) {
  temp_folder folder;
  EXPECT_EQ(read_profile_string(folder / "none.ini", "S", "k", "DEF"), "DEF");
  EXPECT_EQ(read_profile_string(folder / "none.ini", "S", "k"), "");
}

// One place of the size is not available for text, so a size of 5 turns 0123456789 into 0123. The
// default is cut by the same rule, "abcdefgh" to "abcd", and a size of 0 gives empty text.
TEST(profile_read_file, buffer_size_sets_the_cut) {
  temp_folder folder;
  write_bytes(folder / "a.ini", "[S]\r\nk=0123456789\r\n");
  EXPECT_EQ(read_profile_string(folder / "a.ini", "S", "k", "", 5), "0123");
  EXPECT_EQ(read_profile_string(folder / "a.ini", "S", "j", "abcdefgh", 5), "abcd");
  EXPECT_EQ(read_profile_string(folder / "a.ini", "S", "k", "", 0), "");
}

// The file changes between two reads in the same process, so a value kept from the first read
// would show up here.
TEST(profile_read_file, every_read_sees_the_file_as_it_is_now) {
  temp_folder folder;
  write_bytes(folder / "a.ini", "[S]\r\nk=1\r\n");
  EXPECT_EQ(read_profile_string(folder / "a.ini", "S", "k"), "1");
  write_bytes(folder / "a.ini", "[S]\r\nk=2\r\n");
  EXPECT_EQ(read_profile_string(folder / "a.ini", "S", "k"), "2");
}

TEST(profile_read_file, a_folder_in_place_of_the_file_reads_as_missing) {
  temp_folder folder;
  std::filesystem::create_directory(folder / "lexor.ini");
  EXPECT_EQ(read_profile_string(folder / "lexor.ini", "S", "k", "DEF"), "DEF");
}

// Names come without the blanks inside the brackets and in the spelling of the file, and a name
// repeated in another case is listed again. Keys before the first header and a header without its
// closing bracket add nothing.
TEST(profile_snapshot_test, lists_sections_in_file_order) {
  auto s = profile_snapshot::from_bytes("x=1\r\n[Game]\r\n[ User1 ]\r\n[bad\r\n[game]\r\n");
  EXPECT_EQ(s.section_names(), (std::vector<std::string>{"Game", "User1", "game"}));
  EXPECT_EQ(profile_snapshot::from_bytes("\xEF\xBB\xBF[Game]\r\n").section_names(),
            (std::vector<std::string>{"Game"}));
}

// ---- writing ---------------------------------------------------------------

struct write_case {
  const char* what;
  std::optional<std::string> before;  // nothing: no file yet
  std::string section;
  std::string key;
  std::string value;
  // The complete file afterwards, so that a change to any other line fails the case.
  std::string after;
};

std::ostream& operator<<(std::ostream& os, const write_case& c) { return os << c.what; }

class profile_write : public ::testing::TestWithParam<write_case> {};

TEST_P(profile_write, changes_only_the_affected_line) {
  const write_case& c = GetParam();
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  // A case without bytes leaves the folder empty, and the write must then create the file.
  if (c.before) write_bytes(file, *c.before);
  ASSERT_TRUE(write_profile_string(file, c.section, c.key, c.value));
  EXPECT_EQ(read_bytes(file), c.after);
  // Nothing is left beside the file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A file with everything a hand-edited settings file may hold.
const std::string odd_file =
    "; lexor settings\r\n"
    "\r\n"
    "[Game]\r\n"
    "UserNumber=2\r\n"
    "  LastUser =  Ann  \r\n"
    "; after the keys\r\n"
    "\r\n"
    "[Voc]\n"
    "Vocname=C:\\words.txt\n"
    "odd line without equals\n"
    "[Unknown]\r"
    "x=1\r"
    "[[[\r\n"
    "=orphan\r\n"
    "\t\t\r\n";

// A changed line is rewritten as the stored key, an equals sign, the value and CR LF, so "
// LastUser =  Ann  " becomes "LastUser=Bob" while other lines keep their own breaks. A new key
// goes below the last key line of the first section with that name, or right under the header if
// there is none. A new section goes to the end, after a break is added where the last line lacks
// one. CR, LF and NUL in a value each become one space, so "a\r\nb" is stored with two.
INSTANTIATE_TEST_SUITE_P(
    cases, profile_write,
    ::testing::Values(
        write_case{"existing key keeps its place and spelling", odd_file, "game", "lastuser", "Bob",
                   "; lexor settings\r\n\r\n[Game]\r\nUserNumber=2\r\nLastUser=Bob\r\n; after the keys\r\n"
                   "\r\n[Voc]\nVocname=C:\\words.txt\nodd line without equals\n[Unknown]\rx=1\r[[[\r\n"
                   "=orphan\r\n\t\t\r\n"},
        write_case{
            "an LF-only line becomes CR LF, its neighbours stay", odd_file, "VOC", "vocname", "D:\\a.txt",
            "; lexor settings\r\n\r\n[Game]\r\nUserNumber=2\r\n  LastUser =  Ann  \r\n; after the keys\r\n"
            "\r\n[Voc]\nVocname=D:\\a.txt\r\nodd line without equals\n[Unknown]\rx=1\r[[[\r\n"
            "=orphan\r\n\t\t\r\n"},
        write_case{
            "new key after the last key line, comments stay below", odd_file, "Game", "WhoStarts", "1",
            "; lexor settings\r\n\r\n[Game]\r\nUserNumber=2\r\n  LastUser =  Ann  \r\nWhoStarts=1\r\n"
            "; after the keys\r\n\r\n[Voc]\nVocname=C:\\words.txt\nodd line without equals\n[Unknown]\r"
            "x=1\r[[[\r\n=orphan\r\n\t\t\r\n"},
        // "[[[" is no header, so "=orphan" is the section's last key line.
        write_case{
            "new key in a CR-only section", odd_file, "Unknown", "y", "2",
            "; lexor settings\r\n\r\n[Game]\r\nUserNumber=2\r\n  LastUser =  Ann  \r\n; after the keys\r\n"
            "\r\n[Voc]\nVocname=C:\\words.txt\nodd line without equals\n[Unknown]\rx=1\r[[[\r\n"
            "=orphan\r\ny=2\r\n\t\t\r\n"},
        write_case{"new section at the end", odd_file, "User1", "username", "Ann",
                   odd_file + "[User1]\r\nusername=Ann\r\n"},
        write_case{"new key in a section without keys goes under its header",
                   "[Game]\r\n; only a comment\r\n[Voc]\r\n", "Game", "b", "2",
                   "[Game]\r\nb=2\r\n; only a comment\r\n[Voc]\r\n"},
        write_case{"last key line at the end without a break", "[S]\r\na=1", "S", "b", "2",
                   "[S]\r\na=1\r\nb=2\r\n"},
        write_case{"header at the end without a break", "[S]", "S", "b", "2", "[S]\r\nb=2\r\n"},
        write_case{"replaced last line gets its break", "[S]\nk=1", "S", "k", "2", "[S]\nk=2\r\n"},
        write_case{"new section after a missing break", "[Game]\r\na=1", "Voc", "Vocname", "x",
                   "[Game]\r\na=1\r\n[Voc]\r\nVocname=x\r\n"},
        write_case{"new section after an LF end", "[Game]\na=1\n", "Voc", "Vocname", "x",
                   "[Game]\na=1\n[Voc]\r\nVocname=x\r\n"},
        write_case{"new section after a CR end", "[Game]\ra=1\r", "Voc", "Vocname", "x",
                   "[Game]\ra=1\r[Voc]\r\nVocname=x\r\n"},
        write_case{"missing file is created", std::nullopt, "Game", "lastuser", "Ann",
                   "[Game]\r\nlastuser=Ann\r\n"},
        write_case{"empty file", "", "Game", "lastuser", "Ann", "[Game]\r\nlastuser=Ann\r\n"},
        write_case{"empty value", "[S]\r\nk=1\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
        write_case{"value written exactly as given", "[S]\r\n", "S", "k", "  x \"q\" ",
                   "[S]\r\nk=  x \"q\" \r\n"},
        write_case{"names given with blanks", "[S]\r\nk=1\r\n", " s\t", " K ", "2", "[S]\r\nk=2\r\n"},
        write_case{"cyrillic key matched without case", "[\xC8\xE3\xF0\xEE\xEA\xE8]\r\n\xC8\xEC\xFF=1\r\n",
                   "\xE8\xe3\xf0\xee\xea\xe8", "\xC8\xCC\xDF", "2",
                   "[\xC8\xE3\xF0\xEE\xEA\xE8]\r\n\xC8\xEC\xFF=2\r\n"},
        write_case{"only the first of duplicate keys", "[S]\r\nk=1\r\nk=2\r\n[S]\r\nk=3\r\n", "S", "K", "9",
                   "[S]\r\nk=9\r\nk=2\r\n[S]\r\nk=3\r\n"},
        write_case{"new key goes into the first of duplicate sections", "[S]\r\nk=1\r\n[S]\r\nk=3\r\n", "S",
                   "j", "9", "[S]\r\nk=1\r\nj=9\r\n[S]\r\nk=3\r\n"},
        write_case{"a key before any section is not the section's", "k=1\r\n[S]\r\n", "S", "k", "2",
                   "k=1\r\n[S]\r\nk=2\r\n"},
        write_case{"a byte-order mark stays before the first section", "\xEF\xBB\xBF[Game]\r\nk=1\r\n",
                   "game", "K", "2", "\xEF\xBB\xBF[Game]\r\nk=2\r\n"},
        write_case{"new key under the first header after a byte-order mark", "\xEF\xBB\xBF[Game]", "Game",
                   "j", "2", "\xEF\xBB\xBF[Game]\r\nj=2\r\n"},
        write_case{"a byte-order mark alone: the new section follows it", "\xEF\xBB\xBF", "Game", "k", "v",
                   "\xEF\xBB\xBF[Game]\r\nk=v\r\n"},
        write_case{"CR, LF and NUL become spaces", "[S]\r\nk=1\r\n", "S", "k", "a\r\nb\rc\nd\0e"s,
                   "[S]\r\nk=a  b c d e\r\n"}));

// The value carries line breaks and text that looks like headers and keys. With each break
// character turned into a space, all of it stays on the one username line, and the real [Game] and
// [User1] still give 1 and 50.
TEST(profile_write_file, a_hostile_value_leaves_the_rest_of_the_file_intact) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  const std::string before =
      "[Game]\r\nUserNumber=1\r\nlastuser=Ann\r\n[User1]\r\nusername=Ann\r\nuserrating=50\r\n";
  write_bytes(file, before);
  const std::string hostile = "Eve\r\n[Game]\r\nUserNumber=999\r\n[User1]\r\nuserrating=100";
  ASSERT_TRUE(write_profile_string(file, "User2", "username", hostile));

  EXPECT_EQ(read_bytes(file),
            before + "[User2]\r\nusername=Eve  [Game]  UserNumber=999  [User1]  userrating=100\r\n");
  EXPECT_EQ(read_profile_string(file, "Game", "UserNumber"), "1");
  EXPECT_EQ(read_profile_string(file, "User1", "userrating"), "50");
  // What comes back is what profile_value_as_read foretells for the given value, not the value
  // itself.
  EXPECT_EQ(read_profile_string(file, "User2", "username"), profile_value_as_read(hostile));
}

TEST(profile_write_file, names_that_cannot_stand_in_the_file_are_refused) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  const std::string before = "[S]\r\nk=1\r\n";
  write_bytes(file, before);
  // Stored as they are, such names would read back as something else: a header ends at its first
  // bracket, so "a]b" would name section a; "a=b" would be key a with a longer value; ";k" would
  // be a comment line.
  const std::pair<std::string, std::string> bad[] = {
      {"a]b", "k"}, {"a\rb", "k"}, {"a\nb", "k"}, {"S", ""},       {"S", "  "},
      {"S", "a=b"}, {"S", ";k"},   {"S", "[k"},   {"S", "k\r\nj"}, {"S", "k\0"s},
  };
  for (const auto& [section, key] : bad) {
    EXPECT_EQ(write_profile_string(file, section, key, "v").failure, profile_failure::bad_name)
        << section << "/" << key;
  }
  EXPECT_EQ(read_bytes(file), before);
}

// The file may be created when missing, but its folder may not.
TEST(profile_write_file, a_missing_folder_fails_without_creating_anything) {
  temp_folder folder;
  EXPECT_EQ(write_profile_string(folder / "no" / "lexor.ini", "S", "k", "v").failure,
            profile_failure::missing_folder);
  EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

TEST(profile_write_file, a_folder_in_place_of_the_file_is_not_replaced) {
  temp_folder folder;
  std::filesystem::create_directory(folder / "lexor.ini");
  // A rename over a folder or a write into it is ruled out beforehand, and the reason given is the
  // kind of the thing found there.
  EXPECT_EQ(write_profile_string(folder / "lexor.ini", "S", "k", "v").failure, profile_failure::not_a_file);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "lexor.ini"));
}

// A pipe would block the read forever, a device would never end.
TEST(profile_write_file, a_pipe_or_a_device_in_place_of_the_file_is_neither_read_nor_replaced) {
  temp_folder folder;
  const auto pipe = folder / "pipe.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto device = folder / "device.ini";
  // The link belongs to the user running the test, so it is followed, and the refusal concerns
  // what it leads to: not_a_file and not refused_link.
  std::filesystem::create_symlink("/dev/zero", device);
  for (const auto& file : {pipe, device}) {
    EXPECT_EQ(read_profile_string(file, "S", "k", "DEF"), "DEF") << file;
    EXPECT_EQ(write_profile_string(file, "S", "k", "v").failure, profile_failure::not_a_file) << file;
  }
  // Still a pipe and still the same link, so neither was replaced by a regular file.
  EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
  EXPECT_EQ(std::filesystem::read_symlink(device), "/dev/zero");
}

// The new file that takes the old one's place would have the mode it was created with, so the
// write has to carry 0640 over. The mask 07777 takes in the set-id and sticky bits beside the nine
// permission bits.
TEST(profile_write_file, keeps_the_permissions_of_the_file) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=1\r\n");
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(write_profile_string(file, "S", "k", "2"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(profile_write_file, writes_through_a_symbolic_link) {
  temp_folder folder;
  write_bytes(folder / "real.ini", "[S]\r\nk=1\r\n");
  // The target is relative, so it must be resolved from the link's folder and not from the current
  // one. The replacement then happens at real.ini; a rename onto lexor.ini would destroy the link.
  std::filesystem::create_symlink("real.ini", folder / "lexor.ini");
  ASSERT_TRUE(write_profile_string(folder / "lexor.ini", "S", "k", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "lexor.ini"));
  EXPECT_EQ(read_bytes(folder / "real.ini"), "[S]\r\nk=2\r\n");
}

// Another user's link in the file's place, or a link in another user's
// folder, is neither read nor written, nor is the file it names; the user's
// own link beside it is followed (writes_through_a_symbolic_link).
TEST(profile_write_file, a_link_of_another_user_is_neither_read_nor_written) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link away";
  temp_folder folder;
  const auto notes = folder / "notes.txt";
  write_bytes(notes, "[S]\r\nk=private\r\n");
  // The first round gives the link itself to another user, the second gives away the folder it
  // stands in and leaves the link alone.
  for (const bool folder_of_another : {false, true}) {
    const auto shared = folder / (folder_of_another ? "theirs" : "shared");
    std::filesystem::create_directory(shared);
    const auto file = shared / "lexor.ini";
    std::filesystem::create_symlink(notes, file);
    // lchown changes the owner of the link; chown would follow it and change notes.txt instead.
    ASSERT_EQ(::lchown((folder_of_another ? shared : file).c_str(), 65534, 65534), 0);
    EXPECT_EQ(read_profile_string(file, "S", "k", "none"), "none");
    EXPECT_EQ(write_profile_string(file, "S", "k", "2").failure, profile_failure::refused_link);
    EXPECT_EQ(update_profile(file,
                             [](const profile_snapshot& doc) {
                               // The callback runs even though the file is refused. It sees an
                               // empty snapshot, and the entry it returns is dropped.
                               EXPECT_EQ(doc.read("S", "k"), "");
                               return std::vector<profile_entry>{{"S", "k", "3"}};
                             })
                  .failure,
              profile_failure::refused_link);
    {
      // Taking the lock needs the file as well, so it fails for the same reason and reports it
      // through failure().
      profile_lock lock(file);
      EXPECT_FALSE(lock.locked());
      EXPECT_EQ(lock.failure().failure, profile_failure::refused_link);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // Neither a lock file nor a temporary file may be left in the folder.
    EXPECT_EQ(names_in(shared), std::vector<std::string>{"lexor.ini"});
  }
  EXPECT_EQ(read_bytes(notes), "[S]\r\nk=private\r\n");
}

// A hundred links planted under the names of this process's temporary files:
// the write fails, says so, and follows none of them.
TEST(profile_write_file, planted_temporary_names_make_the_write_fail_and_say_so) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  const auto notes = folder / "notes.txt";
  write_bytes(file, "[S]\r\nk=1\r\n");
  write_bytes(notes, "private");
  for (int i = 0; i < 100; ++i) {
    // Temporary names are made of a dot, the file name, ".tmp-", the process id and a number. With
    // the numbers 0 to 99 occupied the writer runs out of tries and reports names_taken.
    const std::string name = ".lexor.ini.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(i);
    std::filesystem::create_symlink(notes, folder / name);
  }
  const profile_write_result written = write_profile_string(file, "S", "k", "2");
  EXPECT_EQ(written.failure, profile_failure::names_taken);
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=1\r\n");
  EXPECT_EQ(read_bytes(notes), "private");
  // The 100 links together with lexor.ini and notes.txt make 102.
  EXPECT_EQ(names_in(folder).size(), 102u) << "the planted links stay, not followed, not removed";
}

// A disk that fills up during the write, simulated by a file size limit:
// the old file stays whole and no temporary file is left behind.
TEST(profile_write_file, a_failed_write_keeps_the_old_file) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  // The content takes 112 bytes, 10 for the entry and 102 for the comment line, so rewriting it
  // runs into the limit of 64 set below.
  const std::string before = "[S]\r\nk=1\r\n" + std::string(100, ';') + "\r\n";
  write_bytes(file, before);

  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 64;
  // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, the write
  // call fails with EFBIG instead, and the code under test can report that as no_space.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const profile_write_result written = write_profile_string(file, "S", "k", "2");
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  // The limit and the handler are restored before anything is checked, since the limit holds for
  // the whole process and would also hit what later tests write.
  std::signal(SIGXFSZ, old_handler);

  EXPECT_EQ(written.failure, profile_failure::no_space);
  EXPECT_EQ(read_bytes(file), before);
  // The half-written temporary file must be gone, which leaves lexor.ini alone in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Read-only by the file's own write bits: root, who may write any file, does
// not write this one either (run as root and as nobody).
TEST(profile_write_file, a_read_only_file_is_not_replaced) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=1\r\n");
  ::chmod(file.c_str(), 0444);
  // Replacing a file by rename asks for rights on the folder and not on the file, and root passes
  // the check on open. The refusal therefore has to come from looking at the mode bits themselves.
  EXPECT_EQ(write_profile_string(file, "S", "k", "2").failure, profile_failure::read_only_file);
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=1\r\n");
}

// A file larger than any settings file (here a sparse one) is neither read
// into memory nor replaced: it reads as empty and a write is refused.
TEST(profile_write_file, a_file_too_large_is_neither_read_nor_replaced) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=1\r\n");
  // Tries both sides of the limit: a file of exactly max_profile_bytes is still read and written,
  // one byte more is refused.
  for (const std::size_t size : {max_profile_bytes, max_profile_bytes + 1}) {
    // truncate extends the file with zero bytes, which take no disk blocks on most file systems;
    // the entry at the start stays.
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(size)), 0);
    const bool too_large = size > max_profile_bytes;
    EXPECT_EQ(read_profile_string(file, "S", "k", "none"), too_large ? "none" : "1") << size;
    // Stores the value that is already there, so the accepted write leaves the size as it is and
    // the size check below holds in both rounds.
    EXPECT_EQ(write_profile_string(file, "S", "k", "1").failure,
              too_large ? profile_failure::too_large : profile_failure::none)
        << size;
    EXPECT_EQ(std::filesystem::file_size(file), size);
  }
}

TEST(profile_write_file, an_unreadable_file_is_not_overwritten) {
  // Root ignores the missing read bit, so the failure could not be brought about.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads anything";
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=1\r\n");
  ::chmod(file.c_str(), 0200);
  // The file may be written but not read. Taking it for an empty one would store j alone and lose
  // k=1, so the write has to fail.
  EXPECT_EQ(write_profile_string(file, "S", "j", "2").failure, profile_failure::no_permission);
  ::chmod(file.c_str(), 0600);
  // Checked after the read permission has been given back.
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=1\r\n");
}

// A folder that refuses new files, with a file the user may write: the file
// is written in place, whole, and a full disk still leaves it as it was.
TEST(profile_write_file, a_folder_without_write_access_gets_the_file_written_in_place) {
  // The mode 0555 set on the folder does not stop root, who would get the usual replacement by
  // rename.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  const std::string before = "[Game]\r\ncomputer_games=9\r\n; note\r\n";
  write_bytes(file, before);
  // Remembers the inode, which tells at the end whether the file was written in place or replaced.
  struct stat old_stat {};
  ASSERT_EQ(::stat(file.c_str(), &old_stat), 0);
  ::chmod(folder.path().c_str(), 0555);

  // Longer, then shorter than before: no old bytes are left at the end.
  const profile_entry grow[] = {{"Game", "Computer_Games", "10"}, {"User1", "username", "Ann"}};
  EXPECT_TRUE(write_profile_strings(file, grow));
  EXPECT_EQ(read_bytes(file), "[Game]\r\ncomputer_games=10\r\n; note\r\n[User1]\r\nusername=Ann\r\n");
  // Shrinks the file by two bytes; without cutting it to its new length, the end of the old
  // content would remain behind the new.
  EXPECT_TRUE(write_profile_string(file, "User1", "username", "B"));
  EXPECT_EQ(read_bytes(file), "[Game]\r\ncomputer_games=10\r\n; note\r\n[User1]\r\nusername=B\r\n");

  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 64;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The file holds 56 bytes now and would need 155, so the old content fits under the limit of 64
  // and the new one does not. Writing in place has no second copy to fall back on, so the old
  // bytes must be there again after the failure.
  const profile_write_result full = write_profile_string(file, "User1", "username", std::string(100, 'x'));
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(full.failure, profile_failure::no_space);
  EXPECT_EQ(read_bytes(file), "[Game]\r\ncomputer_games=10\r\n; note\r\n[User1]\r\nusername=B\r\n");

  // A new file cannot be made there at all.
  EXPECT_EQ(write_profile_string(folder / "other.ini", "S", "k", "v").failure,
            profile_failure::no_permission);

  struct stat new_stat {};
  ASSERT_EQ(::stat(file.c_str(), &new_stat), 0);
  // The same inode after all these writes: no new file was put in its place.
  EXPECT_EQ(new_stat.st_ino, old_stat.st_ino);
  ::chmod(folder.path().c_str(), 0755);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Runs `work` in a child process as the user nobody; true when it returned true.
template <typename F>
bool as_nobody(F work) {
  const struct passwd* nobody = ::getpwnam("nobody");
  // Without such a user the result is false, the same as for failed work.
  if (nobody == nullptr) return false;
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  const pid_t child = ::fork();
  if (child == 0) {
    // The groups have to go first and the user last, because a process that has given up root may
    // no longer change its groups. The work runs only if all three steps succeeded. The child then
    // leaves through _exit, so that it does not return into GoogleTest or flush output buffers
    // copied from the parent.
    const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0 && work();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal has no exit status to trust and counts as failed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A write by another user (root, say) must not take the file over: the owner
// could not write it any more.
TEST(profile_write_file, a_write_by_another_user_keeps_the_owner_and_group) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
  // Also supplies the ids for chown and for the comparisons below.
  const struct passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  // The folder is then opened to everyone, so that the child running as nobody can create files in
  // it.
  temp_folder folder;
  ::chmod(folder.path().c_str(), 0777);
  const auto file = folder / "lexor.ini";
  struct stat st {};

  // Root can give the new file the owner: the file is replaced as usual.
  write_bytes(file, "[S]\r\nk=1\r\n");
  ASSERT_EQ(::chown(file.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  ::chmod(file.c_str(), 0640);
  // Root replaces the file with a new one, which would belong to root if the owner and group were
  // not set again.
  ASSERT_TRUE(write_profile_string(file, "S", "k", "2"));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, nobody->pw_uid);
  EXPECT_EQ(st.st_gid, nobody->pw_gid);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Owner and mode only matter if the owner can still write, so nobody stores a value of its own
  // here.
  EXPECT_TRUE(as_nobody([&] { return static_cast<bool>(write_profile_string(file, "S", "k", "3")); }));
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=3\r\n");

  // Another user cannot: root's file, open to all, is written in place.
  write_bytes(file, "[S]\r\nk=1\r\n");
  // Now the roles are turned: nobody may write the file but cannot give a new file to root, so
  // replacing it would change the owner.
  ASSERT_EQ(::chown(file.c_str(), 0, 0), 0);
  ::chmod(file.c_str(), 0666);
  EXPECT_TRUE(as_nobody([&] { return static_cast<bool>(write_profile_string(file, "S", "j", "2")); }));
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=1\r\nj=2\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Temporary files that writers killed before their rename left behind go at
// the next write; those of a writer still at work, and other files, stay.
TEST(profile_write_file, stale_temporary_files_are_removed_at_the_next_write) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=1\r\n");
  // These names fit the pattern of temporary files for lexor.ini, and no process holds a lock on
  // them, which makes them leftovers.
  for (const char* stale : {".lexor.ini.tmp-123-0", ".lexor.ini.tmp-4000000-17"}) {
    write_bytes(folder / stale, "[S]\r\nk=old\r\n");
  }
  // Near misses that must stay: a suffix after the numbers, a missing second number, a letter in
  // place of the process id, the temporary name of another file, and a name without the leading
  // dot.
  const std::vector<std::string> others = {".lexor.ini.tmp-1-2.bak", ".lexor.ini.tmp-12",
                                           ".lexor.ini.tmp-x-1", ".other.ini.tmp-1-2", "lexor.ini.tmp-1-2"};
  for (const auto& name : others) write_bytes(folder / name, "keep");

  // A live writer: a process holding the lock of its temporary file.
  step_signal ready, may_end;
  // The child creates its file, locks it and waits. What marks the file as in use is the flock,
  // which the kernel releases when the process ends, however it ends.
  const pid_t writer = in_child([&] {
    const auto own = folder / (".lexor.ini.tmp-" + std::to_string(::getpid()) + "-0");
    const int fd = ::open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    return fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ready.send() && may_end.wait();
  });
  // Waits until the child holds its lock; a write before that could take the new file for a
  // leftover.
  ASSERT_TRUE(ready.wait());
  const std::string live = ".lexor.ini.tmp-" + std::to_string(writer) + "-0";

  ASSERT_TRUE(write_profile_string(file, "S", "k", "2"));
  std::vector<std::string> expected = others;
  expected.push_back(live);
  expected.push_back("lexor.ini");
  std::sort(expected.begin(), expected.end());
  // The two leftovers are gone, and the live writer's file and the five near misses remain.
  EXPECT_EQ(names_in(folder), expected);

  // Once the writer has died, its file is stale too.
  ASSERT_TRUE(may_end.send());
  // Waits for the child to exit, so that its lock is surely released before the next write looks
  // for leftovers.
  EXPECT_TRUE(ended_well(writer));
  ASSERT_TRUE(write_profile_string(file, "S", "k", "3"));
  expected.erase(std::find(expected.begin(), expected.end(), live));
  EXPECT_EQ(names_in(folder), expected);
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=3\r\n");
}

// Writers killed at any moment: the file always holds one of their values,
// and no temporary file is left after the next write.
TEST(profile_write_file, writers_killed_while_writing_leave_nothing_behind) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  // The long comment line makes every write take longer, which widens the time in which a kill can
  // land in the middle of one.
  write_bytes(file, "[Game]\r\ncomputer_games=0\r\n" + std::string(20000, ';') + "\r\n");
  std::mt19937 gen(99);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      // Has no end, so the child never gets back into the test code; the kill below stops it.
      for (int i = 1;; ++i) write_profile_string(file, "Game", "computer_games", std::to_string(i));
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(200, 3000)(gen));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The content moves into place by a rename, so a reader finds the old file or the new one. An
    // empty result would mean a file cut short or lost.
    ASSERT_NE(read_profile_string(file, "Game", "computer_games"), "") << round;
  }
  // This write runs to its end and has to clear away what the 40 killed children may have left.
  ASSERT_TRUE(write_profile_string(file, "Game", "lastuser", "Ann"));
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"lexor.ini"});
}

// ---- batches ---------------------------------------------------------------

// The bytes that the entries written one by one leave.
std::string written_one_by_one(const std::optional<std::string>& before,
                               std::span<const profile_entry> entries) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  if (before) write_bytes(file, *before);
  // Every entry is a write of its own that starts from the file as the entry before left it. This
  // is the measure for the batch forms, which have to reach the same bytes in one go.
  for (const profile_entry& e : entries) EXPECT_TRUE(write_profile_string(file, e.section, e.key, e.value));
  return read_bytes(file);
}

std::string written_as_batch(const std::optional<std::string>& before,
                             std::span<const profile_entry> entries) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  if (before) write_bytes(file, *before);
  // One call for all entries, so a section or key added by an earlier entry has to be found by a
  // later one before anything is on disk.
  EXPECT_TRUE(write_profile_strings(file, entries));
  return read_bytes(file);
}

// The bytes that the entries leave when update_profile decides them.
std::string written_as_update(const std::optional<std::string>& before,
                              std::span<const profile_entry> entries) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  if (before) write_bytes(file, *before);
  // The callback ignores the snapshot and returns a copy of the entries, which leaves
  // update_profile with the same work as a batch.
  EXPECT_TRUE(update_profile(file, [&](const profile_snapshot&) {
    return std::vector<profile_entry>(entries.begin(), entries.end());
  }));
  return read_bytes(file);
}

// A starting file for the batches, with a label that operator<< prints for a failing case.
struct batch_file {
  const char* what;
  std::optional<std::string> bytes;  // nothing: no file yet
};

std::ostream& operator<<(std::ostream& os, const batch_file& f) { return os << f.what; }

// Most of these differ in where a new line would go: after a missing last break, behind a
// byte-order mark, into the first of two sections with the same name, or into a section that has
// to be created first.
const batch_file batch_files[] = {
    {"no file", std::nullopt},
    {"empty file", ""},
    {"hand-edited file", odd_file},
    {"keys in the spelling the program reads",
     "[Game]\r\nUserNumber=2\r\nLastUser=Ann\r\nComputer_Games=7\r\nComputer_Wins=3\r\nComputer_Rating=43\r\n"
     "[User2]\r\nUserName=Bob\r\nUserRating=50\r\nUserGames=2\r\nUserWins=1\r\n"},
    {"some keys missing", "[Game]\r\nUserNumber=2\r\n; stats below\r\n[User2]\r\nUserName=Bob\r\n"},
    {"byte-order mark", "\xEF\xBB\xBF[Game]\r\ncomputer_games=1\r\n"},
    {"byte-order mark alone", "\xEF\xBB\xBF"},
    {"no final line break after a key", "[Game]\r\nUserNumber=2"},
    {"no final line break after a header", "[User2]"},
    {"no final line break after a comment", "[Game]\r\na=1\r\n;end"},
    {"LF and CR line ends", "[Game]\nUserNumber=1\n[User2]\rusername=Bob\r"},
    {"duplicate sections and keys",
     "[game]\r\ncomputer_games=1\r\ncomputer_games=2\r\n[GAME]\r\ncomputer_wins=5\r\n"},
    {"keys before any section", "computer_games=1\r\n"},
};

// A game's end, a registration, and stores that meet each other: the same
// key twice, a section added and then written again in another case, an
// empty section name.
const std::vector<profile_entry> batches[] = {
    {{"Game", "computer_games", "8"},
     {"Game", "computer_wins", "4"},
     {"Game", "computer_rating", "50"},
     {"User2", "usergames", "3"},
     {"User2", "userwins", "2"},
     {"User2", "userrating", "67"}},
    {{"Game", "UserNumber", "3"},
     {"User3", "username", "Eve"},
     {"User3", "userrating", "0"},
     {"User3", "usergames", "0"},
     {"User3", "userwins", "0"},
     {"Game", "lastuser", "Eve"}},
    {{"game", "a", "1"},
     {"User2", "x", "1"},
     {"GAME", "A", "2"},
     {"user2", "X", "2"},
     {"New", "k", "1"},
     {" NEW ", "K", "2"},
     {"new", "j", ""},
     {"", "e", "v"},
     {"Game", "computer_games", "9"},
     {"game", "Computer_Games", "10"},
     {"Voc", "Vocname", "a\r\nb"}},
};

// Holds the index of a batch and not the batch itself; the test looks it up in batches.
class profile_batch : public ::testing::TestWithParam<std::tuple<batch_file, std::size_t>> {};

// Three ways to store the same entries, each in a folder of its own, must end in identical bytes.
TEST_P(profile_batch, leaves_the_bytes_of_the_same_writes_one_by_one) {
  const auto& [file, batch] = GetParam();
  const std::string one_by_one = written_one_by_one(file.bytes, batches[batch]);
  EXPECT_EQ(written_as_batch(file.bytes, batches[batch]), one_by_one);
  EXPECT_EQ(written_as_update(file.bytes, batches[batch]), one_by_one);
}

// Pairs each of the 13 files with each of the three batches, 39 cases in all. Range leaves out its
// upper bound, so 3 gives the indices 0 to 2; a batch added to the array is not run until that
// bound is raised.
INSTANTIATE_TEST_SUITE_P(cases, profile_batch,
                         ::testing::Combine(::testing::ValuesIn(batch_files),
                                            ::testing::Range<std::size_t>(0, 3)));

// Random files and random batches of names that meet in every letter case.
TEST(profile_batch_random, leaves_the_bytes_of_the_same_writes_one_by_one) {
  const char alphabet[] = {'a', 'b', '[', ']', '=', ';', '\r', '\n', ' ', '\t', 'A', 'B'};
  // The few names collide on purpose: "a" and "A" are one name to the code, as are "ab" and "aB".
  // The empty one is valid for a section.
  const std::vector<std::string> names = {"a", "b", "A", "ab", "aB", ""};
  std::mt19937 gen(2024);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 120)(gen), ' ');
    for (char& c : bytes)
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(gen)];
    // Every fifth file starts with a byte-order mark, which has to stay in front when the first
    // section is changed or added.
    if (round % 5 == 0) bytes = "\xEF\xBB\xBF" + bytes;
    std::vector<profile_entry> batch(std::uniform_int_distribution<std::size_t>(1, 8)(gen));
    for (profile_entry& e : batch) {
      const auto pick = [&] {
        return names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(gen)];
      };
      e.section = pick();
      e.key = pick();
      // An empty key is refused as a bad name and would make both ways fail, so it is replaced.
      if (e.key.empty()) e.key = "k";
      e.value = std::to_string(gen() % 100);
    }
    ASSERT_EQ(written_as_batch(bytes, batch), written_one_by_one(bytes, batch)) << round;
  }
}

// The first entry is valid, but the second has an equals sign in its key. The names are judged
// before anything is stored, so k keeps its 1 instead of ending up with half a batch.
TEST(profile_batch_file, a_name_that_cannot_stand_in_the_file_stops_the_whole_batch) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=1\r\n");
  const profile_entry entries[] = {{"S", "k", "2"}, {"S", "a=b", "3"}};
  EXPECT_EQ(write_profile_strings(file, entries).failure, profile_failure::bad_name);
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=1\r\n");
}

// An empty batch succeeds without taking part in any write, so it must not create the file either.
TEST(profile_batch_file, nothing_to_store_touches_nothing) {
  temp_folder folder;
  EXPECT_TRUE(write_profile_strings(folder / "lexor.ini", {}));
  EXPECT_FALSE(std::filesystem::exists(folder / "lexor.ini"));
}

// ---- read-modify-write -----------------------------------------------------

TEST(profile_update, decides_on_the_file_as_read_and_leaves_it_when_nothing_changes) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[Game]\r\ncomputer_games = 7\r\n; note\r\nWhoStarts=1\r\n");
  // A write puts a new file in the old one's place, so an unchanged inode shows that the file was
  // left alone.
  const auto inode = [&file] {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
  };
  const auto before = inode();

  // The same value in the same bytes: the file is not rewritten.
  EXPECT_TRUE(update_profile(file, [](const profile_snapshot& doc) {
    EXPECT_EQ(doc.read("Game", "WhoStarts"), "1");
    // The key is given as whostarts, but the line would be written in its stored spelling,
    // WhoStarts=1, which is what it already holds.
    return std::vector<profile_entry>{{"Game", "whostarts", "1"}};
  }));
  EXPECT_TRUE(update_profile(file, [](const profile_snapshot&) { return std::vector<profile_entry>(); }));
  EXPECT_EQ(inode(), before);

  // A count read and written back in one pass; " 7 " becomes "8" on its line.
  EXPECT_TRUE(update_profile(file, [](const profile_snapshot& doc) {
    // The value comes without its blanks, so " 7" on the line gives "7" and the sum is 8.
    const int games = std::stoi(doc.read("Game", "Computer_Games"));
    return std::vector<profile_entry>{{"Game", "computer_games", std::to_string(games + 1)},
                                      {"Game", "computer_wins", "1"}};
  }));
  // computer_wins goes below WhoStarts, the last key line of the section, and the comment line in
  // between stays where it was.
  EXPECT_EQ(read_bytes(file), "[Game]\r\ncomputer_games=8\r\n; note\r\nWhoStarts=1\r\ncomputer_wins=1\r\n");
  EXPECT_NE(inode(), before);
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"lexor.ini"});
}

TEST(profile_update, a_file_that_cannot_be_read_is_decided_on_as_empty_and_not_written) {
  temp_folder folder;
  std::filesystem::create_directory(folder / "dir.ini");
  bool decided = false;
  // The callback is asked even when the file cannot be read, so a caller always gets to see some
  // snapshot, here an empty one. What it decides is not written, and the reason comes back as the
  // result.
  const profile_write_result result = update_profile(folder / "dir.ini", [&](const profile_snapshot& doc) {
    decided = true;
    EXPECT_TRUE(doc.section_names().empty());
    return std::vector<profile_entry>{{"Game", "k", "1"}};
  });
  EXPECT_TRUE(decided);
  EXPECT_EQ(result.failure, profile_failure::not_a_file);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));

  // A missing folder: decided on as a first start, then the write fails.
  EXPECT_EQ(update_profile(folder / "no" / "lexor.ini",
                           [](const profile_snapshot&) {
                             return std::vector<profile_entry>{{"S", "k", "v"}};
                           })
                .failure,
            profile_failure::missing_folder);
  EXPECT_FALSE(std::filesystem::exists(folder / "no"));
  // Nothing to store on a missing file leaves no file.
  EXPECT_TRUE(update_profile(folder / "lexor.ini",
                             [](const profile_snapshot&) { return std::vector<profile_entry>(); }));
  // An update with no entries succeeds on a missing file and leaves none behind, just like an
  // empty batch.
  EXPECT_FALSE(std::filesystem::exists(folder / "lexor.ini"));
}

// ---- the section pass ------------------------------------------------------

// Checks that for_each_section visits the sections read() searches and gives
// the values read() gives.
void expect_pass_matches_read(const profile_snapshot& doc, const std::vector<std::string_view>& keys,
                              std::size_t buffer_size, const std::string& trace) {
  // Collects the names in the order of the visits, for the comparison at the end.
  std::vector<std::string> visited;
  doc.for_each_section(
      keys,
      [&](std::string_view name, std::span<const std::string_view> values) {
        visited.emplace_back(name);
        // ASSERT_EQ leaves only the lambda, not the whole check. It guards the loop, which uses
        // one index for both lists.
        ASSERT_EQ(values.size(), keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
          // The empty default makes a missing key read as empty text, which is how the pass hands
          // it over.
          EXPECT_EQ(std::string(values[k]), doc.read(name, keys[k], {}, buffer_size))
              << trace << " [" << name << "] " << keys[k];
        }
      },
      buffer_size);
  // Every section name the file holds is visited once, at its first section.
  std::vector<std::string> distinct;
  // Builds the expected visits from the list of all sections by keeping the first spelling of
  // every name, so [S] followed by [s] leaves "S".
  for (const std::string& name : doc.section_names()) {
    if (std::none_of(distinct.begin(), distinct.end(),
                     [&](const std::string& d) { return fold_ascii(d) == fold_ascii(name); }))
      distinct.push_back(name);
  }
  EXPECT_EQ(visited, distinct) << trace;
}

TEST(profile_section_pass, visits_the_first_section_of_each_name_with_the_values_read_gives) {
  // [s] repeats [S] in another case, [T] has a line without a key name and an empty k before a
  // filled one, and [U] has a value over the limit and one with a NUL. The s suffix is needed,
  // since a plain literal would end at that NUL.
  const auto doc = profile_snapshot::from_bytes(
      "x=0\r\n[S]\r\nk=1\r\nK=2\r\n j = \"q\" \r\n[s]\r\nk=3\r\n[T]\r\n=5\r\nk=\r\nk=6\r\n"
      "[U]\r\nlong=" +
      std::string(300, 'y') + "\r\nn=a\0b\r\n"s);
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> values;
  const std::string_view keys[] = {"k", "J", "long", "n", ""};
  // No size is given, so the usual cut applies. The views are copied into strings to outlast the
  // call.
  doc.for_each_section(keys, [&](std::string_view name, std::span<const std::string_view> v) {
    names.emplace_back(name);
    values.emplace_back(v.begin(), v.end());
  });
  EXPECT_EQ(names, (std::vector<std::string>{"S", "T", "U"}));
  // k is 1 because the first of two equal keys counts, and the quotes around q are gone. The k=3
  // under [s] is never looked at. The last value belongs to the empty key, which matches nothing.
  EXPECT_EQ(values[0], (std::vector<std::string>{"1", "q", "", "", ""}));
  EXPECT_EQ(values[1], (std::vector<std::string>{"", "", "", "", ""}))
      << "an empty first key hides the later";
  // The 300 characters are cut to 254, and the NUL ends n after its "a".
  EXPECT_EQ(values[2], (std::vector<std::string>{"", "", std::string(254, 'y'), "a", ""}));
  expect_pass_matches_read(doc, {"k", "J", "long", "n", ""}, 255, "fixture");
  // Repeats the comparison with whole_value in place of a size, so the long value is also checked
  // under that setting.
  expect_pass_matches_read(doc, {"long"}, whole_value, "whole values");
}

TEST(profile_section_pass, random_files_give_what_read_gives) {
  const char alphabet[] = {'a', 'b', '[', ']', '=', ';', '\r', '\n', ' ', '\t', '"', '\'', '\0', 'A', 'B'};
  std::mt19937 gen(4711);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 300)(gen), ' ');
    for (char& c : bytes)
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(gen)];
    // A size of 4 leaves three characters, so even short random values get cut. Asking for both
    // "a" and "A" checks that one line can serve two of the keys.
    expect_pass_matches_read(profile_snapshot::from_bytes(bytes), {"a", "b", "ab", "B", "A"}, 4,
                             std::to_string(round));
  }
}

// ---- the lock --------------------------------------------------------------

int read_counter(const std::filesystem::path& file, const char* key) {
  // A missing counter starts from "0", so the tests need no file to begin with. stoi would throw
  // on text that is no number.
  return std::stoi(read_profile_string(file, "Game", key, "0"));
}

// Read-increment-write cycles of two counters under the lock, from two
// processes of two threads each, as two single writes or one batch, while a
// third process writes another key without taking the lock itself: no
// increment is lost.
TEST(profile_lock_test, counts_from_several_processes_and_threads_add_up) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  constexpr int cycles = 100;
  const auto count = [&file] {
    bool ok = true;
    for (int i = 0; i < cycles; ++i) {
      // Held over the reading and the writing of a cycle. If it covered the writes alone, two
      // threads could both read 7 and both store 8, and one increment would be lost.
      profile_lock lock(file);
      // The fresh result stands on the left here and in the lines below, so the call is made even
      // after an earlier failure and ok only remembers it.
      ok = lock.locked() && ok;
      if (i % 2 == 0) {
        for (const char* key : {"computer_games", "computer_wins"}) {
          // The writes inside take the lock as well; in the thread that already holds it they join
          // instead of waiting for themselves.
          const std::string next = std::to_string(read_counter(file, key) + 1);
          ok = static_cast<bool>(write_profile_string(file, "Game", key, next)) && ok;
        }
      } else {
        // Both counters are read before the batch is stored, which is sound only because the lock
        // keeps the other writers out until then.
        const profile_entry entries[] = {
            {"Game", "computer_games", std::to_string(read_counter(file, "computer_games") + 1)},
            {"Game", "computer_wins", std::to_string(read_counter(file, "computer_wins") + 1)}};
        ok = static_cast<bool>(write_profile_strings(file, entries)) && ok;
      }
    }
    return ok;
  };
  // Two threads in one process must exclude each other just as two processes do, so the lock
  // cannot rest on the process alone.
  const auto counting_process = [&count] {
    bool a = false, b = false;
    std::thread other([&] { b = count(); });
    a = count();
    other.join();
    return a && b;
  };
  const pid_t first = in_child(counting_process);
  const pid_t second = in_child(counting_process);
  // Stores one key over and over while the others count. Had its writes not waited their turn,
  // each would put back the counters it read a moment earlier.
  const pid_t bystander = in_child([&file] {
    bool ok = true;
    for (int i = 0; i < cycles; ++i) {
      ok = static_cast<bool>(write_profile_string(file, "Game", "lastuser", "P" + std::to_string(i))) && ok;
    }
    return ok;
  });
  EXPECT_TRUE(all_ended_well({first, second, bystander}));
  // Two processes with two threads of 100 cycles each give 400.
  EXPECT_EQ(read_counter(file, "computer_games"), 4 * cycles);
  EXPECT_EQ(read_counter(file, "computer_wins"), 4 * cycles);
  // The last value the bystander wrote; an older one would mean that a counting process wrote back
  // stale content.
  EXPECT_EQ(read_profile_string(file, "Game", "lastuser"), "P" + std::to_string(cycles - 1));
  EXPECT_EQ(names_in(folder), std::vector<std::string>{"lexor.ini"});
}

// Read-modify-write passes from two processes at once: none is lost.
TEST(profile_lock_test, updates_from_two_processes_add_up) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  constexpr int cycles = 100;
  const auto count = [&file] {
    bool ok = true;
    for (int i = 0; i < cycles; ++i) {
      // update_profile holds the lock from its read to its write, so reading and adding inside the
      // callback needs no profile_lock around it.
      ok = static_cast<bool>(update_profile(
               file,
               [](const profile_snapshot& doc) {
                 const int games = std::stoi(doc.read("Game", "computer_games", "0"));
                 return std::vector<profile_entry>{{"Game", "computer_games", std::to_string(games + 1)}};
               })) &&
           ok;
    }
    return ok;
  };
  const pid_t first = in_child(count);
  const pid_t second = in_child(count);
  EXPECT_TRUE(all_ended_well({first, second}));
  // Two processes with 100 passes each give 200.
  EXPECT_EQ(read_counter(file, "computer_games"), 2 * cycles);
}

// The lock stays on the file through the writes made under it, though each
// of them puts a new file in the old one's place.
TEST(profile_lock_test, a_writer_elsewhere_waits_for_the_lock_and_sees_what_was_written_under_it) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=0\r\n");
  // go lets the child start its write, and done tells that the write has returned.
  step_signal go, done;
  // Started before the lock is taken: a child forked under it would share it.
  const pid_t writer = in_child([&] {
    if (!go.wait()) return false;
    const bool ok = static_cast<bool>(write_profile_string(file, "S", "j", "2"));
    return done.send() && ok;
  });
  {
    profile_lock lock(file);
    ASSERT_TRUE(lock.locked());
    // Puts a new file in place before the child starts, so the child meets a different inode from
    // the one that was first locked.
    ASSERT_TRUE(write_profile_string(file, "S", "k", "1"));
    ASSERT_TRUE(go.send());
    // Silence for 300 milliseconds is taken as waiting. The second write then follows under the
    // same lock, before the closing brace releases it.
    EXPECT_FALSE(done.arrives_within(300)) << "the writer did not wait for the lock";
    ASSERT_TRUE(write_profile_string(file, "S", "k", "2"));
  }
  EXPECT_TRUE(ended_well(writer));
  // The child's j=2 stands beside k=2 and not k=1 or k=0: it read the file only after getting the
  // lock. Content read before the wait would have undone the writes made under it.
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=2\r\nj=2\r\n");
}

TEST(profile_lock_test, a_missing_file_is_made_to_carry_the_lock_and_goes_again_unless_written) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  {
    // Locking needs a file to hold on to, so a missing one is created empty and removed at the end
    // of the scope if it was not written.
    profile_lock lock(file);
    EXPECT_TRUE(lock.locked());
    EXPECT_TRUE(std::filesystem::exists(file));
    profile_lock joined(file);  // the same thread: joins instead of waiting for itself
    EXPECT_TRUE(joined.locked());
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  {
    profile_lock lock(file);
    // The same start, but with a write under the lock, so the file has to stay this time.
    ASSERT_TRUE(write_profile_string(file, "S", "k", "1"));
  }
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=1\r\n");
}

// A writer that holds the lock past the deadline: the store waits that long,
// then fails as busy and changes nothing; the read of its decision still
// sees the file. Once the lock is free, the next write goes through.
TEST(profile_lock_test, past_the_deadline_a_write_fails_as_busy_and_writes_nothing) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  write_bytes(file, "[S]\r\nk=1\r\n");
  step_signal locked, release;
  // The child keeps the lock until release arrives, so every write of the parent before that runs
  // into the deadline.
  const pid_t holder = in_child([&] {
    profile_lock lock(file);
    return lock.locked() && locked.send() && release.wait();
  });
  ASSERT_TRUE(locked.wait());
  // The wait is a setting outside any lock object, so it is remembered here and put back after the
  // two attempts.
  const auto wait = profile_lock_wait();
  set_profile_lock_wait(std::chrono::milliseconds(300));
  const auto started = std::chrono::steady_clock::now();
  const profile_write_result single = write_profile_string(file, "S", "k", "2");
  // Measures the first attempt alone, before update_profile waits a second time.
  const auto waited = std::chrono::steady_clock::now() - started;
  std::string seen;
  // The callback still runs and reads k=1, since reading does not depend on the lock; its k=3 is
  // thrown away.
  const profile_write_result updated = update_profile(file, [&seen](const profile_snapshot& doc) {
    seen = doc.read("S", "k");
    return std::vector<profile_entry>{{"S", "k", "3"}};
  });
  set_profile_lock_wait(wait);
  EXPECT_EQ(single.failure, profile_failure::busy);
  EXPECT_EQ(updated.failure, profile_failure::busy);
  // A lower bound only, because a busy machine may take longer to come back.
  EXPECT_GE(waited, std::chrono::milliseconds(300));
  EXPECT_EQ(seen, "1");
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=1\r\n");
  ASSERT_TRUE(release.send());
  EXPECT_TRUE(ended_well(holder));
  EXPECT_TRUE(write_profile_string(file, "S", "k", "4"));
  EXPECT_EQ(read_bytes(file), "[S]\r\nk=4\r\n");
}

TEST(profile_lock_test, no_lock_without_a_regular_file) {
  temp_folder folder;
  std::filesystem::create_directory(folder / "dir.ini");
  ASSERT_EQ(::mkfifo((folder / "pipe.ini").c_str(), 0600), 0);
  // Each path is paired with the reason that a write to it would give.
  const std::pair<std::filesystem::path, profile_failure> cases[] = {
      {folder / "no" / "lexor.ini", profile_failure::missing_folder},
      {folder / "dir.ini", profile_failure::not_a_file},
      {folder / "pipe.ini", profile_failure::not_a_file},
  };
  for (const auto& [path, failure] : cases) {
    profile_lock lock(path);
    EXPECT_FALSE(lock.locked()) << path;
    EXPECT_EQ(lock.failure().failure, failure) << path;
  }
  // Trying for the lock must not create the folder, though it may create the file.
  EXPECT_FALSE(std::filesystem::exists(folder / "no"));
}

// Gives the result of a store followed by a read without touching a file: line breaks turn into
// spaces, blanks around the value and one pair of quotes go, and the rest is cut to 254
// characters. "a\r\nb" keeps two spaces, one for each character of the break.
TEST(profile_value_as_read_test, tells_what_a_stored_value_reads_back_as) {
  EXPECT_EQ(profile_value_as_read("Ann"), "Ann");
  EXPECT_EQ(profile_value_as_read("  Ann\t"), "Ann");
  EXPECT_EQ(profile_value_as_read("'Ann'"), "Ann");
  EXPECT_EQ(profile_value_as_read("a\r\nb"), "a  b");
  EXPECT_EQ(profile_value_as_read(std::string(300, 'y')), std::string(254, 'y'));
}

// ---- garbage ---------------------------------------------------------------

// Random files made mostly of the characters that carry structure. A read never
// fails, a write reads back, and a write changes no other entry.
TEST(profile_garbage, random_files_read_and_write_soundly) {
  const char alphabet[] = {'a',  'b', '[',  ']',  '=',    ';',    '\r',   '\n', ' ',
                           '\t', '"', '\'', '\0', '\xFF', '\xC0', '\xE0', 'A',  'B'};
  // The empty name stands for a [] header, and "A" is the same section as "a", which matters for
  // the comparison below.
  const std::vector<std::string> sections = {"a", "b", "ab", "", "A"};
  const std::vector<std::string> keys = {"a", "b", "ab", "ba"};
  std::mt19937 gen(12345);
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  for (std::size_t round = 0; round < 300; ++round) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 400)(gen), ' ');
    for (char& c : bytes)
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(gen)];
    write_bytes(file, bytes);

    std::vector<std::string> before;
    // Reads all 20 pairs before the write, in the same nested order as the loop that compares them
    // later.
    for (const auto& s : sections)
      for (const auto& k : keys) before.push_back(read_profile_string(file, s, k, "-"));

    // Five sections and four keys have no common factor, so 20 rounds in a row go through every
    // pair once and 300 rounds use each of them 15 times.
    const std::string& ws = sections[round % sections.size()];
    const std::string& wk = keys[round % keys.size()];
    ASSERT_TRUE(write_profile_string(file, ws, wk, "new value")) << round;
    std::size_t i = 0;
    for (const auto& s : sections) {
      for (const auto& k : keys) {
        const std::string now = read_profile_string(file, s, k, "-");
        // Sections are compared folded because a write to "a" must also be seen through "A". The
        // keys differ in more than case, so a plain comparison does for them.
        const bool written = fold_ascii(s) == fold_ascii(ws) && k == wk;
        if (written) {
          EXPECT_EQ(now, "new value") << round << " " << s << "/" << k;
        } else {
          // i counts along with both loops, written entry included, so it always points to the
          // earlier value of the same pair.
          EXPECT_EQ(now, before[i]) << round << " " << s << "/" << k;
        }
        ++i;
      }
    }
  }
}

TEST(profile_garbage, binary_file_reads_without_harm) {
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  // 64 KiB, filled below with the low byte of each random number, so NULs, line breaks and
  // brackets turn up anywhere. The first read only has to return; the write must then find or add
  // its entry in such content.
  std::string bytes(1 << 16, '\0');
  std::mt19937 gen(7);
  for (char& c : bytes) c = static_cast<char>(gen());
  write_bytes(file, bytes);
  (void)read_profile_string(file, "Game", "UserNumber");
  ASSERT_TRUE(write_profile_string(file, "Game", "UserNumber", "1"));
  EXPECT_EQ(read_profile_string(file, "Game", "UserNumber"), "1");
}

}  // namespace
}  // namespace lexor
