#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/word_rules.h"
#include "game_fixture.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::draw_at;
using testing::game_fixture;
using testing::keep_draw;
using testing::strike_draw;

// Unless a test scripts them, draws strike every contradicting candidate and
// start the scan at the first word. The computer always hides ‘пчела’.
struct referee : ::testing::Test {
  game_fixture f;

  void start(bool player_starts, text_view first_pick = u"дебют", float fallback = strike_draw) {
    f.random.fallback = fallback;
    f.start_on(testing::sample_words(), player_starts, testing::index_of(u"пчела"),
               testing::index_of(first_pick));
  }
};

TEST_F(referee, the_road_of_one_turn) {
  start(true);
  f.random.queue({draw_at(u"дебют")});
  f.turn(u"", u"букет");
  EXPECT_EQ(f.view.computer_words, u"дебют  \r\n");
  EXPECT_EQ(f.view.player_words, u"букет 1\r\n");

  // Against ‘дебют’ the reply 1 contradicts букет, вилка, жираф, книга and
  // мышка: one draw each. вилка and книга survive by chance; the scan then
  // starts at the struck жираф and names зверь.
  f.random.queue({strike_draw, keep_draw, strike_draw, keep_draw, strike_draw, draw_at(u"жираф")});
  f.view.calls.clear();
  f.turn(u"1", u"ковер");

  EXPECT_EQ(f.view.calls, (std::vector<std::string>{
                              "read reply",
                              "read word",
                              "clear fields",
                              "computer words:    \r\nдебют  \r\n",
                              "player words: ковер  \r\nбукет 1\r\n",
                              "computer words: зверь  \r\nдебют 1\r\n",
                              "player words: ковер 1\r\nбукет 1\r\n",
                          }));
  EXPECT_EQ(f.random.draws, 1 + 1 + 6);  // hidden word, first pick, this turn
  EXPECT_EQ(f.state.round_count, 2);
  EXPECT_EQ(f.state.player_words, (std::vector<text>{u"букет", u"ковер"}));
  EXPECT_EQ(f.state.computer_replies, (std::vector<text>{u"1", u"1"}));
  EXPECT_EQ(f.state.computer_words, (std::vector<text>{u"дебют", u"зверь"}));
  EXPECT_EQ(f.state.player_replies, (std::vector<text>{u"1", u" "}));
  EXPECT_EQ(f.state.candidate, (std::vector<std::int16_t>{0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1}));
  EXPECT_EQ(f.state.player_last_word, u"ковер");
  EXPECT_EQ(f.state.player_last_reply, u"1");
  EXPECT_EQ(f.state.computer_last_word, u"зверь");
  EXPECT_EQ(f.view.reply_field, u"");
  EXPECT_EQ(f.view.word_field, u"");
  EXPECT_TRUE(f.view.messages.empty());
  EXPECT_TRUE(f.view.results.empty()) << "the game goes on";
}

TEST_F(referee, computer_starts_each_question_completes_the_round_before) {
  start(false, u"дебют");
  EXPECT_EQ(f.state.round_count, 1);
  EXPECT_EQ(f.view.computer_words, u"дебют  \r\n");
  EXPECT_EQ(f.view.player_words, u"   \r\n");

  // Only букет shares three letters with ‘дебют’; the reply stands as typed.
  f.turn(u" 3 ", u"КНИГА");
  EXPECT_EQ(f.view.computer_words, u"букет  \r\nдебют  3 \r\n");
  EXPECT_EQ(f.view.player_words, u"   \r\nкнига 1\r\n");
  EXPECT_EQ(f.state.player_last_reply, u" 3 ");
  EXPECT_EQ(f.state.player_last_word, u"книга");
  EXPECT_EQ(f.state.computer_last_word, u"букет");
}

TEST_F(referee, player_starts_with_a_typed_first_reply_that_is_not_used) {
  start(true);
  f.random.queue({draw_at(u"дебют")});
  f.turn(u"2", u"букет");
  EXPECT_EQ(f.random.draws, 2) << "nothing is eliminated before the first question";
  EXPECT_EQ(f.view.computer_words, u"дебют  \r\n");
  EXPECT_EQ(f.view.player_words, u"букет 1\r\n");
  EXPECT_EQ(f.state.player_last_reply, u"2");
}

TEST_F(referee, reply_forms_that_are_accepted) {
  const struct {
    text reply;
    std::int16_t value;
  } cases[] = {{u"1", 1}, {u" 1 ", 1}, {u"+1", 1}, {u"01", 1}, {u"\t1\t", 1}, {u"-0", 0}};
  for (const auto& c : cases) {
    game_fixture g;
    g.random.fallback = strike_draw;
    g.start_on(testing::sample_words(), false, testing::index_of(u"пчела"), testing::index_of(u"дебют"));
    g.turn(c.reply, u"книга");
    EXPECT_TRUE(g.view.messages.empty()) << encode_utf8(c.reply);
    ASSERT_EQ(g.state.round_count, 2) << encode_utf8(c.reply);
    EXPECT_EQ(g.state.player_replies[0], c.reply) << "stands as typed";
    // The reply decides the strikes: the next question shares `value` letters with ‘дебют’.
    EXPECT_EQ(common_letters(g.state.computer_last_word, u"дебют"), c.value) << encode_utf8(c.reply);
  }
}

// Each rejected turn shows its one message and changes nothing at all: the
// whole record, the player table, both fields and the history boxes.
TEST_F(referee, rejected_turns_change_nothing) {
  enum moment { player_first_turn, player_later_turn, computer_started };
  const struct {
    moment when;
    text reply, word, message;
  } cases[] = {
      {computer_started, u"", u"книга", u"Не введено число отгаданных букв"},
      {player_later_turn, u"", u"книга", u"Не введено число отгаданных букв"},
      {player_first_turn, u"abc", u"книга", u"Введено не число"},
      {computer_started, u"abc", u"", u"Введено не число"},  // the reply comes first
      {computer_started, u" ", u"книга", u"Введено не число"},
      {computer_started, u"40000", u"книга", u"Введено не число"},
      {computer_started, u"1 2", u"книга", u"Введено не число"},
      {computer_started, u"2.5", u"книга", u"Введено не число"},  // a point is no decimal separator
      {computer_started, u"2,5", u"книга", u"Введено не целое число"},
      {player_later_turn, u"1,0", u"книга", u"Введено не целое число"},
      {player_first_turn, u"-1", u"книга", u"Введено некорректное число"},
      {computer_started, u"-999", u"книга", u"Введено некорректное число"},
      {computer_started, u"6", u"книга", u"Введено некорректное число"},
      {player_first_turn, u"", u"", u"Не введено слово"},
      {computer_started, u"1", u"", u"Не введено слово"},
      {computer_started, u"1", u"кни", u"Введено слово неверной длины"},
      {computer_started, u"1", u" книга", u"Введено слово неверной длины"},
      {player_later_turn, u"1", u"книга ", u"Введено слово неверной длины"},
      {computer_started, u"1", u"кн1га", u"Слово должно содержать только буквы"},
      {computer_started, u"1", u"кн га", u"Слово должно содержать только буквы"},
      {player_later_turn, u"1", u"какао", u"Слово не должно содержать одинаковые буквы"},
      {computer_started, u"1", u"КНИГИ", u"Слово не должно содержать одинаковые буквы"},
      // A full-match reply marks the computer's win only when the word passes.
      {computer_started, u"5", u"", u"Не введено слово"},
      {computer_started, u"5", u"кни", u"Введено слово неверной длины"},
  };
  for (const auto& c : cases) {
    game_fixture g;
    g.random.fallback = strike_draw;
    g.start_on(testing::sample_words(), c.when != computer_started, testing::index_of(u"пчела"),
               testing::index_of(u"дебют"));
    if (c.when == player_later_turn) g.turn(u"", u"букет");
    const game_state before = g.state;
    const player_table players_before = g.players;
    const text computer_box = g.view.computer_words, player_box = g.view.player_words;
    const int draws = g.random.draws;

    g.turn(c.reply, c.word);

    const std::string trace = "reply '" + encode_utf8(c.reply) + "', word '" + encode_utf8(c.word) + "'";
    EXPECT_EQ(g.view.messages, std::vector<text>{c.message}) << trace;
    EXPECT_TRUE(g.state == before) << trace;
    EXPECT_EQ(g.players.size(), players_before.size()) << trace;
    EXPECT_EQ(g.view.reply_field, c.reply) << trace;
    EXPECT_EQ(g.view.word_field, c.word) << trace;
    EXPECT_EQ(g.view.computer_words, computer_box) << trace;
    EXPECT_EQ(g.view.player_words, player_box) << trace;
    EXPECT_EQ(g.random.draws, draws) << trace;
    EXPECT_TRUE(g.view.results.empty()) << trace;
  }
}

TEST_F(referee, a_full_match_with_a_rejected_word_is_judged_again_next_time) {
  start(false, u"дебют", keep_draw);
  f.turn(u"5", u"");
  EXPECT_FALSE(f.state.computer_guessed);
  f.view.messages.clear();
  f.turn(u"1", u"книга");
  EXPECT_TRUE(f.view.messages.empty());
  EXPECT_TRUE(f.view.results.empty()) << "the game goes on";
  EXPECT_EQ(f.state.round_count, 2);
}

TEST_F(referee, capitals_are_taken_in_lower_case) {
  start(true);
  f.turn(u"", u"ЖИРАФ");
  EXPECT_EQ(f.state.player_words[0], u"жираф");
  EXPECT_EQ(f.state.player_last_word, u"жираф");
}

// Whole games to their outcome, the computer hiding ‘пчела’. `fallback` is
// every draw after the hidden word and the first question: strike_draw
// strikes every contradicting candidate and scans from the first word,
// keep_draw keeps them all and scans from the last.
struct game_case {
  const char* name;
  bool player_starts;
  float fallback;
  std::vector<std::pair<text, text>> turns;  // reply, word
  game_outcome outcome;
  text computer_box, player_box;  // as shown when the game ends
};

TEST_F(referee, games_to_every_outcome) {
  const game_case cases[] = {
      {"player gives up",
       true,
       strike_draw,
       {{u"", u"букет"}, {u"*", u"qq"}},
       outcome_player_gave_up,
       u"букет  \r\n",
       u"букет 1\r\n"},
      {"player gives up having named the word",
       true,
       strike_draw,
       {{u"", u"пчела"}, {u"*", u""}},
       outcome_player_gave_up,
       u"букет  \r\n",
       u"пчела 5\r\n"},
      {"player gives up at once",
       false,
       strike_draw,
       {{u"*", u"пчела"}},
       outcome_player_gave_up,
       u"дебют  \r\n",
       u"   \r\n"},
      {"full match in the first reply",
       true,
       strike_draw,
       {{u"5", u"букет"}},
       outcome_computer_guessed,
       u"",
       u""},
      {"player first, then a full match: draw",
       true,
       strike_draw,
       {{u"", u"пчела"}, {u"5", u""}},
       outcome_draw,
       u"букет  \r\n",
       u"пчела 5\r\n"},
      {"player first, then another reply",
       true,
       strike_draw,
       {{u"", u"пчела"}, {u"0", u"?"}},
       outcome_player_guessed,
       u"букет  \r\n",
       u"пчела 5\r\n"},
      // Against ‘букет’ the reply 1 strikes дебют, жираф, ковер, рыбак; вилка comes next.
      {"player names the word in round 2",
       true,
       strike_draw,
       {{u"", u"букет"}, {u"1", u"пчела"}, {u"3", u""}},
       outcome_player_guessed,
       u"вилка  \r\nбукет 1\r\n",
       u"пчела 5\r\nбукет 1\r\n"},
      {"computer named the word first",
       true,
       strike_draw,
       {{u"", u"букет"}, {u"5", u"ковер"}},
       outcome_computer_guessed,
       u"букет  \r\n",
       u"букет 1\r\n"},
      // Against ‘букет’ the reply 0 leaves жираф alone; the reply 2 against it leaves nothing.
      {"no word left, player starts",
       true,
       strike_draw,
       {{u"", u"букет"}, {u"0", u"вилка"}, {u"2", u"ковер"}},
       outcome_word_not_found,
       u"   \r\nжираф  \r\nбукет 0\r\n",
       u"ковер  \r\nвилка 2\r\nбукет 1\r\n"},
      {"both named the word in one turn",
       false,
       keep_draw,
       {{u"5", u"пчела"}},
       outcome_draw,
       u"дебют  \r\n",
       u"пчела  \r\n"},
      {"computer named the word",
       false,
       keep_draw,
       {{u"5", u"ковер"}},
       outcome_computer_guessed,
       u"дебют  \r\n",
       u"ковер  \r\n"},
      {"player named the word",
       false,
       keep_draw,
       {{u"2", u"пчела"}},
       outcome_player_guessed,
       u"дебют  \r\n",
       u"пчела  \r\n"},
      {"no word left, computer starts, the player's match counts",
       false,
       strike_draw,
       {{u"2", u"пчела"}},
       outcome_player_guessed,
       u"дебют  \r\n",
       u"пчела  \r\n"},
      {"no word left after a full match",
       false,
       strike_draw,
       {{u"5", u"ковер"}},
       outcome_computer_guessed,
       u"дебют  \r\n",
       u"ковер  \r\n"},
      {"computer names the word in round 2",
       false,
       strike_draw,
       {{u" 3 ", u"книга"}, {u"5", u"шрифт"}},
       outcome_computer_guessed,
       u"букет  \r\nдебют  3 \r\n",
       u"шрифт  \r\nкнига 1\r\n"},
  };
  for (const auto& c : cases) {
    game_fixture g;
    g.random.fallback = c.fallback;
    g.start_on(testing::sample_words(), c.player_starts, testing::index_of(u"пчела"),
               testing::index_of(u"дебют"));
    for (const auto& [reply, word] : c.turns) {
      ASSERT_TRUE(g.view.results.empty()) << c.name << ": the game ended too early";
      g.turn(reply, word);
    }
    EXPECT_EQ(g.state.outcome, c.outcome) << c.name;
    ASSERT_EQ(g.view.results.size(), 1u) << c.name;
    EXPECT_EQ(g.view.results[0].hidden_word, u"пчела") << c.name;
    EXPECT_EQ(g.view.computer_words, c.computer_box) << c.name;
    EXPECT_EQ(g.view.player_words, c.player_box) << c.name;
    EXPECT_EQ(g.view.messages.size(), 1u) << c.name << ": only the outcome is announced";
  }
}

// With no word left to name, the turn's full matches decide: the player's
// reply naming the computer's word, the player's word naming the computer's.
// Every draw strikes, so the last turn leaves no candidate.
TEST_F(referee, no_word_left_the_turns_full_matches_decide) {
  const struct {
    bool player_starts;
    text reply, word;
    game_outcome outcome;
  } cases[] = {
      // Against ‘дебют’ no word shares 5 or 2 letters: nothing is left.
      {false, u"5", u"пчела", outcome_draw},
      {false, u"5", u"ковер", outcome_computer_guessed},
      {false, u"2", u"пчела", outcome_player_guessed},
      {false, u"2", u"ковер", outcome_word_not_found},
      // The player starts: after букет (1) and вилка (0) the computer asks
      // жираф, and no word shares 2 letters with it. A full-match reply there
      // answers the question of the round before: the computer was first.
      {true, u"5", u"пчела", outcome_computer_guessed},
      {true, u"5", u"ковер", outcome_computer_guessed},
      {true, u"2", u"пчела", outcome_player_guessed},
      {true, u"2", u"ковер", outcome_word_not_found},
  };
  for (const auto& c : cases) {
    game_fixture g;
    g.random.fallback = strike_draw;
    g.start_on(testing::sample_words(), c.player_starts, testing::index_of(u"пчела"),
               testing::index_of(u"дебют"));
    if (c.player_starts) {
      g.turn(u"", u"букет");
      g.turn(u"0", u"вилка");
      ASSERT_EQ(g.state.computer_last_word, u"жираф");
    }
    const std::int16_t rounds = g.state.round_count;
    g.turn(c.reply, c.word);
    const std::string trace = (c.player_starts ? "player starts, " : "computer starts, ") +
                              encode_utf8(c.reply) + ", " + encode_utf8(c.word);
    EXPECT_EQ(g.state.outcome, c.outcome) << trace;
    EXPECT_EQ(g.view.results.size(), 1u) << trace;
    EXPECT_EQ(g.state.round_count, rounds + (c.player_starts && c.reply != u"5"))
        << trace << ": nothing named";
    EXPECT_EQ(g.state.candidate, std::vector<std::int16_t>(12, 0)) << trace;
  }
}

}  // namespace
}  // namespace lexor
