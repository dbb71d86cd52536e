// The words that still fit the answers of a game, a word that contradicts
// one, the best question and the analysis of a whole game.
#include "engine/word_analysis.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "engine/dictionary.h"
#include "engine/word_rules.h"
#include "game_fixture.h"
#include "r5_words.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::game_fixture;
using testing::r5_words;
using testing::sample_words;

// By brute force: every word against every answer, text by text.
std::vector<std::int32_t> brute_fitting(const std::vector<text>& words,
                                        const std::vector<answered_word>& answers) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    bool fits = true;
    for (const answered_word& a : answers) fits = fits && common_letters(a.word, words[i]) == a.answer;
    if (fits) out.push_back(static_cast<std::int32_t>(i));
  }
  return out;
}

// Recorded games on the sample words: the player's questions with the
// computer's answers, and the words left.
TEST(fitting_words, recorded_games_leave_the_words_that_agree_with_every_answer) {
  const auto masks = *letter_masks_of(sample_words());
  const struct {
    std::vector<answered_word> answers;
    std::vector<text> left;
  } games[] = {
      {{}, sample_words()},
      // The computer's word is ‘пчела’.
      {{{u"зверь", 1}}, {u"букет", u"вилка", u"дебют", u"жираф", u"пчела", u"рыбак", u"шрифт"}},
      {{{u"зверь", 1}, {u"букет", 1}}, {u"вилка", u"пчела", u"шрифт"}},
      {{{u"зверь", 1}, {u"букет", 1}, {u"вилка", 2}}, {u"пчела"}},
      // ‘книга’, asked with words outside the dictionary.
      {{{u"стояк", 1}}, {u"вилка", u"дебют", u"книга", u"мышка", u"рыбак", u"шрифт"}},
      {{{u"стояк", 1}, {u"дебют", 0}}, {u"вилка", u"книга", u"мышка"}},
      // A question of repeated letters passes no turn's check and tells nothing.
      {{{u"стояк", 1}, {u"молот", 0}}, {u"вилка", u"дебют", u"книга", u"мышка", u"рыбак", u"шрифт"}},
      // A full match leaves the word itself; an answer no word gives, none.
      {{{u"зверь", 5}}, {u"зверь"}},
      {{{u"зверь", 4}}, {}},
  };
  for (const auto& g : games) {
    std::vector<text> left;
    for (std::int32_t i : fitting_words(masks, g.answers))
      left.push_back(sample_words()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(left, g.left) << g.answers.size() << " answers";
  }
}

// Random games on r5: the count by masks is the count by brute force.
TEST(fitting_words, random_games_count_as_brute_force_does) {
  const std::vector<text>& words = r5_words();
  const auto masks = *letter_masks_of(words);
  std::mt19937 random(8);
  for (int game = 0; game < 40; ++game) {
    const text& hidden = words[random() % words.size()];
    std::vector<answered_word> answers;
    for (int q = 0; q < 6; ++q) {
      const text& asked = words[random() % words.size()];
      answers.push_back({asked, common_letters(asked, hidden)});
      const auto fitting = fitting_words(masks, answers);
      ASSERT_EQ(fitting, brute_fitting(words, answers)) << game << ' ' << q;
      EXPECT_TRUE(std::count(fitting.begin(), fitting.end(),
                             std::find(words.begin(), words.end(), hidden) - words.begin()));
    }
  }
}

TEST(find_contradiction, names_the_first_answer_the_word_contradicts) {
  const std::vector<answered_word> answers = {{u"зверь", 1}, {u"букет", 1}, {u"вилка", 2}};
  EXPECT_FALSE(find_contradiction(u"пчела", answers).has_value());
  EXPECT_FALSE(find_contradiction(u"книга", {}).has_value());
  const struct {
    text word;
    std::size_t question;
    std::int16_t common;
  } cases[] = {{u"книга", 0, 0}, {u"шрифт", 2, 1}, {u"стояк", 0, 0}, {u"дебют", 1, 3}};
  for (const auto& c : cases) {
    const auto found = find_contradiction(c.word, answers);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->question, c.question);
    EXPECT_EQ(found->common, c.common);
  }
  const auto found = find_contradiction(u"шрифт", answers);
  EXPECT_EQ(contradiction_message(u"шрифт", answers[found->question], found->common),
            u"Слово «шрифт» не может быть загаданным: общих букв у него со словом «вилка» 1, "
            u"а ответ на «вилка» был 2");
}

// The best question against brute force over every word, on parts of r5.
TEST(best_question, leaves_the_fewest_words_on_average_and_may_be_the_word_among_equals) {
  const std::vector<text>& all = r5_words();
  std::mt19937 random(4);
  for (int round = 0; round < 10; ++round) {
    std::vector<text> words;
    for (const text& w : all)
      if (random() % 5 == 0) words.push_back(w);
    const auto masks = *letter_masks_of(words);
    const text& hidden = words[random() % words.size()];
    const text& asked = words[random() % words.size()];
    const auto fitting = fitting_words(masks, {{asked, common_letters(asked, hidden)}});
    const auto best = best_question(masks, fitting);
    ASSERT_TRUE(best.has_value());
    std::int64_t least = -1;
    bool least_fits = false;
    std::int32_t first = -1;
    for (std::size_t q = 0; q < words.size(); ++q) {
      std::map<std::int16_t, std::int64_t> classes;
      for (std::int32_t s : fitting) ++classes[common_letters(words[q], words[static_cast<std::size_t>(s)])];
      std::int64_t sum = 0;
      for (auto [answer, n] : classes) sum += n * n;
      const bool fits = std::count(fitting.begin(), fitting.end(), static_cast<std::int32_t>(q)) > 0;
      if (least < 0 || sum < least || (sum == least && fits && !least_fits)) {
        least = sum;
        least_fits = fits;
        first = static_cast<std::int32_t>(q);
      }
    }
    EXPECT_EQ(best->index, first);
    EXPECT_EQ(best->sum_of_squares, least);
    EXPECT_EQ(best->may_be_hidden, least_fits);
    EXPECT_DOUBLE_EQ(best->average(), static_cast<double>(least) / static_cast<double>(fitting.size()));
  }
  const std::vector<letter_mask> none;
  EXPECT_EQ(best_question(none, {})->index, -1);
}

// One fitting word left: the question is that word, which leaves it alone.
TEST(best_question, the_last_fitting_word_is_named) {
  const auto masks = *letter_masks_of(sample_words());
  const auto best = best_question(masks, {7});
  EXPECT_EQ(best->index, 7);
  EXPECT_TRUE(best->may_be_hidden);
  EXPECT_DOUBLE_EQ(best->average(), 1.0);
  // Stopped by its progress, it gives nothing; the first question is then
  // not remembered either.
  EXPECT_FALSE(first_question(masks, [](std::int64_t, std::int64_t) { return false; }).has_value());
  std::int64_t seen_total = 0;
  const auto first = first_question(masks, [&](std::int64_t, std::int64_t total) {
    seen_total = total;
    return true;
  });
  EXPECT_EQ(seen_total, 12);
  std::vector<std::int32_t> all(12);
  for (std::int32_t i = 0; i < 12; ++i) all[static_cast<std::size_t>(i)] = i;
  EXPECT_EQ(first->index, best_question(masks, all)->index);
}

// A recorded game on the sample words, played through the engine at level
// 5 with every draw 0 (each contradicting candidate struck, the first one
// left named): the computer hides ‘пчела’, the player hides ‘зверь’ and
// answers its first question ‘букет’ with 0 where 1 was right. That strikes
// his word and leaves ‘жираф’ alone, and after ‘жираф’ nothing is left.
TEST(analyse_game, the_table_of_a_recorded_game) {
  game_fixture f;
  f.start_on(sample_words(), true, testing::index_of(u"пчела"), 1, 100);
  f.random.fallback = testing::strike_draw;
  f.turn(u"", u"зверь");
  f.turn(u"0", u"букет");
  f.turn(u"1", u"вилка");
  EXPECT_EQ(f.state.outcome, outcome_word_not_found);

  const auto masks = *letter_masks_of(sample_words());
  const auto analysis = analyse_game(sample_words(), masks, played_game_of(f.state, text(u"зверь")));
  ASSERT_TRUE(analysis.has_value());
  const struct {
    text word;
    std::int16_t answer;
    std::int32_t before, after;
    double average;
    text best;
    double best_average;
  } rows[] = {
      // Of the twelve, зверь parts 7 (answer 1), 3 (0), 1 (3), 1 (5): 60 / 12.
      {u"зверь", 1, 12, 7, 60.0 / 12, u"жираф", 40.0 / 12},
      {u"букет", 1, 7, 3, 13.0 / 7, u"жираф", 11.0 / 7},
      {u"вилка", 2, 3, 1, 1.0, u"вилка", 1.0},
  };
  ASSERT_EQ(analysis->questions.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& row = analysis->questions[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(row.word, rows[i].word);
    EXPECT_EQ(row.answer, rows[i].answer);
    EXPECT_EQ(row.fitting_before, rows[i].before);
    EXPECT_EQ(row.fitting_after, rows[i].after);
    EXPECT_DOUBLE_EQ(row.average, rows[i].average);
    EXPECT_EQ(row.best_word, rows[i].best);
    EXPECT_DOUBLE_EQ(row.best_average, rows[i].best_average);
    EXPECT_TRUE(row.best_may_be_hidden);
  }

  ASSERT_EQ(analysis->replies.size(), 2u);
  EXPECT_EQ(analysis->replies[0].word, u"букет");
  EXPECT_EQ(analysis->replies[0].reply, u"0");
  EXPECT_EQ(analysis->replies[0].right_reply, 1);
  EXPECT_EQ(analysis->replies[0].candidates_after, 1);
  EXPECT_EQ(analysis->replies[1].word, u"жираф");
  EXPECT_EQ(analysis->replies[1].reply, u"1");  // the reply that ended the game
  EXPECT_EQ(analysis->replies[1].right_reply, 1);
  EXPECT_EQ(analysis->replies[1].candidates_after, 0);
  EXPECT_EQ(analysis->first_wrong_reply, 1);
  EXPECT_EQ(analysis->own_word_struck_by, 1);

  // Without the player's word the replies cannot be judged.
  const auto unjudged = analyse_game(sample_words(), masks, played_game_of(f.state));
  EXPECT_FALSE(unjudged->replies[0].right_reply.has_value());
  EXPECT_FALSE(unjudged->first_wrong_reply.has_value());
  EXPECT_FALSE(unjudged->own_word_struck_by.has_value());
}

// A game put back from the journal holds no strikes of the run before: the
// strikes of this run stand at the rounds they answered, the earlier ones
// are told as unknown.
TEST(analyse_game, a_game_put_back_counts_its_strikes_by_round) {
  game_fixture f;
  f.start_on(sample_words(), true, testing::index_of(u"пчела"), 1, 100);
  f.random.fallback = testing::keep_draw;
  f.turn(u"", u"зверь");
  f.turn(u"1", u"букет");
  f.state.candidates_after_reply.clear();  // as the journal puts a game back
  f.state.struck_by_reply.clear();
  f.random.fallback = testing::strike_draw;
  f.turn(u"0", u"вилка");
  const auto masks = *letter_masks_of(sample_words());
  const auto analysis = analyse_game(sample_words(), masks, played_game_of(f.state));
  ASSERT_GE(analysis->replies.size(), 2u);
  EXPECT_FALSE(analysis->replies[0].candidates_after.has_value());
  ASSERT_TRUE(analysis->replies[1].candidates_after.has_value());
  EXPECT_EQ(*analysis->replies[1].candidates_after, f.state.candidates_after_reply[1]);
  EXPECT_EQ(f.state.candidates_after_reply[0], -1);
}

// The count of the hint follows a game: the words that agree with every
// answer the history shows.
TEST(answered_player_words, are_the_rows_the_history_shows_answered) {
  game_fixture f;
  f.start_on(sample_words(), false, testing::index_of(u"пчела"), 1, 100);
  f.random.fallback = testing::keep_draw;
  EXPECT_TRUE(answered_player_words(f.state).empty());
  f.turn(u"0", u"зверь");
  EXPECT_EQ(answered_player_words(f.state).size(), 1u);
  f.turn(u"0", u"букет");
  const auto answers = answered_player_words(f.state);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1].word, u"букет");
  EXPECT_EQ(answers[1].answer, 1);
  const auto masks = *letter_masks_of(sample_words());
  EXPECT_EQ(fitting_words(masks, answers).size(), 3u);
}

}  // namespace
}  // namespace lexor
