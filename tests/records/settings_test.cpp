/*
 * Checks reading and writing of single settings in an INI file, and the exact bytes that reach it.
 * Most cases write through write_setting or put raw bytes in a temporary file, then read back
 * through the free functions or a settings_reader. Values are held in Windows-1251 where that
 * reads back unchanged and in UTF-8 otherwise, and a read gives at most 254 bytes. Several tests
 * therefore tie the writer, the decoder and fits_setting to one another, so a change to one of
 * them has to keep the others in step.
 */
#include "records/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/settings_keys.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::read_bytes;
using testing::temp_folder;
using testing::write_bytes;

// Dereferences the decoded path unchecked, so the path must be valid UTF-8.
text path_text(const std::filesystem::path& p) { return *decode_utf8(p.string()); }

class settings_test : public ::testing::Test {
 protected:
  temp_folder folder;
  std::filesystem::path file = folder / "lexor.ini";
  text path = path_text(file);
};

// Key names match without regard to case. The spelling that first created the line stays, so the
// write under LASTUSER changes the value after "lastuser=" and adds no second line.
TEST_F(settings_test, keys_read_in_one_case_and_written_in_another_name_one_entry) {
  write_setting(path, section::game, key::last_user, u"Иван");
  write_setting(path, section::game, key::computer_rating, std::int16_t{57});
  EXPECT_EQ(read_text_setting(path, section::game, u"LastUser"), u"Иван");
  EXPECT_EQ(read_number_setting(path, section::game, u"Computer_rating"), 57);
  EXPECT_EQ(read_text_setting(path, section::game, u"computer_rating"), u"57");
  // Rewriting under the other spelling keeps one line, in the file's spelling.
  write_setting(path, section::game, u"LASTUSER", u"Пётр");
  EXPECT_EQ(read_bytes(file), "[Game]\r\nlastuser=\xCF\xB8\xF2\xF0\r\ncomputer_rating=57\r\n");
}

// For a missing file a read gives the caller's default, or an empty text without one, and a number
// reads as 0. The first write makes the section and the key with nothing before or after them.
TEST_F(settings_test, a_missing_file_is_created_with_the_one_section_and_key) {
  EXPECT_EQ(read_setting(path, section::game, key::user_number), u"");
  EXPECT_EQ(read_setting(path, section::game, key::user_number, u"dflt"), u"dflt");
  EXPECT_EQ(read_number_setting(path, section::game, key::user_number), 0);
  write_setting(path, section::game, key::who_starts, std::int16_t{0});
  EXPECT_EQ(read_bytes(file), "[Game]\r\nWhoStarts=0\r\n");
}

// Covers both ends of the 16-bit range. User10 is written before User1, so sections stand in the
// order of their first write, and a lookup of User1 must not stop at User10, whose name begins the
// same way.
TEST_F(settings_test, numbers_are_written_as_plain_decimal_text) {
  write_setting(path, u"User10", key::user_rating, std::int16_t{-5});
  write_setting(path, u"User10", key::user_games, std::int16_t{0});
  write_setting(path, u"User10", key::user_wins, std::int16_t{-32768});
  write_setting(path, u"User1", key::user_wins, std::int16_t{32767});
  EXPECT_EQ(read_bytes(file),
            "[User10]\r\nuserrating=-5\r\nusergames=0\r\nuserwins=-32768\r\n[User1]\r\nuserwins=32767\r\n");
  EXPECT_EQ(read_number_setting(path, u"User10", key::user_rating), -5);
  EXPECT_EQ(read_number_setting(path, user_section(10), key::user_wins), -32768);
  EXPECT_EQ(read_number_setting(path, user_section(1), key::user_wins), 32767);
}

struct stored_case {
  std::string stored;  // the value's bytes in the file
  text as_text;        // read_text_setting
  std::int16_t as_number;
};
// A case prints as its description, so that test listings stay short.
void PrintTo(const stored_case& c, std::ostream* out) { *out << c.stored; }

class stored_values : public ::testing::TestWithParam<stored_case> {};

// Reads the same stored bytes through both functions, so each case fixes the text and the number
// side by side.
TEST_P(stored_values, read_as_text_and_as_number) {
  const stored_case& c = GetParam();
  temp_folder folder;
  write_bytes(folder / "lexor.ini", "[Game]\r\nLastLevel=" + c.stored + "\r\n");
  const text path = path_text(folder / "lexor.ini");
  EXPECT_EQ(read_text_setting(path, section::game, key::last_level), c.as_text);
  EXPECT_EQ(read_number_setting(path, section::game, key::last_level), c.as_number);
}

// The text is trimmed, within enclosing quotes too, but is otherwise kept: "+5" stays "+5" while
// its number is 5. The whole text must be a number, so "5abc" gives 0. The comma is the decimal
// sign and halves go to the even neighbour: 2,5 gives 2 and 3,5 gives 4. Numbers out of range stop
// at 32767 or -32768, even with twenty digits.
INSTANTIATE_TEST_SUITE_P(
    cases, stored_values,
    ::testing::Values(stored_case{"57", u"57", 57}, stored_case{"  57 ", u"57", 57},
                      stored_case{"\"  57 \"", u"57", 57}, stored_case{"-5", u"-5", -5},
                      stored_case{"+5", u"+5", 5}, stored_case{"", u"", 0}, stored_case{"abc", u"abc", 0},
                      stored_case{"5abc", u"5abc", 0}, stored_case{"2,5", u"2,5", 2},
                      stored_case{"3,5", u"3,5", 4}, stored_case{"99999", u"99999", 32767},
                      stored_case{"-99999", u"-99999", -32768},
                      stored_case{"99999999999999999999", u"99999999999999999999", 32767},
                      stored_case{"\xC8\xE2\xE0\xED", u"Иван", 0}));

// A stored empty value can't be told from an absent key: both give the default.
TEST_F(settings_test, an_empty_value_reads_like_a_missing_key) {
  write_bytes(file, "[Game]\r\nLastUser=\r\n");
  EXPECT_EQ(read_setting(path, section::game, key::last_user, u"dflt"), u"dflt");
  EXPECT_EQ(read_setting(path, section::game, u"NoSuchKey", u"dflt"), u"dflt");
}

TEST_F(settings_test, a_300_character_value_reads_as_its_first_254) {
  write_setting(path, section::voc, key::voc_name, text(300, u'ж'));
  EXPECT_EQ(read_setting(path, section::voc, key::voc_name), text(254, u'ж'));
}

// A value longer than the file gives back reads as a prefix of what was
// stored: cut to 254 bytes, in UTF-8 never inside a character, and in the
// code page that the whole value was stored in.
TEST_F(settings_test, a_long_value_reads_back_as_a_prefix_of_itself) {
  // Makes 127 pairs of the bytes C5 B8, 254 in all, which are well-formed UTF-8 by themselves. The
  // ж added in the last case makes the whole value ill-formed as UTF-8, so the encoding must be
  // judged on the full value; judged after the cut, it would read as a row of "Ÿ".
  const text yo_pairs = [] {
    text t;
    for (int i = 0; i < 127; ++i) t += u"Её";  // C5 B8 ..., which alone would read as UTF-8
    return t;
  }();
  // The lengths place the cut at chosen points. "a" and 130 two-byte letters make 261 bytes; 254
  // bytes hold the "a", 126 whole letters and half of another, which is dropped. With three-byte
  // characters 1 + 84 * 3 = 253, so one byte of the next is dropped. With "ab" in front the sum is
  // exactly 254, and the four-byte character falls away whole.
  const struct {
    const char* what;
    text value;
    text read;
  } cases[] = {
      {"single-byte", text(300, u'ж'), text(254, u'ж')},
      {"two-byte character across the cut", u"a" + text(130, u'ë'), u"a" + text(126, u'ë')},
      {"three-byte character across the cut", u"a" + text(90, u'李'), u"a" + text(84, u'李')},
      {"four-byte character across the cut", u"a" + text(84, u'李') + u"\U0001F600", u"a" + text(84, u'李')},
      {"four-byte characters up to the cut", u"ab" + text(84, u'李') + u"\U0001F600",
       u"ab" + text(84, u'李')},
      {"UTF-8 cut exactly between characters", text(127, u'ë') + u"x", text(127, u'ë')},
      {"code page text whose first 254 bytes are UTF-8", yo_pairs + u"ж", yo_pairs},
  };
  for (const auto& c : cases) {
    write_setting(path, section::voc, key::voc_name, c.value);
    const text read = read_setting(path, section::voc, key::voc_name);
    EXPECT_EQ(read, c.read) << c.what;
    // rfind from position 0 can match at the start alone, so this is a test for a prefix.
    EXPECT_EQ(c.value.rfind(read, 0), 0u) << c.what << ": not a prefix";
    // text_setting_as_read has to foretell, from the value alone, what the file gives back. A
    // change to the cut or to the choice of encoding must reach both.
    EXPECT_EQ(text_setting_as_read(c.value), read) << c.what;
    EXPECT_FALSE(fits_setting(c.value)) << c.what;
  }
}

// CR and LF each turn into one space, which is why two spaces stand at each former break. Kept as
// they were, they would put a [Game] line and a UserNumber line of their own into the file.
TEST_F(settings_test, a_hostile_name_stays_on_its_line) {
  write_setting(path, section::game, key::user_number, std::int16_t{1});
  write_setting(path, u"User1", key::user_name, u"Ева\r\n[Game]\r\nUserNumber=999");
  EXPECT_EQ(read_number_setting(path, section::game, key::user_number), 1);
  EXPECT_EQ(read_text_setting(path, u"User1", key::user_name), u"Ева  [Game]  UserNumber=999");
}

// The folder name mixes Cyrillic and Chinese, which Windows-1251 can't hold together, so the path
// has to travel as UTF-8 whatever the encoding of the values.
TEST_F(settings_test, the_settings_path_may_hold_any_characters) {
  const auto sub = folder / encode_utf8(u"Игры 李");
  std::filesystem::create_directory(sub);
  const text sub_path = path_text(sub / "lexor.ini");
  write_setting(sub_path, section::game, key::last_user, u"Иван");
  EXPECT_TRUE(std::filesystem::exists(sub / "lexor.ini"));
  EXPECT_EQ(read_text_setting(sub_path, section::game, key::last_user), u"Иван");
}

// ---- texts and their bytes --------------------------------------------------

struct name_case {
  text value;
  std::string stored;  // the bytes that reach the file
};
// A case prints as its description, so that test listings stay short.
void PrintTo(const name_case& c, std::ostream* out) { *out << encode_utf8(c.value); }

class stored_names : public ::testing::TestWithParam<name_case> {};

// Compares the file's bytes as well as the text read back; a matching error in encoder and decoder
// would pass a round trip alone.
TEST_P(stored_names, read_back_as_they_were_written) {
  const name_case& c = GetParam();
  temp_folder folder;
  const auto file = folder / "lexor.ini";
  const text path = path_text(file);
  write_setting(path, u"User1", key::user_name, c.value);
  EXPECT_EQ(read_bytes(file), "[User1]\r\nusername=" + c.stored + "\r\n");
  EXPECT_EQ(read_setting(path, u"User1", key::user_name), c.value);
  EXPECT_TRUE(fits_setting(c.value));
}

// In the expected bytes the digit 1 after \xB9 is written as \x31, because a hexadecimal escape
// takes in each hexadecimal digit that follows it. The name Пётр Ёлкин begins with CF B8, a valid
// UTF-8 pair, but F2 F0 after it is not valid, so the name stays in the code page.
INSTANTIATE_TEST_SUITE_P(
    cases, stored_names,
    ::testing::Values(
        // Texts of the code page stay single-byte, as the files always held them.
        name_case{u"Ann", "Ann"}, name_case{u"Иван", "\xC8\xE2\xE0\xED"},
        name_case{u"Пётр Ёлкин", "\xCF\xB8\xF2\xF0 \xA8\xEB\xEA\xE8\xED"},
        name_case{u"«Ника» №1 — €", "\xAB\xCD\xE8\xEA\xE0\xBB \xB9\x31 \x97 \x88"},
        name_case{u"C:\\Игры\\слова.txt", "C:\\\xC8\xE3\xF0\xFB\\\xF1\xEB\xEE\xE2\xE0.txt"},
        // Other scripts are stored as UTF-8.
        name_case{u"Zoë", "Zo\xC3\xAB"}, name_case{u"李小龍", "\xE6\x9D\x8E\xE5\xB0\x8F\xE9\xBE\x8D"},
        name_case{u"Σοφία", "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1"},
        name_case{u"/home/Ольга/日本/words.txt",
                  "/home/\xD0\x9E\xD0\xBB\xD1\x8C\xD0\xB3\xD0\xB0/"
                  "\xE6\x97\xA5\xE6\x9C\xAC/words.txt"},
        // "Её" in Windows-1251 is C5 B8, which is also the UTF-8 of "Ÿ": such a
        // text goes to the file as UTF-8 so that it reads back as written.
        name_case{u"Её", "\xD0\x95\xD1\x91"}, name_case{u"Чё", "\xD0\xA7\xD1\x91"},
        // Characters beyond U+FFFF go as their four UTF-8 bytes and come back as the same pair.
        name_case{u"Zoë \U0001F600", "Zo\xC3\xAB \xF0\x9F\x98\x80"},
        name_case{u"\U00010400\U0001D11E", "\xF0\x90\x90\x80\xF0\x9D\x84\x9E"}));

// Files written in Windows-1251 read as Windows-1251.
TEST(stored_cyrillic, no_name_of_code_page_letters_is_taken_for_utf8_unless_it_pairs_yo) {
  std::vector<char16_t> letters;
  // А to я are contiguous in Unicode, but Ё and ё lie outside that run and are added by hand,
  // which makes 66 letters.
  for (char16_t c = u'А'; c <= u'я'; ++c) letters.push_back(c);
  letters.push_back(u'Ё');
  letters.push_back(u'ё');
  int ambiguous = 0;
  text t;
  // Counts the texts whose Windows-1251 bytes decode to something else. Even those must fit, since
  // the writer stores them as UTF-8. ASSERT_TRUE returns from this lambda alone, so the loops go
  // on after a failure.
  auto visit = [&](const text& s) {
    const std::string bytes = *encode_cp1251(s);
    if (decode_setting(bytes) != s) {
      ++ambiguous;
      EXPECT_NE(s.find_first_of(u"Ёё"), text::npos);
    }
    ASSERT_TRUE(fits_setting(s));
  };
  // Tries each text of one, two and three letters: 66 + 4356 + 287496 = 291918 in all. Ё and ё,
  // bytes A8 and B8, are the only letters in the range 80 to BF of UTF-8 continuation bytes, so no
  // other letter can complete a sequence. The letter н is left out of the count below because ED
  // followed by A8 or B8 would encode a surrogate, which UTF-8 forbids.
  for (char16_t a : letters) {
    visit(text{a});
    for (char16_t b : letters) {
      visit(text{a, b});
      for (char16_t c : letters) visit(text{a, b, c});
    }
  }
  // В..Я followed by Ё or ё (60), and а..п except н followed by two of them (60).
  EXPECT_EQ(ambiguous, 120);
}

// Several names hold a pair that looks like UTF-8 without being UTF-8 as a whole: Щёкин begins
// with D9 B8, a valid pair, but EA E8 after it is not valid. Ёё starts with A8, which can't begin
// a character.
TEST(stored_cyrillic, realistic_names_from_old_files_read_as_written) {
  const text names[] = {u"Иван",
                        u"Пётр",
                        u"Фёдор",
                        u"Алёна",
                        u"Артём",
                        u"Семён",
                        u"Лёша",
                        u"Ёжик",
                        u"Серёжа",
                        u"Ещё",
                        u"Всё равно",
                        u"Ян",
                        u"Юля",
                        u"Ия",
                        u"ЁЖ",
                        u"Щёкин",
                        u"Мария-Луиза",
                        u"Иванов И.И.",
                        u"ёлка",
                        u"Жёлудь",
                        u"Вася 2",
                        u"Ёё",
                        u"C:\\Мои документы\\слова.txt"};
  for (const text& name : names) {
    EXPECT_EQ(decode_setting(*encode_cp1251(name)), name) << encode_utf8(name);
  }
}

struct fits_case {
  const char* what;
  text value;
  bool fits;
};

std::ostream& operator<<(std::ostream& os, const fits_case& c) { return os << c.what; }

class fits : public ::testing::TestWithParam<fits_case> {};

TEST_P(fits, tells_whether_a_value_reads_back) { EXPECT_EQ(fits_setting(GetParam().value), GetParam().fits); }

// The limit of 254 counts stored bytes, not characters: 84 * 3 + 2 = 254 fits and 85 * 3 = 255
// does not. Surrounding spaces are left out of both the length and the comparison, but a leading
// tab is not forgiven. A matching pair of quotes around the value makes it unfit, while a single
// one does not. The text with a NUL needs its explicit length of 3, or it would end at the "a".
INSTANTIATE_TEST_SUITE_P(
    cases, fits,
    ::testing::Values(fits_case{"plain", u"Иван", true}, fits_case{"empty", u"", true},
                      fits_case{"surrounding spaces", u"  Иван ", true},
                      fits_case{"254 single-byte", text(254, u'ж'), true},
                      fits_case{"255 single-byte", text(255, u'ж'), false},
                      fits_case{"254 bytes of UTF-8", text(84, u'李') + u"ab", true},
                      fits_case{"255 bytes of UTF-8", text(85, u'李'), false},
                      fits_case{"spaces do not count", u"  " + text(254, u'ж') + u"  ", true},
                      fits_case{"line break", u"a\r\nb", false}, fits_case{"lone LF", u"a\nb", false},
                      fits_case{"NUL", text(u"a\0b", 3), false}, fits_case{"leading tab", u"\tИван", false},
                      fits_case{"inner tab", u"Ив\tан", true},
                      fits_case{"enclosing quotes", u"'Иван'", false},
                      fits_case{"enclosing double quotes", u"\"Иван\"", false},
                      fits_case{"one quote", u"'Иван", true},
                      fits_case{"beyond U+FFFF", u"a\U0001F600", true},
                      fits_case{"a lone surrogate", text(1, u'\xD83D'), false}));

// One reader answers several lookups. Sections match in either case, so USER2 finds [user2], while
// section_names keeps the file's order and spelling.
TEST_F(settings_test, the_reader_answers_as_read_setting) {
  write_bytes(file,
              "[Game]\r\nUserNumber= 2 \r\n[User1]\r\nUserName=\xC8\xE2\xE0\xED \r\n[user2]\r\n"
              "UserName=Zo\xC3\xAB\r\n[\xCF\xF0\xE8\xE7]\r\n");
  const settings_reader reader(path);
  EXPECT_EQ(reader.read_number(section::game, key::user_number), 2);
  EXPECT_EQ(reader.read(u"User1", key::user_name), u"Иван");
  EXPECT_EQ(reader.read_text(u"USER2", key::user_name), u"Zoë");
  EXPECT_EQ(reader.read(u"User3", key::user_name, u"dflt"), u"dflt");
  EXPECT_EQ(reader.section_names(), (std::vector<text>{u"Game", u"User1", u"user2", u"Приз"}));
  EXPECT_EQ(read_text_setting(path, u"User1", key::user_name), u"Иван");
}

// [USER1] repeats User1 in another case and must not be visited a second time. The last name is
// 100 bytes of ж followed by 60 characters in UTF-8, 280 bytes in all and not valid UTF-8 as a
// whole, so the pass and the reader must agree on both the encoding and the cut.
TEST_F(settings_test, the_section_pass_answers_as_the_reader) {
  write_bytes(file,
              "[Game]\r\nUserNumber=2\r\n[User1]\r\nUserName= \xC8\xE2\xE0\xED \r\nUserGames=3\r\n"
              "[user2]\r\nusername=Zo\xC3\xAB \xF0\x9F\x98\x80\r\n[USER1]\r\nUserName=Other\r\n"
              "[\xCF\xF0\xE8\xE7]\r\nUserName=" +
                  std::string(100, '\xE6') + encode_utf8(text(60, u'李')) + "\r\n");
  const settings_reader reader(path);
  // UserWins stands nowhere in the file, so absent values are compared too.
  const text_view keys[] = {key::user_name, key::user_games, u"UserWins"};
  std::vector<text> names;
  reader.for_each_section(keys, [&](text_view section, const settings_reader::section_values& values) {
    // The values stand in the order of keys, and this check guards the indexing below. A failure
    // leaves the callback for this section alone.
    ASSERT_EQ(values.size(), std::size(keys));
    names.emplace_back(section);
    // Asked for in any order, and again: each is decoded once, the same.
    for (std::size_t k = std::size(keys); k-- > 0;) {
      EXPECT_EQ(values[k], reader.read(section, keys[k]))
          << encode_utf8(section) << " " << encode_utf8(keys[k]);
    }
    for (std::size_t k = 0; k < std::size(keys); ++k) EXPECT_EQ(values[k], reader.read(section, keys[k]));
  });
  EXPECT_EQ(names, (std::vector<text>{u"Game", u"User1", u"user2", u"Приз"}));
}

// The entries go back to [Game] after adding to User2, and replace a value as well as adding new
// ones, so the batch has to place keys around the note line just as single writes do.
TEST_F(settings_test, a_batch_leaves_the_bytes_of_the_same_writes_one_by_one) {
  write_bytes(file, "[Game]\r\nLastUser=\xC8\xE2\xE0\xED\r\n; note\r\n");
  const setting_entry batch[] = {{u"Game", text(key::user_number), u"2"},
                                 {u"User2", text(key::user_name), u"Zoë \U0001F600"},
                                 {u"User2", text(key::user_rating), u"0"},
                                 {u"Game", text(key::last_user), u"Пётр"}};
  const auto copy = folder / "copy.ini";
  // The copy must be taken before the batch runs, so that both ways start from the same bytes.
  std::filesystem::copy_file(file, copy);
  ASSERT_TRUE(write_settings(path, batch));
  for (const setting_entry& e : batch) ASSERT_TRUE(write_setting(path_text(copy), e.section, e.key, e.value));
  EXPECT_EQ(read_bytes(file), read_bytes(copy));
}

// The number has no leading zeros; 32767 is the highest that a 16-bit player number can reach.
TEST(user_section_test, is_user_and_the_decimal_number) {
  EXPECT_EQ(user_section(1), u"User1");
  EXPECT_EQ(user_section(10), u"User10");
  EXPECT_EQ(user_section(32767), u"User32767");
}

}  // namespace
}  // namespace lexor
