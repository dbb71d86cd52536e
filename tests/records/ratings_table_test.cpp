/*
 * Checks the table of the best players: how one row is laid out, and how rows are chosen and
 * ordered from a settings file. The parameterised cases pass texts straight to rating_row. The
 * ratings_test cases put an INI file into a temporary folder, through store or as raw bytes, then
 * call read_ratings on its path and compare the text, often split by rows and names. A randomised
 * test compares that text with a full sort of the players that load_player_table gives for the
 * same file.
 */
#include "records/ratings_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "records/player_registry.h"
#include "records/settings.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::read_bytes;
using testing::temp_folder;
using testing::write_bytes;

struct row_case {
  text rating, games, wins, name, row;
};
// A case prints as its description, so that test listings stay short.
void PrintTo(const row_case& c, std::ostream* out) { *out << encode_utf8(c.row); }

class rating_rows : public ::testing::TestWithParam<row_case> {};

// Columns count from 1. In the first case 57 takes columns 2 and 3, 12 starts at column 10, 7 at
// 16 and the name at 23, so the name has index 22 in the string.
TEST_P(rating_rows, stand_at_columns_2_10_16_23) {
  const row_case& c = GetParam();
  EXPECT_EQ(rating_row(c.rating, c.games, c.wins, c.name), c.row);
}

// A row is not padded at its end: with an empty name it stops after the wins, at 16 characters for
// three zeros. A six-character value such as -32768 fills the games column and touches the wins.
// In the overlong case the rating loses "90", the games run over columns 10 to 19, and X replaces
// their "g" at column 16, which leaves "hij" behind it.
INSTANTIATE_TEST_SUITE_P(
    cases, rating_rows,
    ::testing::Values(row_case{u"57", u"12", u"7", u"Иван", u" 57      12    7      Иван"},
                      row_case{u"0", u"0", u"0", u"", u" 0       0     0"},
                      row_case{u"100", u"32767", u"32767", u"Ян", u" 100     32767 32767  Ян"},
                      row_case{u"-32768", u"-32768", u"-32768", u"x", u" -32768  -32768-32768 x"},
                      // Texts longer than their columns are written over by the next value.
                      row_case{u"1234567890", u"abcdefghij", u"X", u"N", u" 12345678abcdefXhij   N"},
                      row_case{u"", u"5", u"", u"Имя", u"         5            Имя"}));

// A settings file holding the given players (rating, games, wins, name).
struct stored_player {
  int rating, games, wins;
  text name;
};

class ratings_test : public ::testing::Test {
 protected:
  // Writes game_extra while [Game] is still the open section, so its keys belong there; it must
  // end with its own CR LF, or [User1] would run on in the same line. Names must exist in
  // Windows-1251, because the result of encode_cp1251 is dereferenced unchecked.
  void store(const std::vector<stored_player>& players, text_view game_extra = {}) {
    text content = u"[Game]\r\nUserNumber=" + decimal_text(static_cast<std::int32_t>(players.size())) +
                   u"\r\n" + text(game_extra);
    for (std::size_t i = 0; i < players.size(); ++i) {
      const stored_player& p = players[i];
      content += u"[User" + decimal_text(static_cast<std::int32_t>(i + 1)) + u"]\r\nUserName=" + p.name +
                 u"\r\nUserRating=" + decimal_text(p.rating) + u"\r\nUserGames=" + decimal_text(p.games) +
                 u"\r\nUserWins=" + decimal_text(p.wins) + u"\r\n";
    }
    write_bytes(file, *encode_cp1251(content));
  }
  // Splits the table at its line breaks. The break after the failed expectation matters: npos + 2
  // wraps round to 1, and the loop would then search from there for ever.
  std::vector<text> rows() const {
    const text all = read_ratings(path).rows;
    std::vector<text> result;
    for (std::size_t pos = 0; pos < all.size();) {
      const std::size_t end = all.find(u"\r\n", pos);
      EXPECT_NE(end, text::npos) << "every row ends with CR LF";
      if (end == text::npos) break;
      result.push_back(all.substr(pos, end - pos));
      pos = end + 2;
    }
    return result;
  }
  // Takes the name from column 23 onwards. A row of a nameless player ends before that column, and
  // substr would throw for a start beyond the end, hence the length test.
  std::vector<text> names() const {
    std::vector<text> result;
    for (const text& row : rows()) result.push_back(row.size() > 22 ? row.substr(22) : text());
    return result;
  }

  // Members are initialised in the order of declaration: file needs folder, and path needs file.
  temp_folder folder;
  std::filesystem::path file = folder / "lexor.ini";
  text path = *decode_utf8(file.string());
};

TEST_F(ratings_test, the_example_row_with_its_line_break) {
  store({{57, 12, 7, u"Иван"}}, u"computer_rating=43\r\n");
  const ratings r = read_ratings(path);
  EXPECT_EQ(r.rows, u" 57      12    7      Иван\r\n");
  EXPECT_EQ(r.computer_rating, u"43");
}

// Compared as text the order would be 9, 50, 100, greatest first, so B would lead; as numbers it
// is 100, 50, 9.
TEST_F(ratings_test, highest_rating_first_by_number_not_by_text) {
  store({{100, 1, 1, u"A"}, {9, 11, 1, u"B"}, {50, 2, 1, u"C"}});
  EXPECT_EQ(names(), (std::vector<text>{u"A", u"C", u"B"}));
}

TEST_F(ratings_test, equal_ratings_by_the_whole_row_greatest_first) {
  // Games compared as text: '9' is greater than '12'; then wins; then the name.
  store({{50, 12, 6, u"A"}, {50, 9, 4, u"B"}, {50, 12, 6, u"Б"}, {50, 12, 10, u"C"}, {50, 12, 6, u"a"}});
  EXPECT_EQ(names(), (std::vector<text>{u"B", u"Б", u"a", u"A", u"C"}));
}

// The ratings rise from 5 to 60 in file order, so the best player stands last in the file and the
// two dropped are P1 and P2, with 5 and 10.
TEST_F(ratings_test, twelve_players_show_the_ten_best) {
  std::vector<stored_player> players;
  for (int i = 1; i <= 12; ++i) players.push_back({i * 5, 20, i, u"P" + decimal_text(i)});
  store(players);
  const std::vector<text> r = rows();
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r.front(), rating_row(u"60", u"20", u"12", u"P12"));
  EXPECT_EQ(r.back(), rating_row(u"15", u"20", u"3", u"P3"));
}

TEST_F(ratings_test, exactly_ten_players_show_all) {
  std::vector<stored_player> players;
  for (int i = 1; i <= 10; ++i) players.push_back({i, i, i, u"P" + decimal_text(i)});
  store(players);
  EXPECT_EQ(rows().size(), 10u);
}

TEST_F(ratings_test, values_print_as_the_numbers_read) {
  write_bytes(file,
              *encode_cp1251(u"[Game]\r\nUserNumber=3\r\ncomputer_rating=  7 \r\n"
                             u"[User1]\r\nUserName=  Анна  \r\nUserRating= 57 \r\nUserGames=012\r\n"
                             u"UserWins=2,5\r\n[User2]\r\n[User3]\r\nUserName=x\r\nUserRating=abc\r\n"));
  const ratings r = read_ratings(path);
  // "012" prints as 12 and "2,5" rounds to 2, while "abc" and missing values count as 0. Both
  // zero-rated rows begin alike, and the longer text is the greater, so x comes before the
  // nameless second player.
  EXPECT_EQ(r.rows, u" 57      12    2      Анна\r\n 0       0     0      x\r\n 0       0     0\r\n");
  EXPECT_EQ(r.computer_rating, u"7");
}

TEST_F(ratings_test, no_players_and_no_file_give_empty_texts) {
  EXPECT_EQ(read_ratings(path).rows, u"");
  EXPECT_EQ(read_ratings(path).computer_rating, u"");
  EXPECT_FALSE(std::filesystem::exists(file));
  store({});
  EXPECT_EQ(read_ratings(path).rows, u"");
}

TEST_F(ratings_test, reading_changes_nothing) {
  store({{57, 12, 7, u"Иван"}}, u"computer_rating=43\r\n");
  const std::string before = read_bytes(file);
  read_ratings(path);
  EXPECT_EQ(read_bytes(file), before);
}

// A count of -5 still lists both stored players. A count of 32767 with one section fills the other
// nine rows with zeros and empty names.
TEST_F(ratings_test, a_spoilt_count_lists_the_stored_players) {
  write_bytes(file,
              "[Game]\r\nUserNumber=-5\r\n[User1]\r\nUserName=A\r\nUserRating=5\r\n"
              "[User2]\r\nUserName=B\r\nUserRating=7\r\n");
  EXPECT_EQ(names(), (std::vector<text>{u"B", u"A"}));
  write_bytes(file, "[Game]\r\nUserNumber=32767\r\n[User1]\r\nUserName=A\r\nUserRating=5\r\n");
  const std::vector<text> r = rows();
  ASSERT_EQ(r.size(), 10u);
  EXPECT_EQ(r[0], rating_row(u"5", u"0", u"0", u"A"));
  EXPECT_EQ(r[1], rating_row(u"0", u"0", u"0", u""));
}

// The ten best, chosen while the file is read, are those of all the rows
// sorted: random files with many equal ratings, in any order, with sections
// missing below the count and sections out of order.
TEST_F(ratings_test, the_ten_best_are_those_of_all_rows_sorted) {
  // The fixed seed repeats the files from run to run, though another standard library may shuffle
  // and distribute differently. The round number in the failure message tells which file failed.
  std::mt19937 gen(31337);
  for (int round = 0; round < 200; ++round) {
    const int sections = std::uniform_int_distribution<int>(0, 40)(gen);
    const int count = sections + std::uniform_int_distribution<int>(0, 3)(gen);
    std::vector<int> numbers;
    for (int i = 1; i <= count; ++i) numbers.push_back(i);
    std::shuffle(numbers.begin(), numbers.end(), gen);
    // Keeps a random choice of the shuffled numbers, so up to three numbers within the count have
    // no section.
    numbers.resize(static_cast<std::size_t>(sections));
    text content = u"[Game]\r\nUserNumber=" + decimal_text(count) + u"\r\n";
    const int ratings[] = {0, 0, 33, 50, 50, 67, 100, 100, 100, 7};
    for (int number : numbers) {
      content += u"[User" + decimal_text(number) + u"]\r\nUserName=" +
                 text(1, static_cast<char16_t>(u'а' + gen() % 3)) + u"\r\nUserRating=" +
                 decimal_text(ratings[gen() % 10]) + u"\r\nUserGames=" +
                 decimal_text(static_cast<int>(gen() % 12)) + u"\r\nUserWins=" +
                 decimal_text(static_cast<int>(gen() % 3)) + u"\r\n";
    }
    write_bytes(file, *encode_cp1251(content));

    struct row {
      std::int16_t rating;
      text line;
    };
    std::vector<row> all;
    for (const player_record& p : load_player_table(path).players) {
      all.push_back({p.rating, rating_row(decimal_text(p.rating), decimal_text(p.games), decimal_text(p.wins),
                                          p.name)});
    }
    // std::sort is not stable, which does no harm here: rows that tie on both rating and line are
    // the same text.
    std::sort(all.begin(), all.end(), [](const row& a, const row& b) {
      return a.rating != b.rating ? a.rating > b.rating : a.line > b.line;
    });
    text expected;
    for (std::size_t i = 0; i < all.size() && i < 10; ++i) expected += all[i].line + u"\r\n";
    ASSERT_EQ(read_ratings(path).rows, expected) << round;
  }
}

// Players numbered 10,000 to 32,767 are rated as any other; a section beyond
// 32,767 is no player's, and the numbers without a section stand for players
// of no figures.
TEST_F(ratings_test, players_numbered_10000_to_32767_are_rated) {
  // The stored count of 2 is lower than the section numbers, yet players 10000 and 32767 are
  // rated. If User32768 counted, its rating of 100 would put it first.
  write_bytes(
      file, *encode_cp1251(
                u"[Game]\r\nUserNumber=2\r\ncomputer_rating=50\r\n"
                u"[User1]\r\nUserName=Первый\r\nUserRating=10\r\nUserGames=1\r\nUserWins=0\r\n"
                u"[User10000]\r\nUserName=Десять\r\nUserRating=90\r\nUserGames=20000\r\nUserWins=18000\r\n"
                u"[User32767]\r\nUserName=Последний\r\nUserRating=95\r\nUserGames=32767\r\nUserWins=31000\r\n"
                u"[User32768]\r\nUserName=Лишний\r\nUserRating=100\r\n"));
  const std::vector<text> shown = rows();
  ASSERT_EQ(shown.size(), 10u);
  EXPECT_EQ(shown[0], u" 95      32767 31000  Последний");
  EXPECT_EQ(shown[1], u" 90      20000 18000  Десять");
  EXPECT_EQ(shown[2], u" 10      1     0      Первый");
  for (std::size_t i = 3; i < shown.size(); ++i) EXPECT_EQ(shown[i], u" 0       0     0") << i;
}

}  // namespace
}  // namespace lexor
