// Golden values of the real generator: the first draws for a fixed clock,
// and a whole game played from them. The other tests script their draws, so
// only these notice when the generator, its seeding or the use the engine
// makes of each draw changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/word_rules.h"
#include "game_fixture.h"
#include "text/number_text.h"
#include "text/utf8.h"

namespace lexor {
namespace {

constexpr std::uint64_t fixed_clock = 20261222;

TEST(golden, the_first_draws_for_a_fixed_clock) {
  clock_seeded_random random([] { return fixed_clock; });
  random.reseed();
  std::vector<float> draws;
  for (int i = 0; i < 8; ++i) draws.push_back(random.draw());
  // Mersenne Twister 19937 seeded through seed_seq{low, high half of the
  // clock}; each draw is the top 24 bits of an output times 2^-24.
  const std::vector<float> expected = {0x1.b40498p-2f, 0x1.c52388p-2f, 0x1.150a98p-1f, 0x1.9e3f34p-1f,
                                       0x1.46f268p-2f, 0x1.619e64p-2f, 0x1.9d67c4p-1f, 0x1.73e36cp-2f};
  EXPECT_EQ(draws, expected);
}

// The program's twister is the standard library's Mersenne Twister, number
// for number, and passes its state to it and back (the journal keeps the
// standard's text form of it); its draws in a batch are its draws one by one.
TEST(golden, the_twister_is_the_standard_mt19937) {
  for (std::uint32_t seed : {0u, 1u, 5489u, 20261222u}) {
    std::seed_seq seeds{seed, seed >> 1};
    std::mt19937 standard(seeds);
    twister_19937 twister;
    twister.assign(standard);
    for (int i = 0; i < 3 * 624 + 7; ++i) ASSERT_EQ(twister(), standard()) << seed << ' ' << i;
    // Mid-way through its words, the states agree both ways.
    std::mt19937 back = twister.standard();
    EXPECT_TRUE(back == standard);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(twister(), back());
  }

  // Made without a state, it stands where a default-made standard one does.
  std::mt19937 standard;
  twister_19937 twister;
  for (int i = 0; i < 3 * 624 + 7; ++i) ASSERT_EQ(twister(), standard()) << "default " << i;

  clock_seeded_random one_by_one([] { return fixed_clock; });
  clock_seeded_random in_batches([] { return fixed_clock; });
  one_by_one.reseed();
  in_batches.reseed();
  for (std::size_t size : {1u, 5u, 623u, 0u, 624u, 1300u, 2u}) {
    std::vector<float> batch(size);
    in_batches.draw_many(batch);
    for (std::size_t i = 0; i < size; ++i) ASSERT_EQ(batch[i], one_by_one.draw()) << size << ' ' << i;
  }
  EXPECT_EQ(in_batches.draw(), one_by_one.draw());
}

// The computer starts at level 3 on the twelve sample words; the player
// hides ‘зверь’, answers truthfully and asks the words in a fixed order.
TEST(golden, a_whole_game_from_a_fixed_clock) {
  testing::game_fixture f;
  clock_seeded_random random([] { return fixed_clock; });
  gamesubs game(f.state, f.view, random, f.players, f.folder.text_path());
  text file;
  for (const text& w : testing::sample_words()) file += w + u"\r\n";
  testing::write_cp1251(f.folder / "r5.txt", file);

  ASSERT_EQ(game.begin_game({u"Иван", u"3", (f.folder / "r5.txt").u16string(), false}, [] {}),
            start_result::started);
  const text hidden = u"зверь";
  const std::vector<text> questions = {u"шрифт", u"ковер", u"мышка", u"почта", u"вилка",
                                       u"букет", u"пчела", u"рыбак", u"жираф", u"книга"};
  std::size_t turns = 0;
  while (f.view.results.empty() && turns < questions.size()) {
    f.view.type(decimal_text(common_letters(f.state.computer_last_word, hidden)), questions[turns++]);
    game.process_player_turn();
  }
  // The computer hides and first asks книга (draws 1 and 2). The reply 0
  // strikes букет, жираф, ковер, почта (draws 3, 5, 6, 8) and keeps вилка,
  // мышка (4, 7); it names рыбак, вилка, then зверь, and the reply 5 to it
  // comes with почта, which is no full match: the computer has won.
  EXPECT_EQ(turns, 4u);
  EXPECT_EQ(f.state.outcome, outcome_computer_guessed);
  EXPECT_EQ(f.view.messages, std::vector<text>{u"компьютер угадал слово"});
  ASSERT_EQ(f.view.results.size(), 1u);
  EXPECT_EQ(f.view.results[0].hidden_word, u"книга");
  EXPECT_EQ(f.view.computer_words, u"зверь  \r\nвилка 1\r\nрыбак 1\r\nкнига 0\r\n");
  EXPECT_EQ(f.view.player_words, u"почта  \r\nмышка 2\r\nковер 1\r\nшрифт 1\r\n");
}

}  // namespace
}  // namespace lexor
