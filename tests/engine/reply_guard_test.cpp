// The turn's checks that the player asks for: the reply guard of «Моё слово»
// (a check of the program object's on each answered reply) and «Только слова
// из словаря»; and «Моё слово» checked by the word rules at the Start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/word_rules.h"
#include "game_fixture.h"
#include "text/number_text.h"

namespace lexor {
namespace {

using testing::game_fixture;
using testing::strike_draw;
using testing::write_cp1251;

// The guard of a player who hid `own`: every reply that is not the true count
// is stopped, and each look is counted.
struct counting_guard {
  text own;
  int looks = 0;
  std::vector<text> asked{};

  guard_of_replies get() {
    return [this](const text& word, std::int16_t count) -> text {
      ++looks;
      asked.push_back(word);
      if (common_letters(word, own) == count) return {};
      return u"stop " + word + u" " + decimal_text(count);
    };
  }
};

struct guarded : ::testing::Test {
  game_fixture f;
  counting_guard guard{u"зверь"};

  // The computer hides ‘пчела’ and, when it starts, names ‘дебют’ first.
  void start(bool player_starts) {
    f.random.fallback = strike_draw;
    f.start_on(testing::sample_words(), player_starts, testing::index_of(u"пчела"),
               testing::index_of(u"дебют"));
  }
  void turn(text reply, text word) {
    f.view.type(std::move(reply), std::move(word));
    f.game.process_player_turn(guard.get());
  }
};

TEST_F(guarded, a_wrong_reply_is_stopped_and_nothing_else_happens) {
  start(false);
  ASSERT_EQ(f.state.computer_last_word, u"дебют");
  const std::int16_t truth = common_letters(u"дебют", u"зверь");
  ASSERT_EQ(truth, 1);
  // A wrong count, a wrong full match (which would hand the computer the
  // game), each stopped with the guard's message before anything is judged.
  for (const text wrong : {u"0", u"2", u"5", u" 3 "}) {
    const game_state before = f.state;
    const int draws = f.random.draws;
    f.view.messages.clear();
    turn(wrong, u"ковер");
    ASSERT_EQ(f.view.messages.size(), 1u);
    EXPECT_EQ(f.view.messages[0].rfind(u"stop дебют ", 0), 0u);
    EXPECT_TRUE(f.state == before);
    EXPECT_EQ(f.random.draws, draws);
    EXPECT_EQ(f.view.reply_field, wrong) << "the fields keep what was typed";
    EXPECT_EQ(f.view.word_field, u"ковер");
    EXPECT_TRUE(f.view.results.empty());
  }
  // The true count goes on as without the guard.
  f.view.messages.clear();
  turn(u"1", u"ковер");
  EXPECT_TRUE(f.view.messages.empty());
  EXPECT_EQ(f.state.player_words.front(), u"ковер");
  EXPECT_EQ(f.state.round_count, 2);
}

TEST_F(guarded, only_answers_to_a_question_reach_the_guard) {
  // The first turn of a game the player starts answers nothing.
  start(true);
  turn(u"", u"букет");
  EXPECT_EQ(guard.looks, 0);
  EXPECT_TRUE(f.view.messages.empty());
  // A reply the referee refuses is told as ever, the guard not asked.
  for (const text refused : {u"", u"abc", u"2,5", u"9"}) {
    f.view.messages.clear();
    turn(refused, u"ковер");
    EXPECT_EQ(guard.looks, 0);
    EXPECT_EQ(f.view.messages.size(), 1u);
  }
  // Giving up is no answer either.
  turn(u"*", u"");
  EXPECT_EQ(guard.looks, 0);
  EXPECT_EQ(f.state.outcome, outcome_player_gave_up);
}

// The computer never sees the word: with the guard its draws and its words
// are those of the same game without it.
TEST(reply_guard, the_computer_draws_and_names_the_same_with_and_without_it) {
  // A word the dictionary lacks: the computer never names it, and the game runs until its words are out.
  const text own = u"шпиль";
  const std::vector<text> player_words = {u"букет", u"ковер", u"мышка", u"рыбак", u"шрифт", u"вилка"};
  for (const bool player_starts : {true, false}) {
    struct run {
      std::vector<text> computer_words;
      int draws = 0;
      game_outcome outcome = outcome_none;
      std::vector<std::string> calls;
    } runs[2];
    for (int with_guard = 0; with_guard < 2; ++with_guard) {
      game_fixture f;
      counting_guard guard{own};
      // Draws that keep some candidates and strike others, the same in both runs.
      f.random.fallback = 0.4f;
      f.start_on(testing::sample_words(), player_starts, testing::index_of(u"пчела"),
                 testing::index_of(u"дебют"), 50);
      for (const text& word : player_words) {
        if (f.state.status != status_playing || !f.view.results.empty()) break;
        // The player answers truly, by his own word.
        const text reply = f.state.computer_last_word.empty()
                               ? text()
                               : decimal_text(common_letters(f.state.computer_last_word, own));
        f.view.type(reply, word);
        if (with_guard)
          f.game.process_player_turn(guard.get());
        else
          f.game.process_player_turn();
      }
      EXPECT_TRUE(f.view.messages.empty() || !f.view.results.empty());
      // The result's picture stands in each run's own folder.
      std::vector<std::string> calls;
      for (const std::string& call : f.view.calls)
        if (call.rfind("result: ", 0) != 0) calls.push_back(call);
      runs[with_guard] = {f.state.computer_words, f.random.draws, f.state.outcome, calls};
      if (with_guard) {
        EXPECT_GE(guard.looks, 2);
      }
    }
    EXPECT_EQ(runs[0].computer_words, runs[1].computer_words);
    EXPECT_EQ(runs[0].draws, runs[1].draws);
    EXPECT_EQ(runs[0].outcome, runs[1].outcome);
    EXPECT_EQ(runs[0].calls, runs[1].calls) << "the windows were told the same";
  }
}

struct dictionary_words_only : ::testing::Test {
  game_fixture f;
  void start(bool on) {
    f.random.fallback = strike_draw;
    f.start_on(testing::sample_words(), true, testing::index_of(u"пчела"));
    f.state.only_dictionary_words = on;
  }
};

TEST_F(dictionary_words_only, a_word_the_dictionary_lacks_is_refused_and_nothing_else_happens) {
  start(true);
  const game_state before = f.state;
  const int draws = f.random.draws;
  f.turn(u"", u"ствол");
  EXPECT_EQ(f.view.messages, std::vector<text>{u"Такого слова нет в словаре"});
  EXPECT_TRUE(f.state == before);
  EXPECT_EQ(f.random.draws, draws);
  EXPECT_EQ(f.view.word_field, u"ствол");
  // The word rules come first, and a word of the dictionary is played, in capitals too.
  f.view.messages.clear();
  f.turn(u"", u"ствола");
  EXPECT_EQ(f.view.messages, std::vector<text>{u"Введено слово неверной длины"});
  f.view.messages.clear();
  f.turn(u"", u"БУКЕТ");
  EXPECT_TRUE(f.view.messages.empty());
  EXPECT_EQ(f.state.player_words.front(), u"букет");
}

TEST_F(dictionary_words_only, off_any_word_of_the_rules_is_played) {
  start(false);
  f.turn(u"", u"ствол");
  EXPECT_TRUE(f.view.messages.empty());
  EXPECT_EQ(f.state.player_words.front(), u"ствол");
}

TEST(own_word_at_the_start, is_checked_by_the_word_rules_with_their_messages) {
  const struct {
    const char16_t* own;
    const char16_t* message;  // nullptr: the game starts
  } cases[] = {
      {u"", nullptr},
      {u"ЗВЕРЬ", nullptr},
      {u"ствол", nullptr},  // the dictionary need not hold it
      {u"звер", u"Введено слово неверной длины"},
      {u"зве1ь", u"Слово должно содержать только буквы"},
      {u"зверз", u"Слово не должно содержать одинаковые буквы"},
  };
  for (const auto& c : cases) {
    game_fixture f;
    write_cp1251(f.folder.path() / "r5.txt", u"букет\r\nдебют\r\nковер\r\nпчела\r\nшрифт\r\n");
    int closed = 0;
    start_request r{u"Иван", u"3", (f.folder.path() / "r5.txt").u16string(), true};
    r.only_dictionary_words = true;
    r.own_word = c.own;
    const start_result result = f.game.begin_game(r, [&closed] { ++closed; });
    if (!c.message) {
      EXPECT_EQ(result, start_result::started);
      EXPECT_EQ(closed, 1);
      EXPECT_TRUE(f.view.messages.empty());
      EXPECT_TRUE(f.state.only_dictionary_words);
      continue;
    }
    EXPECT_EQ(result, start_result::own_word_refused);
    EXPECT_EQ(closed, 0) << "the dialog stays open";
    EXPECT_EQ(f.view.messages, std::vector<text>{c.message});
    EXPECT_NE(f.state.status, status_playing);
  }
}

}  // namespace
}  // namespace lexor
