#include "records/game_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::read_bytes;
using testing::temp_folder;
using testing::write_bytes;
using namespace std::string_literals;

class parameters_test : public ::testing::Test {
 protected:
  void store(text_view content) { write_bytes(file, *encode_cp1251(content)); }

  temp_folder folder;
  std::filesystem::path file = folder / "lexor.ini";
  text path = *decode_utf8(file.string());
};

TEST_F(parameters_test, a_missing_file_gives_the_first_start) {
  const parameters_record r = load_parameters_data(path);
  EXPECT_TRUE(r.players.players.empty());
  EXPECT_EQ(r.players.last_user, u"");
  EXPECT_EQ(r.computer, side_statistics{});
  EXPECT_EQ(r.last_level, 0);
  EXPECT_EQ(r.who_starts, 0);
  EXPECT_EQ(r.dictionary, u"");
  EXPECT_FALSE(std::filesystem::exists(file)) << "reading creates nothing";
}

TEST_F(parameters_test, keys_in_any_case_and_values_with_spaces) {
  store(
      u"[game]\r\ncomputer_games= 12 \r\nCOMPUTER_WINS=7\r\ncomputer_rating=58\r\nLASTLEVEL= 3\r\n"
      u"whostarts=1\r\nUserNumber=2\r\nlastuser= Иван \r\n"
      u"[user1]\r\nusername=Анна\r\nuserrating=50\r\nusergames=2\r\nuserwins=1\r\n"
      u"[USER2]\r\nUSERNAME=Иван\r\n"
      u"[VOC]\r\nVOCNAME=  /srv/слова.txt  \r\n");
  const parameters_record r = load_parameters_data(path);
  EXPECT_EQ(r.computer, (side_statistics{58, 12, 7}));
  EXPECT_EQ(r.last_level, 3);
  EXPECT_EQ(r.who_starts, 1);
  EXPECT_EQ(r.players.last_user, u"Иван");
  ASSERT_EQ(r.players.players.size(), 2u);
  EXPECT_EQ(r.players.players[0].name, u"Анна");
  EXPECT_EQ(r.players.players[0].games, 2);
  EXPECT_EQ(r.players.players[1].name, u"Иван");
  EXPECT_EQ(r.dictionary, u"/srv/слова.txt");
}

// Whatever the file holds, the record is made of numbers and texts and the
// file is left as it was.
TEST_F(parameters_test, a_spoilt_file_reads_as_numbers_and_texts) {
  const std::string spoilt =
      "garbage before any section\r\n"
      "[Game]\r\n"
      "Computer_games=\xEC\xED\xEE\xE3\xEE\r\n"  // много
      "Computer_wins=\r\n"
      "Computer_rating=-5\r\n"
      "LastLevel=2.5\r\n"
      "WhoStarts=5\r\n"
      "UserNumber=-3\r\n"
      "LastUser=\"\"\r\n"
      "a line without an equals sign\r\n"
      "[Game]\r\n"
      "Computer_games=99\r\n"
      "[User2]\r\n"
      "UserName=\x00\x01\x02\r\n"
      "UserGames=99999\r\n"
      "[Voc]\r\n"
      "Vocname= * \r\n"
      "[Voc"s;  // cut off in the middle of a line
  write_bytes(file, spoilt);
  const parameters_record r = load_parameters_data(path);
  EXPECT_EQ(r.computer, (side_statistics{-5, 0, 0})) << "only the first [Game] counts";
  EXPECT_EQ(r.last_level, 2);
  EXPECT_EQ(r.who_starts, 5);
  EXPECT_EQ(r.players.last_user, u"");
  ASSERT_EQ(r.players.players.size(), 2u) << "User2 is there whatever UserNumber says";
  EXPECT_EQ(r.players.players[0].name, u"");
  EXPECT_EQ(r.players.players[1].games, 32767);
  EXPECT_EQ(r.dictionary, u"*");
  EXPECT_TRUE(names_no_dictionary(r.dictionary));
  EXPECT_EQ(read_bytes(file), spoilt);
}

// A level text read back after it has been stored, in one step: the same
// number the file gives the dialog, also for texts that the file changes on
// the way (quotes, tabs, line breaks, a cut at 254 bytes).
TEST_F(parameters_test, a_stored_level_reads_back_as_level_as_read_back_says) {
  const struct {
    text typed;
    std::int16_t level;
  } cases[] = {
      {u"4", 4},
      {u" 3 ", 3},
      {u"2.5", 2},
      {u"3,5", 4},
      {u"", 0},
      {u"abc", 0},
      {u"40000", 32767},
      {u"-40000", -32768},
      {u"\"3\"", 3},
      {u"\t4\t", 4},
      {u"2\r\n", 2},
      {u"1\r\n2", 0},
      {u"5" + text(253, u' ') + u"x", 5},  // the x is cut off
      {u"Ⅳ", 0},                           // stored as UTF-8
  };
  for (const auto& c : cases) {
    store_level(path, c.typed);
    const std::string trace = "'" + encode_utf8(c.typed) + "'";
    EXPECT_EQ(level_as_read_back(c.typed), c.level) << trace;
    EXPECT_EQ(load_parameters_data(path).last_level, c.level) << trace;
  }
}

// The dialog's opening reads the file once and stores "WhoStarts" back only
// when the file does not hold that line already.
TEST_F(parameters_test, the_opening_stores_who_starts_back_only_when_it_changes) {
  const auto inode = [this] {
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_ino;
  };
  const struct {
    std::string before;
    std::string after;
  } cases[] = {
      {"[Game]\r\nWhoStarts=1\r\n", "[Game]\r\nWhoStarts=1\r\n"},
      {"[Game]\r\nwhostarts=0\r\n", "[Game]\r\nwhostarts=0\r\n"},
      {"[Game]\r\nWhoStarts=5\r\n", "[Game]\r\nWhoStarts=1\r\n"},
      {"[Game]\r\nWhoStarts = 0\r\n", "[Game]\r\nWhoStarts=0\r\n"},
      {"[Game]\r\nUserNumber=0\r\n", "[Game]\r\nUserNumber=0\r\nWhoStarts=0\r\n"},
  };
  for (const auto& c : cases) {
    write_bytes(file, c.before);
    const auto before = inode();
    const parameters_record opened = open_parameters_data(path);
    EXPECT_EQ(read_bytes(file), c.after) << c.before;
    EXPECT_EQ(inode() == before, c.before == c.after) << c.before << ": rewritten only when it changes";
    write_bytes(file, c.before);
    const parameters_record loaded = load_parameters_data(path);
    EXPECT_EQ(opened.who_starts, loaded.who_starts) << c.before;
  }
  std::filesystem::remove(file);
  EXPECT_EQ(open_parameters_data(path).players.players.size(), 0u);
  EXPECT_EQ(read_bytes(file), "[Game]\r\nWhoStarts=0\r\n") << "the first start stores it";
}

// A game's end adds to the figures the file holds at that moment, which
// another copy of the program may have raised since this game began.
TEST_F(parameters_test, a_finished_game_adds_to_the_figures_in_the_file) {
  store(
      u"[Game]\r\nUserNumber=1\r\ncomputer_games=20\r\nComputer_Wins= 12 \r\ncomputer_rating=60\r\n"
      u"[User1]\r\nusername=Анна\r\nuserrating=50\r\nusergames=10\r\nuserwins=5\r\n");
  const side_statistics started_player{33, 3, 1};  // what this copy read when its game began
  const side_statistics started_computer{67, 6, 4};
  const auto player_wins = [](side_statistics& player, side_statistics& computer) {
    ++player.wins;
    ++player.games;
    ++computer.games;
    player.rating = static_cast<std::int16_t>(player.wins * 100 / player.games);
    computer.rating = static_cast<std::int16_t>(computer.wins * 100 / computer.games);
  };
  const stored_statistics stored =
      store_game_statistics(path, u"1", started_player, started_computer, player_wins);
  EXPECT_TRUE(stored.store);
  EXPECT_EQ(stored.player, (side_statistics{54, 11, 6}));
  EXPECT_EQ(stored.computer, (side_statistics{57, 21, 12}));
  EXPECT_EQ(read_bytes(file),
            *encode_cp1251(u"[Game]\r\nUserNumber=1\r\ncomputer_games=21\r\nComputer_Wins=12\r\n"
                           u"computer_rating=57\r\n[User1]\r\nusername=Анна\r\n"
                           u"userrating=54\r\nusergames=11\r\nuserwins=6\r\n"));

  // Figures the file does not hold are taken from those the game began with.
  store(u"[User1]\r\nusername=Анна\r\nusergames=10\r\n");
  const stored_statistics partly =
      store_game_statistics(path, u"1", started_player, started_computer, player_wins);
  EXPECT_EQ(partly.player, (side_statistics{18, 11, 2}));
  EXPECT_EQ(partly.computer, (side_statistics{57, 7, 4}));
  // No section: only the computer's figures are stored.
  std::filesystem::remove(file);
  const stored_statistics unstored =
      store_game_statistics(path, u"", started_player, started_computer, player_wins);
  EXPECT_EQ(unstored.player, (side_statistics{50, 4, 2}));
  EXPECT_EQ(read_bytes(file), "[Game]\r\ncomputer_rating=57\r\ncomputer_games=7\r\ncomputer_wins=4\r\n");
}

TEST(stored_dictionary, empty_or_a_star_names_none) {
  EXPECT_TRUE(names_no_dictionary(u""));
  EXPECT_TRUE(names_no_dictionary(u"*"));
  EXPECT_FALSE(names_no_dictionary(u"**"));
  EXPECT_FALSE(names_no_dictionary(u"*.txt"));
  EXPECT_FALSE(names_no_dictionary(u"/srv/r5.txt"));
}

}  // namespace
}  // namespace lexor
