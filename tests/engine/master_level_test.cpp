// The computer's strike and pick by letter masks and batched draws, against
// the algorithm as the rules give it (a draw at a time, text by text), and
// the level «мастер».
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/dictionary.h"
#include "engine/strike_test.h"
#include "engine/word_analysis.h"
#include "engine/word_rules.h"
#include "game_fixture.h"
#include "r5_words.h"
#include "records/game_settings.h"
#include "text/number_text.h"
#include "text/rounding.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using testing::game_fixture;
using testing::r5_words;

TEST(strike_test, is_the_rounded_draw_against_the_threshold_for_every_draw) {
  const std::int16_t levels[] = {30, 50, 70, 90, 100};
  const std::int16_t others[] = {-1, 0, 1, 2, 3, 4, 51, 99, 101, 102, 103};
  std::int64_t wrong = 0;
  for (std::uint32_t bits = 0; bits < (1u << 24); ++bits) {
    const float u = static_cast<float>(bits) * 0x1p-24f;
    const std::int64_t r = round_half_even(u * 100.0f) + 1;
    for (std::int16_t t : levels) wrong += strike_test(t).strikes(u) != (r < t);
    if (bits % 61 == 0 || (bits > 0xFFFF00u))
      for (std::int16_t t : others) wrong += strike_test(t).strikes(u) != (r < t);
  }
  EXPECT_EQ(wrong, 0);
}

// The strike and the pick as the rules describe them, one draw at a time.
struct rules_computer {
  game_state& state;
  random_source& random;

  void eliminate(std::int16_t reply) {
    for (std::size_t i = 0; i < state.words.size(); ++i) {
      if (state.candidate[i] != 1) continue;
      if (common_letters(state.words[i], state.computer_last_word) == reply) continue;
      const float u = random.draw();
      if (round_half_even(u * 100.0f) + 1 < state.elimination_threshold) state.candidate[i] = 0;
    }
  }
  std::int16_t pick() {
    const float u = random.draw();
    const auto count = static_cast<std::int32_t>(state.words.size());
    const auto k = static_cast<std::int32_t>(round_half_even(static_cast<float>(count - 1) * u + 1.0f));
    for (std::int32_t pass = 0; pass < 2; ++pass)
      for (std::int32_t i = pass == 0 ? k : 1; i <= (pass == 0 ? count : k); ++i)
        if (state.candidate[static_cast<std::size_t>(i - 1)] == 1) {
          state.candidate[static_cast<std::size_t>(i - 1)] = 0;
          return static_cast<std::int16_t>(i);
        }
    return 0;
  }
};

// Levels 1 to 5 strike, name and draw exactly as the rules say: random games
// on parts of r5 with the real generator, replies true and false, the
// engine beside the rules' algorithm on the same clock.
TEST(levels_1_to_5, strike_and_pick_as_the_rules_say_with_the_same_draws) {
  std::mt19937 random(11);
  for (int game = 0; game < 60; ++game) {
    const auto level = static_cast<std::int16_t>(1 + game % 5);
    std::vector<text> words;
    for (const text& w : r5_words())
      if (random() % 3 == 0) words.push_back(w);
    const std::uint64_t clock = 1000 + static_cast<std::uint64_t>(game);

    game_fixture f;
    clock_seeded_random engine_random([clock] { return clock; });
    gamesubs engine(f.state, f.view, engine_random, f.players, f.folder.text_path());
    game_state rules_state;
    clock_seeded_random rules_random([clock] { return clock; });
    rules_computer rules{rules_state, rules_random};
    for (game_state* s : {&f.state, &rules_state}) {
      s->words = words;
      s->word_count = static_cast<std::int16_t>(words.size());
      s->candidate.assign(words.size(), 1);
      s->level = level;
      s->elimination_threshold = elimination_threshold_for(level);
    }
    engine.choose_secret_word();
    rules_random.reseed();
    rules_random.draw();
    const text hidden = words[random() % words.size()];
    for (int question = 0; question < 12; ++question) {
      if (question > 0) {
        std::int16_t reply = common_letters(f.state.computer_last_word, hidden);
        if (random() % 4 == 0) reply = static_cast<std::int16_t>(random() % 6);  // a wrong reply now and then
        engine.eliminate_candidates(reply);
        rules.eliminate(reply);
        ASSERT_EQ(f.state.candidate, rules_state.candidate) << "game " << game << ", question " << question;
      }
      const std::int16_t p = engine.pick_computer_word();
      ASSERT_EQ(p, rules.pick()) << "game " << game << ", question " << question;
      if (p == 0) break;
      f.state.computer_last_word = rules_state.computer_last_word = words[static_cast<std::size_t>(p - 1)];
    }
    EXPECT_EQ(engine_random.draw(), rules_random.draw()) << "as many draws, game " << game;
  }
}

// Words without letter masks (digits) go the way of text by text, with the
// same strikes and draws.
TEST(levels_1_to_5, words_without_masks_strike_as_words_with_them) {
  game_fixture masked, plain;
  const std::vector<text> letters = {u"аб", u"ав", u"бв", u"вг", u"гд", u"де"};
  const std::vector<text> digits = {u"01", u"02", u"12", u"23", u"34", u"45"};
  for (auto [f, words] : {std::pair{&masked, letters}, std::pair{&plain, digits}}) {
    f->state.words = words;
    f->state.word_count = 6;
    f->state.candidate.assign(6, 1);
    f->state.elimination_threshold = 100;
    f->state.computer_last_word = words[0];
    f->random.queue({testing::strike_draw, testing::keep_draw, testing::strike_draw, testing::keep_draw});
    f->game.eliminate_candidates(1);
  }
  EXPECT_EQ(masked.state.candidate, plain.state.candidate);
  EXPECT_EQ(masked.random.draws, 4);  // аб shares 1 with ав and бв; the other four contradict
  EXPECT_EQ(plain.random.draws, 4);
  EXPECT_EQ(masked.state.candidates_after_reply, std::vector<std::int32_t>{4});
  EXPECT_EQ(masked.state.struck_by_reply, (std::vector<std::int16_t>{1, 0, 0, 0, 1, 0}));
}

// The best question by brute force: every word, every fitting word.
std::int32_t brute_best(const std::vector<text>& words, const std::vector<std::int16_t>& fits,
                        const std::vector<bool>& named) {
  std::int64_t best_sum = -1;
  bool best_fits = false;
  std::int32_t best = -1;
  for (std::size_t q = 0; q < words.size(); ++q) {
    if (named[q]) continue;
    std::array<std::int64_t, 8> classes{};
    for (std::size_t s = 0; s < words.size(); ++s)
      if (fits[s] == 1) ++classes[static_cast<std::size_t>(common_letters(words[q], words[s]))];
    std::int64_t sum = 0;
    for (std::int64_t n : classes) sum += n * n;
    if (best < 0 || sum < best_sum || (sum == best_sum && fits[q] == 1 && !best_fits)) {
      best = static_cast<std::int32_t>(q);
      best_sum = sum;
      best_fits = fits[q] == 1;
    }
  }
  return best;
}

// The master strikes every contradicting candidate and names the best
// question, drawing nothing but its hidden word; it never names a word twice
// and finds a truthful player's word.
TEST(master_level, strikes_every_contradicting_candidate_and_names_the_best_question) {
  std::mt19937 random(6);
  std::vector<text> words;
  for (const text& w : r5_words())
    if (random() % 4 == 0) words.push_back(w);
  for (int game = 0; game < 20; ++game) {
    game_fixture f;
    f.state.words = words;
    f.state.word_count = static_cast<std::int16_t>(words.size());
    f.state.candidate.assign(words.size(), 1);
    f.state.level = master_level;
    f.state.elimination_threshold = elimination_threshold_for(master_level);
    f.game.choose_secret_word();
    const int draws_at_start = f.random.draws;
    const text hidden = words[random() % words.size()];
    std::vector<bool> named(words.size(), false);
    std::vector<std::int16_t> fits(words.size(), 1);
    for (int question = 1;; ++question) {
      ASSERT_LE(question, 12);
      if (question > 1) {
        const std::int16_t reply = common_letters(f.state.computer_last_word, hidden);
        f.game.eliminate_candidates(reply);
        for (std::size_t i = 0; i < words.size(); ++i)
          if (common_letters(words[i], f.state.computer_last_word) != reply) fits[i] = 0;
        std::vector<std::int16_t> expected = fits;
        for (std::size_t i = 0; i < words.size(); ++i)
          if (named[i]) expected[i] = 0;
        ASSERT_EQ(f.state.candidate, expected) << "every contradicting candidate struck";
      }
      const std::int32_t best = brute_best(words, fits, named);
      const std::int16_t p = f.game.pick_computer_word();
      ASSERT_EQ(p, best + 1) << "game " << game << ", question " << question;
      const text& q = words[static_cast<std::size_t>(p - 1)];
      ASSERT_FALSE(named[static_cast<std::size_t>(p - 1)]);
      named[static_cast<std::size_t>(p - 1)] = true;
      f.state.computer_last_word = q;
      f.state.computer_words.push_back(q);
      if (common_letters(q, hidden) == 5) break;
    }
    EXPECT_EQ(f.random.draws, draws_at_start) << "no draw after the hidden word";
  }
}

// A lie that leaves no word fitting: the master has nothing left to name.
TEST(master_level, names_nothing_once_no_word_fits) {
  game_fixture f;
  f.start_on(testing::sample_words(), true, 1);
  f.state.level = master_level;
  const std::int16_t first = f.game.pick_computer_word();
  ASSERT_GT(first, 0);
  f.state.computer_last_word = f.state.words[static_cast<std::size_t>(first - 1)];
  f.game.eliminate_candidates(5);  // "all five", yet it was not the word
  EXPECT_EQ(f.game.pick_computer_word(), 0);
}

// Through the parameters dialog's Start: "6" is stored as it is, reads back
// as 6, and a game at level 6 plays to its end against a truthful player.
TEST(master_level, a_game_from_the_start_button_to_its_end) {
  game_fixture f;
  text file;
  for (const text& w : testing::sample_words()) file += w + u"\r\n";
  testing::write_cp1251(f.folder / "r5.txt", file);
  f.random.fallback = 0.5f;
  ASSERT_EQ(f.game.begin_game({u"Иван", u"6", (f.folder / "r5.txt").u16string(), false}, [] {}),
            start_result::started);
  EXPECT_EQ(f.state.level, master_level);
  EXPECT_EQ(read_setting(f.state.settings_path, u"Game", u"LastLevel"), u"6");
  EXPECT_EQ(load_parameters_data(f.state.settings_path).last_level, 6);
  const text hidden = u"пчела";
  const std::vector<text> questions = {u"шрифт", u"зверь", u"рыбак", u"букет", u"вилка", u"дебют"};
  for (std::size_t turn = 0; turn < questions.size() && f.view.results.empty(); ++turn)
    f.turn(decimal_text(common_letters(f.state.computer_last_word, hidden)), questions[turn]);
  EXPECT_EQ(f.state.outcome, outcome_computer_guessed);
  EXPECT_EQ(f.random.draws, 1) << "the hidden word alone is drawn";
}

}  // namespace
}  // namespace lexor
