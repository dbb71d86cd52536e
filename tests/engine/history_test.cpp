/*
 * Checks the four columns that record a game's moves and the two text boxes made from them.
 * open_round adds a row, the tests fill cells directly, and show_history builds the text in the
 * state and hands the same text to the view. The number of rows is round_count, not the length of
 * the columns; the two may differ either way, and both cases are tested here.
 */
#include <gtest/gtest.h>

#include "engine/history.h"
#include "game_fixture.h"

namespace lexor {
namespace {

using testing::game_fixture;

// The old text has to go from the state and from the view alike, so both are filled beforehand.
TEST(history, no_rows_empties_both_boxes) {
  game_fixture f;
  f.state.computer_words_text = u"old\r\n";
  f.state.player_words_text = u"old\r\n";
  f.view.computer_words = u"old";
  f.view.player_words = u"old";
  f.game.show_history();
  EXPECT_EQ(f.state.computer_words_text, u"");
  EXPECT_EQ(f.state.player_words_text, u"");
  EXPECT_EQ(f.view.shown(), (std::vector<std::string>{"computer words: ", "player words: "}));
}

TEST(history, new_row_holds_four_blanks_whatever_the_last_game_left) {
  game_fixture f;
  // The previous game ended with three rows; the next Start sets the count to 0.
  f.state.player_words = {u"букет", u"ковер", u"шрифт"};
  f.state.computer_replies = {u"1", u"1", u"0"};
  f.state.computer_words = {u"дебют", u"зверь", u"пчела"};
  f.state.player_replies = {u"1", u"2", u"5"};
  f.state.round_count = 0;

  // The columns still hold three rows while the count is 0. They must be cut to the count before
  // the new row is added, or букет would return as row 1 of the new game.
  f.game.open_round();
  EXPECT_EQ(f.state.round_count, 1);
  for (const auto* list :
       {&f.state.player_words, &f.state.computer_replies, &f.state.computer_words, &f.state.player_replies})
    EXPECT_EQ(*list, std::vector<text>{u" "});

  f.game.show_history();
  // A row is a word, a space, a reply and a line end. A blank cell is itself one space, so an
  // empty row shows three.
  EXPECT_EQ(f.view.computer_words, u"   \r\n");
  EXPECT_EQ(f.view.player_words, u"   \r\n");
}

TEST(history, open_round_keeps_earlier_rows) {
  game_fixture f;
  f.game.open_round();
  f.state.player_words[0] = u"букет";
  f.game.open_round();
  EXPECT_EQ(f.state.round_count, 2);
  EXPECT_EQ(f.state.player_words, (std::vector<text>{u"букет", u" "}));
  EXPECT_EQ(f.state.computer_words, (std::vector<text>{u" ", u" "}));
}

TEST(history, the_row_count_never_wraps) {
  game_fixture f;
  // One below the largest std::int16_t. The first call reaches the limit and fills the empty
  // column up to it; the second must change neither the count nor the column.
  f.state.round_count = 32766;
  f.game.open_round();
  EXPECT_EQ(f.state.round_count, 32767);
  EXPECT_EQ(f.state.player_words.size(), 32767u);
  f.game.open_round();
  EXPECT_EQ(f.state.round_count, 32767);
  EXPECT_EQ(f.state.player_words.size(), 32767u);
}

TEST(history, computer_has_named_a_word_the_player_has_not_answered) {
  game_fixture f;
  f.game.open_round();
  f.state.player_words[0] = u"букет";
  f.state.computer_replies[0] = u"1";
  f.state.computer_words[0] = u"дебют";
  f.game.show_history();
  EXPECT_EQ(f.state.computer_words_text, u"дебют  \r\n");
  EXPECT_EQ(f.state.player_words_text, u"букет 1\r\n");
  EXPECT_EQ(f.view.computer_words, f.state.computer_words_text);
  EXPECT_EQ(f.view.player_words, f.state.player_words_text);
}

TEST(history, newest_row_first) {
  game_fixture f;
  f.state.round_count = 3;
  f.state.player_words = {u"букет", u"ковер", u"шрифт"};
  f.state.computer_replies = {u"1", u"1", u"0"};
  f.state.computer_words = {u"дебют", u"зверь", u"пчела"};
  // Each box sets a word beside the other side's reply: зверь, the computer's second word, takes
  // the 2 from player_replies, and ковер takes the 1 from computer_replies.
  f.state.player_replies = {u"1", u"2", u" "};
  f.game.show_history();
  EXPECT_EQ(f.view.computer_words, u"пчела  \r\nзверь 2\r\nдебют 1\r\n");
  EXPECT_EQ(f.view.player_words, u"шрифт 0\r\nковер 1\r\nбукет 1\r\n");
}

TEST(history, rows_missing_from_the_lists_show_as_blanks) {
  game_fixture f;
  // Two rows are counted but only one word exists, so row 2 is blank and row 1 lacks just its
  // reply.
  f.state.round_count = 2;
  f.state.player_words = {u"букет"};
  f.game.show_history();
  EXPECT_EQ(f.view.player_words, u"   \r\nбукет  \r\n");
  EXPECT_EQ(f.view.computer_words, u"   \r\n   \r\n");
}

TEST(history, cells_count_rows_from_one) {
  std::vector<text> column = {u"букет", u"ковер"};
  EXPECT_EQ(history_cell(column, 1), u"букет");
  EXPECT_EQ(history_cell(column, 2), u"ковер");
  for (int outside : {0, 3, -1, 32767})
    EXPECT_EQ(history_cell(column, static_cast<std::int16_t>(outside)), u" ") << outside;

  set_history_cell(column, 2, u"шрифт");
  // A write outside the column is ignored; it does not lengthen the column, even at row 3, just
  // past the end.
  for (int outside : {0, 3, -1}) set_history_cell(column, static_cast<std::int16_t>(outside), u"мимо");
  EXPECT_EQ(column, (std::vector<text>{u"букет", u"шрифт"}));
}

}  // namespace
}  // namespace lexor
