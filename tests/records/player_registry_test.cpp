/*
 * Runs the player registry against real settings files in a temporary folder. A typical test
 * stores a file, loads the player table from it, hands that table to find_or_register_player and
 * then checks three results: the returned player, the table and the bytes on disk. The table is
 * passed on from call to call and grows with a registration, while the file may have changed since
 * it was loaded, so some tests alter the file between the two steps. The fixture writes
 * Windows-1251; tests that need other scripts or raw bytes write the file themselves. Two
 * parameterized suites build on the same fixture, one for matching names and one for counts that
 * disagree with the sections.
 */
#include "records/player_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "records/settings_keys.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/number_text.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::read_bytes;
using testing::temp_folder;
using testing::write_bytes;

// GoogleTest builds a new fixture object for each test, so no test sees another's file. Nothing is
// written until store is called: a test that skips it starts with a missing file, as on a first
// start.
class registry_test : public ::testing::Test {
 protected:
  // A settings file as the program writes it, in Windows-1251.
  void store(text_view content) { write_bytes(file, *encode_cp1251(content)); }
  // Encodes expected text the way store encodes its input, so that files can be compared byte for
  // byte. The result is dereferenced without a check, so the content may hold only characters that
  // Windows-1251 has; other names go through encode_utf8 and write_bytes.
  std::string stored_bytes(text_view content) { return *encode_cp1251(content); }

  // Must stay the first member: members are initialized in the order of their declaration, file is
  // built from folder and path from file.
  temp_folder folder;
  std::filesystem::path file = folder / "lexor.ini";
  // The location of file again, as the UTF-16 text that the registry and settings functions take.
  text path = *decode_utf8(file.string());
};

// The keys here are spelled UserName, UserRating and so on, while a registration adds them in
// lower case. That difference shows in the byte comparisons which lines were already there and
// which are new. The ratings and counts differ between Анна and Иван, so a mixed-up entry shows.
const text three_players =
    u"[Game]\r\nUserNumber=3\r\nLastUser=Анна\r\n"
    u"[User1]\r\nUserName=Анна\r\nUserRating=50\r\nUserGames=2\r\nUserWins=1\r\n"
    u"[User2]\r\nUserName=Иван\r\nUserRating=57\r\nUserGames=7\r\nUserWins=4\r\n"
    u"[User3]\r\nUserName=Алёна\r\nUserRating=0\r\nUserGames=1\r\nUserWins=0\r\n";

// Nothing is stored first, so the missing file has to load as an empty table and the registration
// has to create it.
TEST_F(registry_test, the_first_player_registers_as_number_one) {
  player_table table = load_player_table(path).players;
  EXPECT_TRUE(table.empty());
  const current_player p = find_or_register_player(path, table, u"Анна");
  EXPECT_EQ(p.name, u"Анна");
  EXPECT_EQ(p.section, u"1");
  EXPECT_EQ(p.rating, 0);
  EXPECT_EQ(p.games, 0);
  EXPECT_EQ(p.wins, 0);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].name, u"Анна");
  // Comparing the whole file fixes the order and the spelling of the keys as well: the count and
  // the last user in [Game], then the new section with the name and three zeros.
  EXPECT_EQ(read_bytes(file), stored_bytes(u"[Game]\r\nUserNumber=1\r\nlastuser=Анна\r\n"
                                           u"[User1]\r\nusername=Анна\r\nuserrating=0\r\n"
                                           u"usergames=0\r\nuserwins=0\r\n"));
}

// The table index is the player number less one, so players[1] is [User2] with its 57, 7 and 4.
TEST_F(registry_test, loads_every_player_in_number_order_and_the_last_user) {
  store(three_players);
  const loaded_players loaded = load_player_table(path);
  ASSERT_EQ(loaded.players.size(), 3u);
  EXPECT_EQ(loaded.players[0].name, u"Анна");
  EXPECT_EQ(loaded.players[1].name, u"Иван");
  EXPECT_EQ(loaded.players[1].rating, 57);
  EXPECT_EQ(loaded.players[1].games, 7);
  EXPECT_EQ(loaded.players[1].wins, 4);
  EXPECT_EQ(loaded.players[2].name, u"Алёна");
  EXPECT_EQ(loaded.last_user, u"Анна");
}

// One typed name and the player it must lead to. For a stored player, name is the spelling in the
// file, so иван expects Иван; for a new one it equals typed, with any spaces. The section is the
// bare number, without "User" in front.
struct lookup_case {
  text typed;
  text name;     // stored form
  text section;  // "4" for a new player
};
// A case prints as its description, so that test listings stay short.
void PrintTo(const lookup_case& c, std::ostream* out) { *out << encode_utf8(c.typed); }

// Derives from WithParamInterface and not from TestWithParam, because the fixture already brings
// the ::testing::Test base and a second one would make it ambiguous.
class registry_lookup : public registry_test, public ::testing::WithParamInterface<lookup_case> {};

TEST_P(registry_lookup, finds_a_stored_player_whatever_the_case_or_registers_a_new_one) {
  const lookup_case& c = GetParam();
  store(three_players);
  player_table table = load_player_table(path).players;
  // Serves as extra output when the byte comparison below fails; the expected bytes are built from
  // three_players.
  const std::string before = read_bytes(file);
  const current_player p = find_or_register_player(path, table, c.typed);
  EXPECT_EQ(p.name, c.name);
  EXPECT_EQ(p.section, c.section);
  // The returned name keeps its spaces, but a value loses the blanks around it when it is read
  // from the file. For the typed name " Иван" p.name has the space and last_user is "Иван".
  EXPECT_EQ(load_player_table(path).last_user, text(trim_spaces(c.name)));
  if (c.section == u"4") {
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(p.rating + p.games + p.wins, 0);
  } else {
    EXPECT_EQ(table.size(), 3u);
    // Only "LastUser" has changed.
    const text changed =
        text(three_players).replace(three_players.find(u"LastUser=Анна"), 13, u"LastUser=" + c.name);
    // The 13 characters replaced are "LastUser=" with nine and "Анна" with four. The key keeps the
    // file's spelling and the value is the stored name, so typing иван leaves LastUser=Иван.
    EXPECT_EQ(read_bytes(file), stored_bytes(changed)) << before;
  }
}

// The empty name in the last case is not refused: it matches none of the three players and
// registers as number 4 like any other new name.
INSTANTIATE_TEST_SUITE_P(
    cases, registry_lookup,
    ::testing::Values(lookup_case{u"иван", u"Иван", u"2"}, lookup_case{u"ИВАН", u"Иван", u"2"},
                      lookup_case{u"Иван", u"Иван", u"2"}, lookup_case{u"иВаН", u"Иван", u"2"},
                      lookup_case{u"АЛЁНА", u"Алёна", u"3"}, lookup_case{u"алёна", u"Алёна", u"3"},
                      lookup_case{u"анна", u"Анна", u"1"},
                      // е is not ё, and spaces around a typed name count.
                      lookup_case{u"Алена", u"Алена", u"4"}, lookup_case{u" Иван", u" Иван", u"4"},
                      lookup_case{u"Иван ", u"Иван ", u"4"}, lookup_case{u"", u"", u"4"}));

// Names of other scripts are stored as UTF-8; they match blind to case as
// the Cyrillic ones do, those beyond U+FFFF included.
TEST_F(registry_test, names_of_every_script_are_found_whatever_their_case) {
  // Windows-1251 has no ë, no Greek and no Deseret, so the loop below writes this text as UTF-8.
  // The name of User3 consists of surrogate pairs in UTF-16, which means that case folding must
  // work on whole code points: U+10414 pairs with U+1043C, 0x28 higher.
  const text stored =
      u"[Game]\r\nUserNumber=4\r\n[User1]\r\nUserName=Zoë\r\nUserGames=3\r\n[User2]\r\nUserName=Σοφία\r\n"
      u"[User3]\r\nUserName=\U00010414\U0001043E\U00010445\r\n[User4]\r\nUserName=Лиса \U0001F98A\r\n";
  const struct {
    text typed;
    text section;
    text name;
  } cases[] = {
      {u"ZOË", u"1", u"Zoë"},
      {u"zoë", u"1", u"Zoë"},
      {u"ΣΟΦΊΑ", u"2", u"Σοφία"},
      {u"\U0001043C\U00010416\U0001041D", u"3", u"\U00010414\U0001043E\U00010445"},  // Deseret
      {u"ЛИСА \U0001F98A", u"4", u"Лиса \U0001F98A"},
      {u"Zoe", u"5", u"Zoe"},
      {u"Кот \U0001F408", u"5", u"Кот \U0001F408"},
  };
  // The file is written afresh for each case, which keeps 5 the next free number. The order of the
  // cases matters too: the checks after the loop read the file that the last one, with the cat,
  // has left.
  for (const auto& c : cases) {
    write_bytes(file, encode_utf8(stored));
    player_table table = load_player_table(path).players;
    const current_player p = find_or_register_player(path, table, c.typed);
    EXPECT_EQ(p.section, c.section) << encode_utf8(c.typed);
    EXPECT_EQ(p.name, c.name) << encode_utf8(c.typed);
    EXPECT_EQ(load_player_table(path).last_user, c.name) << encode_utf8(c.typed);
  }
  // A new name with an emoji is stored as it was typed and found again.
  player_table table = load_player_table(path).players;
  // Index 4 is player 5, registered by the last round of the loop.
  EXPECT_EQ(table.at(4).name, u"Кот \U0001F408");
  EXPECT_NE(read_bytes(file).find(encode_utf8(u"username=Кот \U0001F408\r\n")), std::string::npos);
  EXPECT_EQ(find_or_register_player(path, table, u"кот \U0001F408").section, u"5");
}

// Blanks around a value are dropped on reading, so after a reload the name is "Пётр", although "
// Пётр " was typed and counted as a name of its own during the lookup.
TEST_F(registry_test, a_new_name_with_spaces_reads_back_without_them) {
  store(three_players);
  player_table table = load_player_table(path).players;
  find_or_register_player(path, table, u"  Пётр ");
  const loaded_players loaded = load_player_table(path);
  ASSERT_EQ(loaded.players.size(), 4u);
  EXPECT_EQ(loaded.players[3].name, u"Пётр");
  EXPECT_EQ(loaded.last_user, u"Пётр");
}

// Both stored names fold to the same text, so every spelling fits both entries. The game counts 1
// and 2 tell which one was taken: a later entry goes before an earlier one, even when the earlier
// is spelled exactly as typed.
TEST_F(registry_test, of_names_differing_in_case_the_higher_number_wins) {
  store(
      u"[Game]\r\nUserNumber=3\r\n[User1]\r\nUserName=ann\r\nUserGames=1\r\n"
      u"[User2]\r\nUserName=ANN\r\nUserGames=2\r\n[User3]\r\nUserName=Bob\r\n");
  player_table table = load_player_table(path).players;
  for (text_view typed : {u"ann", u"ANN", u"Ann"}) {
    const current_player p = find_or_register_player(path, table, typed);
    EXPECT_EQ(p.section, u"2");
    EXPECT_EQ(p.name, u"ANN");
    EXPECT_EQ(p.games, 2);
  }
}

// The second call has to find the entry that the first one put into the same table. The file gives
// the name back without its leading space, and spaces count in a match, so a search of the
// reloaded names alone would miss it and hand out number 5.
TEST_F(registry_test, the_same_new_name_twice_registers_once) {
  store(three_players);
  player_table table = load_player_table(path).players;
  const current_player first = find_or_register_player(path, table, u" Пётр");
  const current_player second = find_or_register_player(path, table, u" Пётр");
  EXPECT_EQ(first.section, u"4");
  EXPECT_EQ(second.section, u"4");
  EXPECT_EQ(table.size(), 4u);
  settings_reader reader(path);
  EXPECT_EQ(reader.read_number(section::game, key::user_number), 4);
  // A missing section reads as empty text, so this shows that no fifth player was written.
  EXPECT_EQ(reader.read(u"User5", key::user_name), u"");
}

TEST_F(registry_test, a_found_player_is_remembered_in_the_stored_form) {
  store(three_players);
  player_table table = load_player_table(path).players;
  find_or_register_player(path, table, u"иван");
  EXPECT_EQ(load_player_table(path).last_user, u"Иван");
}

// A section without keys still holds its number, otherwise Bob would move from 2 to 1. Numbers are
// read leniently: " 57 " gives 57, "x" gives 0 and 99999 is held at 32767, the largest
// std::int16_t.
TEST_F(registry_test, a_section_without_keys_gives_an_empty_entry) {
  store(
      u"[Game]\r\nUserNumber=2\r\n[User1]\r\n[User2]\r\nUserName=  Bob  \r\nUserRating= 57 \r\n"
      u"UserGames=x\r\nUserWins=99999\r\n");
  const player_table table = load_player_table(path).players;
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].name, u"");
  EXPECT_EQ(table[0].rating + table[0].games + table[0].wins, 0);
  EXPECT_EQ(table[1].name, u"Bob");
  EXPECT_EQ(table[1].rating, 57);
  EXPECT_EQ(table[1].games, 0);
  EXPECT_EQ(table[1].wins, 32767);
}

// ---- a count that does not match the sections --------------------------------

struct count_case {
  const char* what;
  text file;
  std::size_t entries;     // after loading
  text new_section;        // of a newly registered player
  std::int16_t new_count;  // "UserNumber" afterwards
};

// GoogleTest prints the parameter with this, so a failing case shows its label instead of its
// bytes.
std::ostream& operator<<(std::ostream& os, const count_case& c) { return os << c.what; }

class registry_count : public registry_test, public ::testing::WithParamInterface<count_case> {};

// Each case loads a file, compares the table with the count worked out from the file alone,
// registers one player and then checks that the other sections still read as they did.
TEST_P(registry_count, never_hides_or_overwrites_a_stored_player) {
  const count_case& c = GetParam();
  store(c.file);
  const std::string before = read_bytes(file);
  player_table table = load_player_table(path).players;
  EXPECT_EQ(table.size(), c.entries);
  EXPECT_EQ(stored_player_count(settings_reader(path)), static_cast<std::int16_t>(c.entries));

  const current_player p = find_or_register_player(path, table, u"Новый");
  EXPECT_EQ(p.section, c.new_section);
  const settings_reader after(path);
  EXPECT_EQ(after.read_number(section::game, key::user_number), c.new_count);
  // new_section is a number as text, such as "4"; it goes through UTF-8 and stoi to become the
  // integer that user_section takes.
  EXPECT_EQ(after.read(user_section(std::stoi(encode_utf8(c.new_section))), key::user_name), u"Новый");
  // Every other section reads as before.
  write_bytes(folder / "before.ini", before);
  // The old bytes go into a second file so that both states pass through the same reader. A
  // section missing from both reads as empty on both sides and compares equal.
  const settings_reader old_file(*decode_utf8((folder / "before.ini").string()));
  // Numbers 1 to 5 cover the player sections that the cases store; the new player's own section is
  // the one allowed to differ.
  for (std::int32_t i = 1; i <= 5; ++i) {
    if (decimal_text(i) == c.new_section) continue;
    EXPECT_EQ(after.read(user_section(i), key::user_name), old_file.read(user_section(i), key::user_name));
  }
}

// Has no [Game] section of its own: the cases put different counts in front of it, and "missing"
// uses it alone.
const text sections_1_to_3 = u"[User1]\r\nUserName=A\r\n[User2]\r\nUserName=B\r\n[User3]\r\nUserName=C\r\n";

// The expected size is the larger of the count, held between 0 and 32767, and the highest player
// section. A count of 1 with sections to 3 gives 3, a count of 1 with [User5] gives 5, a count of
// 5 with three sections gives 5. The new player gets the next number, or the first one without a
// section when 32767 is reached. A leading zero, a space, a sign, a missing number or one out of
// range makes a section name no player's.
INSTANTIATE_TEST_SUITE_P(
    cases, registry_count,
    ::testing::Values(
        count_case{"matching", u"[Game]\r\nUserNumber=3\r\n" + sections_1_to_3, 3, u"4", 4},
        count_case{"negative", u"[Game]\r\nUserNumber=-5\r\n" + sections_1_to_3, 3, u"4", 4},
        count_case{"not a number", u"[Game]\r\nUserNumber=abc\r\n" + sections_1_to_3, 3, u"4", 4},
        count_case{"missing", sections_1_to_3, 3, u"4", 4},
        count_case{"too low", u"[Game]\r\nUserNumber=1\r\n" + sections_1_to_3, 3, u"4", 4},
        count_case{"a gap", u"[Game]\r\nUserNumber=1\r\n[User1]\r\nUserName=A\r\n[User5]\r\nUserName=E\r\n",
                   5, u"6", 6},
        // Missing sections below the count stand for players with empty names.
        count_case{"too high", u"[Game]\r\nUserNumber=5\r\n" + sections_1_to_3, 5, u"6", 6},
        // No number is left above: the new player takes the first number
        // whose section is missing.
        count_case{"the highest number", u"[Game]\r\nUserNumber=32767\r\n" + sections_1_to_3, 32767, u"4",
                   32767},
        count_case{"above the range", u"[Game]\r\nUserNumber=99999\r\n" + sections_1_to_3, 32767, u"4",
                   32767},
        count_case{"names that are no player sections",
                   u"[Game]\r\nUserNumber=0\r\n[User01]\r\n[User 2]\r\n[User+3]\r\n[User99999]\r\n[User]\r\n",
                   0, u"1", 1},
        count_case{"section names in any case", u"[Game]\r\nUserNumber=0\r\n[user1]\r\n[USER2]\r\n", 2, u"3",
                   3}));

TEST_F(registry_test, players_stored_meanwhile_are_taken_into_the_table) {
  store(three_players);
  player_table table = load_player_table(path).players;
  // Another program registers players 4 and 5 while the dialog is open.
  write_setting(path, section::game, key::user_number, std::int16_t{5});
  write_setting(path, u"User4", key::user_name, u"Дан");
  write_setting(path, u"User5", key::user_name, u"Ева");
  write_setting(path, u"User5", key::user_games, std::int16_t{9});

  // The table was loaded before Ева existed, so the call can find her only by taking in the file's
  // current state. Дан comes into the table along with her.
  const current_player eva = find_or_register_player(path, table, u"ева");
  EXPECT_EQ(eva.section, u"5");
  EXPECT_EQ(eva.games, 9);
  ASSERT_EQ(table.size(), 5u);
  EXPECT_EQ(table[3].name, u"Дан");

  // Going by the table as first loaded, this player would get number 4 and overwrite Дан.
  const current_player new_one = find_or_register_player(path, table, u"Жора");
  EXPECT_EQ(new_one.section, u"6");
  EXPECT_EQ(read_text_setting(path, u"User4", key::user_name), u"Дан");
  EXPECT_EQ(read_text_setting(path, u"User5", key::user_name), u"Ева");
}

TEST_F(registry_test, players_lost_from_the_file_meanwhile_keep_their_numbers) {
  store(three_players);
  player_table table = load_player_table(path).players;
  write_setting(path, section::game, key::user_number, std::int16_t{1});
  std::string bytes = read_bytes(file);
  // Cuts the file from [User2] to its end, which removes players 2 and 3; the count was set to 1
  // just before.
  bytes.erase(bytes.find("[User2]"));
  write_bytes(file, bytes);

  const current_player p = find_or_register_player(path, table, u"Жора");
  // The file alone would now give number 2, but the table still holds three players. The larger of
  // the two decides, so a number in use in the running program is not given out twice.
  EXPECT_EQ(p.section, u"4");
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(read_number_setting(path, section::game, key::user_number), 4);
}

// All 32767 sections exist and share one name, so no number is left. The player comes back with an
// empty section and the table does not grow, yet the name is still remembered as the last user.
TEST_F(registry_test, with_every_number_taken_the_player_plays_unstored) {
  text content = u"[Game]\r\nUserNumber=32767\r\n";
  for (std::int32_t i = 1; i <= 32767; ++i) content += u"[User" + decimal_text(i) + u"]\r\nUserName=p\r\n";
  store(content);
  player_table table = load_player_table(path).players;
  ASSERT_EQ(table.size(), 32767u);
  const current_player p = find_or_register_player(path, table, u"Жора");
  EXPECT_EQ(p.name, u"Жора");
  EXPECT_EQ(p.section, u"");
  EXPECT_EQ(table.size(), 32767u);
  EXPECT_EQ(read_bytes(file),
            stored_bytes(text(content).insert(content.find(u"[User1]"), u"lastuser=Жора\r\n")));
  // A stored name is still found.
  EXPECT_EQ(find_or_register_player(path, table, u"P").section, u"32767");
}

// ---- five-digit player numbers ------------------------------------------------

// Players 10,000 to 32,767 stand in sections of five digits: they load into
// their entries, are found by name, and new players get those numbers; a
// section beyond 32,767 or with a leading zero is no player's.
TEST_F(registry_test, players_numbered_10000_to_32767_load_are_found_and_register) {
  // The count says 10000, but [User32767] exists, so the table runs to 32767 with all but three
  // entries empty.
  store(
      u"[Game]\r\nUserNumber=10000\r\n"
      u"[User9999]\r\nUserName=Девять\r\nUserRating=9\r\nUserGames=9999\r\nUserWins=99\r\n"
      u"[User10000]\r\nUserName=Десять\r\nUserRating=81\r\nUserGames=12345\r\nUserWins=10000\r\n"
      u"[User32767]\r\nUserName=Последний\r\nUserRating=100\r\nUserGames=32767\r\nUserWins=32767\r\n"
      u"[User32768]\r\nUserName=Лишний\r\n[User010000]\r\nUserName=Ноль\r\n[User100000]\r\nUserName=Сто\r\n");
  player_table table = load_player_table(path).players;
  ASSERT_EQ(table.size(), 32767u);
  struct expected_entry {
    std::size_t number;
    text name;
    std::int16_t rating, games, wins;
  };
  for (const expected_entry& e :
       {expected_entry{9999, u"Девять", 9, 9999, 99}, expected_entry{10000, u"Десять", 81, 12345, 10000},
        expected_entry{32767, u"Последний", 100, 32767, 32767}}) {
    const player_record& r = table[e.number - 1];
    EXPECT_EQ(r.name, e.name) << e.number;
    EXPECT_EQ(r.rating, e.rating) << e.number;
    EXPECT_EQ(r.games, e.games) << e.number;
    EXPECT_EQ(r.wins, e.wins) << e.number;
  }
  // If its leading zero were ignored, 010000 would land in the entry of player 10000; the other
  // two lie above the range.
  for (const text name : {u"Лишний", u"Ноль", u"Сто"})
    EXPECT_TRUE(
        std::none_of(table.begin(), table.end(), [&](const player_record& r) { return r.name == name; }));

  const current_player found = find_or_register_player(path, table, u"ДЕСЯТЬ");
  EXPECT_EQ(found.section, u"10000");
  EXPECT_EQ(found.games, 12345);
  EXPECT_EQ(find_or_register_player(path, table, u"последний").section, u"32767");
  // Every number to 32,767 is taken: a new player gets the first number
  // without a section, not one of the sections that are no player's.
  EXPECT_EQ(find_or_register_player(path, table, u"Новый").section, u"1");
}

// Covers the step from four digits to five and the last number there is.
TEST_F(registry_test, new_players_take_the_numbers_10000_and_32767) {
  struct registration {
    text file;
    text section;        // the new player's
    text appended;       // the bytes the registration adds at the end
    std::int16_t count;  // "UserNumber" afterwards
  };
  const registration cases[] = {
      {u"[Game]\r\nUserNumber=9999\r\n[User9999]\r\nUserName=Девять\r\n", u"10000",
       u"[User10000]\r\nusername=Новый\r\nuserrating=0\r\nusergames=0\r\nuserwins=0\r\n", 10000},
      {u"[Game]\r\nUserNumber=32766\r\n[User32766]\r\nUserName=Предпоследний\r\n", u"32767",
       u"[User32767]\r\nusername=Новый\r\nuserrating=0\r\nusergames=0\r\nuserwins=0\r\n", 32767},
  };
  for (const registration& c : cases) {
    store(c.file);
    player_table table = load_player_table(path).players;
    const current_player p = find_or_register_player(path, table, u"Новый");
    EXPECT_EQ(p.section, c.section);
    EXPECT_EQ(table.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(table.back().name, u"Новый");
    text expected = c.file;
    const std::size_t count_at = expected.find(u"UserNumber=");
    // Replaces the count line up to, but not including, its line break. That break then ends the
    // inserted lastuser line, so no other byte moves.
    expected.replace(count_at, expected.find(u"\r\n", count_at) - count_at,
                     u"UserNumber=" + decimal_text(c.count) + u"\r\nlastuser=Новый");
    EXPECT_EQ(read_bytes(file), stored_bytes(expected + c.appended)) << encode_utf8(c.section);
    EXPECT_EQ(load_player_table(path).players.size(), static_cast<std::size_t>(c.count));
  }
}

// Two copies of the program whose dialogs opened on the same file register
// new players at the same time: each player gets a number of its own, and
// no name overwrites another.
TEST_F(registry_test, two_copies_registering_at_once_get_numbers_of_their_own) {
  store(three_players);
  // Both children start from this table of three players, so each of them first believes that
  // number 4 is free.
  const player_table opened = load_player_table(path).players;
  constexpr int each = 20;
  const auto register_all = [&](const char16_t* prefix) {
    // A copy, because registering changes the table; the later calls of one child go on with what
    // the earlier ones added.
    player_table table = opened;
    for (int i = 0; i < each; ++i) {
      if (!find_or_register_player(path, table, prefix + decimal_text(i)).store) return false;
    }
    return true;
  };
  const pid_t first = testing::in_child([&] { return register_all(u"Первый "); });
  const pid_t second = testing::in_child([&] { return register_all(u"Второй "); });
  EXPECT_TRUE(testing::all_ended_well({first, second}));
  const loaded_players after = load_player_table(path);
  // Three stored players and 20 from each child make 43. Equal sizes of the table and of the set
  // of names mean that no name was lost or stored twice.
  ASSERT_EQ(after.players.size(), 3u + 2 * each);
  std::set<text> names;
  for (const player_record& r : after.players) names.insert(r.name);
  EXPECT_EQ(names.size(), 3u + 2 * each);
  EXPECT_EQ(read_number_setting(path, section::game, key::user_number), 3 + 2 * each);
}

TEST_F(registry_test, garbage_files_load_and_register_without_harm) {
  // The fixed seed gives the same 60 files in each run. The alphabet holds the characters of
  // section headers and key names, so that fragments such as "[User1" come up, along with a NUL
  // and two bytes above 0x7F.
  std::mt19937 gen(99);
  const char alphabet[] = {'[', ']', '=',  '\r',   '\n',   'U', 's', 'e', 'r', '1', '2',
                           '-', ' ', '\0', '\xFF', '\xC8', 'G', 'a', 'm', 'N', 'u', 'b'};
  for (int round = 0; round < 60; ++round) {
    std::string bytes(std::uniform_int_distribution<std::size_t>(0, 300)(gen), ' ');
    for (char& c : bytes)
      c = alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(gen)];
    // Every second round starts with a valid count from 0 to 69999, so counts above 32767 occur
    // too.
    if (round % 2 == 0) bytes = "[Game]\r\nUserNumber=" + std::to_string(gen() % 70000) + "\r\n" + bytes;
    write_bytes(file, bytes);
    player_table table = load_player_table(path).players;
    const std::size_t loaded = table.size();
    const current_player p = find_or_register_player(path, table, u"Гость");
    // Has to stop the test here, since stoul throws on empty text. A free number is sure to exist:
    // 300 random bytes cannot hold 32767 sections.
    ASSERT_FALSE(p.section.empty()) << round;
    const std::size_t number = std::stoul(encode_utf8(p.section));
    EXPECT_EQ(table.at(number - 1).name, u"Гость");
    EXPECT_EQ(read_text_setting(path, user_section(static_cast<std::int32_t>(number)), key::user_name),
              u"Гость");
    EXPECT_LE(loaded, 32767u);
  }
}

}  // namespace
}  // namespace lexor
