// Letter masks: one bit per letter of the alphabet, and a common-letter count
// that is the number of bits two masks share.
#include "engine/letter_mask.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <set>

#include "engine/word_rules.h"

namespace lexor {
namespace {

TEST(letter_mask, every_letter_of_the_alphabet_has_a_bit_of_its_own) {
  std::set<letter_mask> bits;
  for (char16_t ch : word_alphabet) {
    const auto mask = letter_mask_of(text(1, ch));
    ASSERT_TRUE(mask.has_value()) << static_cast<int>(ch);
    EXPECT_EQ(std::popcount(*mask), 1);
    bits.insert(*mask);
  }
  EXPECT_EQ(bits.size(), word_alphabet.size());
  EXPECT_NE(letter_mask_of(u"е"), letter_mask_of(u"ё"));
}

TEST(letter_mask, words_outside_the_rules_have_none) {
  const struct {
    text word;
    bool has_mask;
  } cases[] = {
      {u"", true},       {u"букет", true}, {u"ёжик", true}, {u"hello", false},  // two l
      {u"Книга", false},  // a capital is no letter of the alphabet until lower-cased
      {u"аа", false},    {u"ко т", false}, {u"ab1", false}, {u"world", true},
  };
  for (const auto& c : cases) EXPECT_EQ(letter_mask_of(c.word).has_value(), c.has_mask) << c.word.size();
  EXPECT_FALSE(letter_masks_of({u"букет", u"колокол"}).has_value());
  EXPECT_EQ(letter_masks_of({u"букет", u"ковёр"})->size(), 2u);
}

// Random words of different letters: the bits shared are common_letters.
TEST(letter_mask, shared_letters_are_the_common_letter_count) {
  std::mt19937 random(3);
  const text alphabet(word_alphabet);
  auto random_word = [&] {
    text letters = alphabet, word;
    const std::size_t length = 1 + random() % 8;
    for (std::size_t k = 0; k < length; ++k) {
      const std::size_t at = random() % letters.size();
      word.push_back(letters[at]);
      letters.erase(at, 1);
    }
    return word;
  };
  std::vector<text> words;
  for (int i = 0; i < 300; ++i) words.push_back(random_word());
  const std::vector<letter_mask> masks = *letter_masks_of(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::vector<std::uint8_t> shared(words.size());
    shared_letter_counts(masks[i], masks, shared);
    std::array<std::int64_t, 9> classes{};
    for (std::size_t j = 0; j < words.size(); ++j) {
      const std::int16_t common = common_letters(words[i], words[j]);
      ASSERT_EQ(shared_letters(masks[i], masks[j]), common) << i << ' ' << j;
      ASSERT_EQ(shared[j], common);
      ++classes[static_cast<std::size_t>(common)];
    }
    std::int64_t squares = 0;
    for (std::int64_t n : classes) squares += n * n;
    EXPECT_EQ(sum_of_squared_classes(masks[i], masks), squares);
  }
  // The examples of the rules: е and ё differ, an anagram shares all.
  EXPECT_EQ(shared_letters(*letter_mask_of(u"букет"), *letter_mask_of(u"ковёр")), 1);
  EXPECT_EQ(shared_letters(*letter_mask_of(u"отвар"), *letter_mask_of(u"автор")), 5);
  EXPECT_EQ(shared_letters(*letter_mask_of(u"бокал"), *letter_mask_of(u"букет")), 2);
}

}  // namespace
}  // namespace lexor
