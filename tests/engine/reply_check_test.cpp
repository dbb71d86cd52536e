#include "engine/reply_check.h"

#include <gtest/gtest.h>

#include <vector>

#include "game_fixture.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::draw_at;
using testing::game_fixture;
using testing::index_of;
using testing::sample_words;
using testing::strike_draw;

// A game the player starts, hiding "вилка", in which his answer to "дебют"
// is wrong (1; it shares no letter with "вилка"). That answer strikes his
// word from the computer's candidates, and the game ends with
// "компьютер не смог найти слово игрока в словаре" in the turn whose answer,
// 2 to "рыбак", has no cell in the history.
struct recorded_game : ::testing::Test {
  game_fixture f;

  void SetUp() override {
    f.start_on(sample_words(), true, index_of(u"шрифт"));
    f.random.queue({draw_at(u"дебют")});
    f.turn(u"", u"почта");
    // Each answer strikes the candidates it contradicts, then the computer names its next word.
    f.random.queue({strike_draw, strike_draw, strike_draw, strike_draw, strike_draw, draw_at(u"ковер")});
    f.turn(u"1", u"рыбак");
    f.random.queue({strike_draw, strike_draw, strike_draw, strike_draw, draw_at(u"рыбак")});
    f.turn(u"2", u"книга");
    f.turn(u"2", u"зверь");
    ASSERT_EQ(f.state.outcome, outcome_word_not_found);
    ASSERT_EQ(f.state.computer_last_word, u"рыбак");
  }

  // The answer of the last turn, as the program's windows hand it over.
  std::vector<given_reply> replies(text last_reply = u"2") const {
    return replies_of_game(f.state, given_reply{f.state.computer_last_word, std::move(last_reply)});
  }
};

TEST_F(recorded_game, holds_the_recorded_answers_and_the_last_one) {
  const std::vector<given_reply> r = replies();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].computer_word, u"дебют");
  EXPECT_EQ(r[0].reply, u"1");
  EXPECT_EQ(r[1].computer_word, u"ковер");
  EXPECT_EQ(r[1].reply, u"2");
  EXPECT_EQ(r[2].computer_word, u"рыбак");
  EXPECT_EQ(r[2].reply, u"2");
  // A give-up is no answer; an answer to another word than the latest is not this game's last.
  EXPECT_EQ(replies(u"*").size(), 2u);
  EXPECT_EQ(replies_of_game(f.state, given_reply{u"ковер", u"2"}).size(), 2u);
  EXPECT_EQ(replies_of_game(f.state, std::nullopt).size(), 2u);
}

// The referee keeps the answer of the turn that ended the game, with the word
// it answers, as the windows hand it over; a rejected turn keeps nothing.
TEST_F(recorded_game, the_ending_turn_keeps_its_answer) {
  EXPECT_EQ(f.state.ending_reply, (given_reply{u"рыбак", u"2"}));
  EXPECT_EQ(replies_of_game(f.state, f.state.ending_reply).size(), 3u);

  game_fixture g;
  g.start_on(sample_words(), true, index_of(u"шрифт"));
  g.random.queue({draw_at(u"дебют")});
  g.turn(u"", u"почта");
  g.turn(u"2", u"");
  g.turn(u"x", u"рыбак");
  EXPECT_EQ(g.state.ending_reply, std::nullopt);
  g.turn(u"*", u"");
  EXPECT_EQ(g.state.ending_reply, (given_reply{u"дебют", u"*"}));
}

TEST_F(recorded_game, lists_the_one_wrong_answer) {
  const reply_check check = check_replies(f.state, replies(), u"вилка");
  EXPECT_TRUE(check.refusal.empty());
  EXPECT_EQ(reply_check_lines(check), std::vector<text>{u"дебют: вы ответили 1, а верно 0"});
}

TEST_F(recorded_game, the_typed_word_is_checked_as_a_hidden_word) {
  const struct {
    text typed;
    std::vector<text> lines;
  } cases[] = {
      {u" ВИЛКА ", {u"дебют: вы ответили 1, а верно 0"}},
      {u"", {u"Введите слово, которое вы задумали."}},
      {u"вилк", {u"Вы задумывали слово из 5 букв: введите его."}},
      {u"вилкаа", {u"Вы задумывали слово из 5 букв: введите его."}},
      {u"ви1ка", {u"Слово должно содержать только буквы"}},
      {u"вилла", {u"Слово не должно содержать одинаковые буквы"}},
      // A word outside the dictionary is named as such.
      {u"бокал", {u"рыбак: вы ответили 2, а верно 3", u"Слова «бокал» нет в словаре игры."}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(reply_check_lines(check_replies(f.state, replies(), c.typed)), c.lines) << encode_utf8(c.typed);
}

// Had the player hidden "бурка", which the dictionary lacks, and answered 4
// to "рыбак", every answer would have been right: the computer could not
// find his word because it was not in the dictionary.
TEST_F(recorded_game, right_answers_are_confirmed_and_nothing_changes) {
  const game_state before = f.state;
  EXPECT_EQ(reply_check_lines(check_replies(f.state, replies(u"4"), u"бурка")),
            (std::vector<text>{u"Все ваши ответы верны", u"Слова «бурка» нет в словаре игры."}));
  EXPECT_EQ(reply_check_lines(check_replies(f.state, replies(u"5"), u"рыбак")),
            std::vector<text>{u"Все ваши ответы верны"});
  EXPECT_EQ(f.state, before);
}

}  // namespace
}  // namespace lexor
