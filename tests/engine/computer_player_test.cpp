#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/word_rules.h"
#include "game_fixture.h"
#include "text/number_text.h"

namespace lexor {
namespace {

using testing::game_fixture;
using testing::keep_draw;
using testing::strike_draw;

TEST(level_table, thresholds) {
  const struct {
    std::int16_t level, threshold;
  } cases[] = {{1, 30}, {2, 50}, {3, 70}, {4, 90}, {5, 100}, {0, 100}, {6, 100}, {-1, 100}, {32767, 100}};
  for (const auto& c : cases) EXPECT_EQ(elimination_threshold_for(c.level), c.threshold) << c.level;
}

// A dictionary of `count` words with all flags set, words(i) named "w" i.
void fill(game_state& state, std::int16_t count) {
  state.words.clear();
  for (int i = 1; i <= count; ++i) state.words.push_back(u"w" + decimal_text(i));
  state.word_count = count;
  state.candidate.assign(static_cast<std::size_t>(count), 1);
}

TEST(choose_secret_word, reseeds_once_and_rounds_half_to_even) {
  const struct {
    std::int16_t count;
    float u;
    std::int16_t index;
  } cases[] = {
      {1, 0.0f, 1},
      {1, 0.99999994f, 1},  // the one word
      {3, 0.0f, 1},
      {3, 0.2499f, 1},
      {3, 0.25f, 2},  // x = 1.5 goes to 2
      {3, 0.75f, 2},  // x = 2.5 goes to 2
      {3, 0.7501f, 3},
      {3, 0.99999994f, 3},
      // 2 * u + 1 = 1.49999997 is 1.5 in single precision, so this tie goes to 2.
      {3, 0.24999999f, 2},
      {12, 9.0f / 11.0f, 10},
      {32767, 0.99999994f, 32767},  // the largest draw stays inside the list
  };
  for (const auto& c : cases) {
    game_fixture f;
    fill(f.state, c.count);
    f.random.queue({c.u});
    f.game.choose_secret_word();
    EXPECT_EQ(f.state.secret_word, f.state.words[static_cast<std::size_t>(c.index - 1)])
        << c.count << " words, u = " << c.u;
    EXPECT_EQ(f.random.reseeds, 1);
    EXPECT_EQ(f.random.draws, 1);
    EXPECT_EQ(f.state.candidate, std::vector<std::int16_t>(static_cast<std::size_t>(c.count), 1))
        << "the hidden word stays a candidate";
  }
}

// Over an even grid of draws, three words come out 1/4, 1/2, 1/4: the two
// ends lose half their share to the rounding.
TEST(computer_player, three_words_favour_the_middle_for_the_secret_and_the_scan_start) {
  constexpr int grid = 4096;
  std::map<text, int> secrets;
  std::map<std::int16_t, int> picks;
  game_fixture f;
  fill(f.state, 3);
  for (int step = 0; step < grid; ++step) {
    const float u = static_cast<float>(step) / grid;
    f.random.queue({u, u});
    f.game.choose_secret_word();
    ++secrets[f.state.secret_word];
    f.state.candidate.assign(3, 1);
    ++picks[f.game.pick_computer_word()];
  }
  // u < 1/4 gives 1; 1/4 <= u <= 3/4 gives 2 (both ties go to the even 2); the rest 3.
  EXPECT_EQ(secrets, (std::map<text, int>{{u"w1", 1024}, {u"w2", 2049}, {u"w3", 1023}}));
  EXPECT_EQ(picks, (std::map<std::int16_t, int>{{1, 1024}, {2, 2049}, {3, 1023}}));
}

TEST(pick_computer_word, one_word_is_named_once) {
  game_fixture f;
  fill(f.state, 1);
  f.random.fallback = 0.7f;
  EXPECT_EQ(f.game.pick_computer_word(), 1);
  EXPECT_EQ(f.state.candidate[0], 0);
  EXPECT_EQ(f.game.pick_computer_word(), 0);
  EXPECT_EQ(f.random.draws, 2);
}

// Flags of words 1..8 as a string of 0 and 1, the scan start k, the pick.
TEST(pick_computer_word, first_candidate_from_k_wrapping_to_the_start) {
  const struct {
    const char* flags;
    std::int16_t k, pick;
  } cases[] = {
      {"11111111", 4, 4}, {"00001000", 2, 5}, {"00001000", 5, 5}, {"00001000", 6, 5}, {"10000000", 8, 1},
      {"00000001", 8, 8}, {"00000001", 1, 8}, {"01000100", 7, 2}, {"00000000", 3, 0}, {"00000000", 8, 0},
  };
  for (const auto& c : cases) {
    game_fixture f;
    fill(f.state, 8);
    for (std::size_t i = 0; i < 8; ++i) f.state.candidate[i] = c.flags[i] == '1' ? 1 : 0;
    auto expected = f.state.candidate;
    if (c.pick > 0) expected[static_cast<std::size_t>(c.pick - 1)] = 0;
    f.random.queue({testing::draw_for_index(c.k, 8)});
    EXPECT_EQ(f.game.pick_computer_word(), c.pick) << c.flags << " from " << c.k;
    EXPECT_EQ(f.state.candidate, expected) << c.flags << " from " << c.k;
  }
}

TEST(pick_computer_word, a_named_word_is_never_named_again) {
  game_fixture f;
  fill(f.state, 40);
  clock_seeded_random random([] { return std::uint64_t{20261222}; });
  gamesubs game(f.state, f.view, random, f.players, f.folder.text_path());
  random.reseed();
  std::set<std::int16_t> named;
  for (int i = 0; i < 40; ++i) {
    const std::int16_t p = game.pick_computer_word();
    ASSERT_GE(p, 1);
    EXPECT_TRUE(named.insert(p).second) << "named twice: " << p;
  }
  EXPECT_EQ(game.pick_computer_word(), 0);
}

// The dictionary order of the sample words and their common-letter counts
// with ‘дебют’: 3, 0, -, 0, 1, 0, 1, 0, 1, 1, 1, 1.
TEST(eliminate_candidates, one_draw_per_contradicting_candidate_in_index_order) {
  game_fixture f;
  f.state.words = testing::sample_words();
  f.state.word_count = 12;
  f.state.candidate.assign(12, 1);
  f.state.candidate[2] = 0;  // ‘дебют’ has been named
  f.state.computer_last_word = u"дебют";
  f.state.elimination_threshold = 100;
  // Contradicting the reply 1: букет, вилка, жираф, книга, мышка.
  f.random.queue({strike_draw, keep_draw, strike_draw, keep_draw, strike_draw});
  f.game.eliminate_candidates(1);
  EXPECT_EQ(f.random.draws, 5);
  EXPECT_EQ(f.state.candidate, (std::vector<std::int16_t>{0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1}));
}

TEST(eliminate_candidates, an_agreeing_candidate_survives_at_every_level) {
  for (std::int16_t level = 1; level <= 5; ++level) {
    game_fixture f;
    f.state.words = {u"зверь", u"ковер"};  // both share one letter with ‘дебют’
    f.state.word_count = 2;
    f.state.candidate = {1, 1};
    f.state.computer_last_word = u"дебют";
    f.state.elimination_threshold = elimination_threshold_for(level);
    f.game.eliminate_candidates(1);
    EXPECT_EQ(f.state.candidate, (std::vector<std::int16_t>{1, 1}));
    EXPECT_EQ(f.random.draws, 0);
  }
}

// r = round(u * 100) + 1, computed in single precision; struck when r < threshold.
TEST(eliminate_candidates, the_draw_against_the_threshold) {
  const struct {
    float u;
    std::int16_t threshold;
    bool struck;
  } cases[] = {
      {0.0f, 30, true},
      {0.0f, 100, true},
      {0.99999994f, 30, false},
      {0.99999994f, 100, false},  // the largest draw: r = 101
      // Level 5 keeps a candidate only when u * 100 rounds to 99 or 100.
      {0.984375f, 100, true},     // 98.4375 -> 98
      {0.98828125f, 100, false},  // 98.828125 -> 99
      {0.99609375f, 100, false},  // 99.609375 -> 100
      {0.995f, 100, false},       // 99.5 -> 100 (even)
      // 0.985f * 100 is 98.500001 exactly, 98.5 once rounded to a float,
      // and the tie goes to 98: struck. Double arithmetic would keep it.
      {0.985f, 100, true},
      // Level 1 strikes only when u * 100 rounds to 28 or less.
      {0.28125f, 30, true},     // 28.125 -> 28
      {0.285f, 30, true},       // 28.5 -> 28 (even)
      {0.2890625f, 30, false},  // 28.90625 -> 29
      {0.484375f, 50, true},
      {0.4921875f, 50, false},
      {0.6796875f, 70, true},
      {0.6875f, 70, false},  // 67.97 -> 68, 68.75 -> 69
      {0.8828125f, 90, true},
      {0.890625f, 90, false},  // 88.28 -> 88, 89.06 -> 89
  };
  for (const auto& c : cases) {
    game_fixture f;
    f.state.words = {u"букет"};  // three letters in common with ‘дебют’
    f.state.word_count = 1;
    f.state.candidate = {1};
    f.state.computer_last_word = u"дебют";
    f.state.elimination_threshold = c.threshold;
    f.random.queue({c.u});
    f.game.eliminate_candidates(0);
    EXPECT_EQ(f.state.candidate[0], c.struck ? 0 : 1) << "u = " << c.u << ", threshold " << c.threshold;
    EXPECT_EQ(f.random.draws, 1);
  }
}

TEST(clock_seeded_random, the_same_clock_gives_the_same_game) {
  const auto at = [](std::uint64_t now) { return [now] { return now; }; };
  clock_seeded_random first(at(1234567890123456789ULL));
  clock_seeded_random second(at(1234567890123456789ULL));
  clock_seeded_random later(at(1234567890123456790ULL));
  const auto eight = [](random_source& random) {
    random.reseed();
    std::vector<float> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(random.draw());
    return draws;
  };
  const auto game = eight(first);
  EXPECT_EQ(eight(second), game);
  EXPECT_EQ(eight(first), game) << "a reseed starts the sequence again";
  EXPECT_NE(eight(later), game);
}

TEST(clock_seeded_random, draws_stay_in_the_unit_interval_and_spread_over_it) {
  clock_seeded_random random(system_clock_seed);
  random.reseed();
  int low = 0;
  float largest = 0.0f;
  for (int i = 0; i < 1000000; ++i) {
    const float u = random.draw();
    ASSERT_GE(u, 0.0f);
    ASSERT_LT(u, 1.0f);
    if (u < 0.5f) ++low;
    if (u > largest) largest = u;
  }
  EXPECT_NEAR(low, 500000, 5000);
  EXPECT_GT(largest, 0.999f);
}

}  // namespace
}  // namespace lexor
