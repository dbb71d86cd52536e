/*
 * Checks the word rules with tables of short words and with long built-up ones: which characters a
 * word may hold, whether one of them repeats, and how many letters two words have in common. Later
 * cases lean on the alphabet's 59 distinct letters, as a base for longer words and as the measure
 * of how many characters are legal. Inputs far longer than a playable word reach the other path of
 * the repeat check and the 16-bit limit of the count. The tests share no state.
 */
#include "engine/word_rules.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "text/letter_case.h"

namespace lexor {
namespace {

TEST(WordAlphabet, HoldsTheLatinAndRussianSmallLettersOnce) {
  // 26 Latin letters, the 32 from а to я, and ё make 59. Size, no repeats and each letter found
  // together prove that the alphabet holds nothing else. ё is looked up apart because its code
  // lies outside the range а to я.
  ASSERT_EQ(word_alphabet.size(), 59u);
  EXPECT_FALSE(has_repeated_letters(word_alphabet));
  for (char16_t ch = u'a'; ch <= u'z'; ++ch) EXPECT_NE(word_alphabet.find(ch), text_view::npos);
  for (char16_t ch = u'а'; ch <= u'я'; ++ch) EXPECT_NE(word_alphabet.find(ch), text_view::npos);
  EXPECT_NE(word_alphabet.find(u'ё'), text_view::npos);
}

struct word_case {
  text word;
  bool expected;
};

TEST(HasRepeatedLetters, ComparesCharactersExactly) {
  // Case counts as a difference, so "Аа" passes, and two spaces are a repeat like any other
  // character. The last row ends in a Cyrillic а, whose code differs from the Latin a at its
  // start.
  const word_case cases[] = {
      {u"", false},
      {u"а", false},
      {u"аа", true},
      {u"Аа", false},
      {u"бутон", false},
      {u"колокол", true},
      {u"еёЕЁ", false},
      {u"абвгдеа", true},
      {u"  ", true},
      {u"ab", false},
      {u"abcdefghijklmnopqrstuvwxyzа", false},
  };
  for (const auto& c : cases) EXPECT_EQ(has_repeated_letters(c.word), c.expected);
}

TEST(HasRepeatedLetters, LongWords) {
  // Longer words take another road through the code; the answer must not change.
  text distinct;
  // 30000 codes from 0x4E00 end below the surrogates, so each is a whole character of one unit.
  for (char16_t ch = 0x4E00; ch < 0x4E00 + 30000; ++ch) distinct.push_back(ch);
  EXPECT_FALSE(has_repeated_letters(distinct));
  // The repeat stands as far apart as the word allows here, and side by side in the next check.
  EXPECT_TRUE(has_repeated_letters(distinct + distinct.front()));
  EXPECT_TRUE(has_repeated_letters(distinct + distinct.back()));
  EXPECT_FALSE(has_repeated_letters(word_alphabet.substr(0, 59)));
  EXPECT_TRUE(has_repeated_letters(text(word_alphabet) + u"ф"));
  EXPECT_FALSE(has_repeated_letters(text(word_alphabet) + u"Ф"));
}

// Words up to 64 characters are compared pair by pair, longer ones through a
// table of the characters seen: on both sides of that line a repeat is found
// wherever it stands, and distinct characters pass.
TEST(HasRepeatedLetters, EitherSideOfTheSixtyFourCharacterLine) {
  for (const std::size_t length : {std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{66}}) {
    // The alphabet's 59 letters and then digits: all distinct.
    text distinct(word_alphabet);
    // Length 63 takes the digits 0 to 3, length 66 takes 0 to 6, so the digits do not run out.
    for (char16_t digit = u'0'; distinct.size() < length; ++digit) distinct.push_back(digit);
    ASSERT_EQ(distinct.size(), length);
    EXPECT_FALSE(has_repeated_letters(distinct)) << length;
    // For length 65 the pairs are 64 and 0, 1 and 0, 64 and 63, 32 and 31: both ends, the whole
    // span and the middle.
    const struct {
      std::size_t at, copy_of;
    } repeats[] = {{length - 1, 0}, {1, 0}, {length - 1, length - 2}, {length / 2, length / 2 - 1}};
    for (const auto& r : repeats) {
      text word = distinct;
      word[r.at] = word[r.copy_of];
      EXPECT_TRUE(has_repeated_letters(word))
          << length << " characters, " << r.at << " repeats " << r.copy_of;
    }
  }
}

TEST(HasIllegalChars, AcceptsBothAlphabetsInEitherCase) {
  // The row with a NUL gives its length, 3, because a text built from the bare literal would stop
  // after "а".
  const word_case cases[] = {
      {u"", false},       {u"Книга", false},        {u"ёжик", false},  {u"ЁЖИК", false},  {u"hello", false},
      {u"HeLLo", false},  {u"кни га", true},        {u"книга5", true}, {u"кни-га", true}, {u"книга.", true},
      {u"кни\tга", true}, {u"ђура", true},          {u"Ђура", true},   {u"іва", true},    {u"ça", true},
      {u"\u00A0", true},  {text(u"а\0б", 3), true}, {u"\uFFFD", true},
  };
  for (const auto& c : cases) EXPECT_EQ(has_illegal_chars(c.word), c.expected);
  EXPECT_FALSE(has_illegal_chars(word_alphabet));
  EXPECT_FALSE(has_illegal_chars(to_upper(word_alphabet)));
}

TEST(HasIllegalChars, OnlyTheAlphabetIsLegal) {
  int legal = 0;
  // The counter is an int: a char16_t would wrap from 0xFFFF to 0 and the loop would not end.
  for (int c = 0; c <= 0xFFFF; ++c) {
    const char16_t ch = static_cast<char16_t>(c);
    if (!has_illegal_chars(text_view(&ch, 1))) ++legal;
  }
  EXPECT_EQ(legal, 2 * 59);
}

struct common_case {
  text first;
  text second;
  std::int16_t expected;
};

TEST(CommonLetters, CountsPairsOfEqualCharacters) {
  // Each character of one word is paired with each equal one of the other, so "аа" against "аа"
  // gives 2 × 2 = 4, and the order of the letters does not matter.
  const common_case cases[] = {
      {u"букет", u"ковёр", 1},
      {u"отвар", u"автор", 5},
      {u"бокал", u"букет", 2},
      {u"аа", u"а", 2},
      {u"а", u"аа", 2},
      {u"аа", u"аа", 4},
      {u"букет", u"", 0},
      {u"", u"букет", 0},
      {u"", u"", 0},
      {u"А", u"а", 0},
      {u"дебют", u"букет", 3},
      {u"ковер", u"дебют", 1},
      // Characters beyond the letters of the alphabet count the same way.
      {u"€a€", u"€€", 4},
      {u"€", u"ф€", 1},
      {u"\uFFFF", u"\uFFFE", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(common_letters(c.first, c.second), c.expected);
  }
}

TEST(CommonLetters, LongWords) {
  text alphabet(word_alphabet);
  EXPECT_EQ(common_letters(alphabet, alphabet), 59);
  // а and б each stand twice in the doubled alphabet: 2 + 2 = 4.
  EXPECT_EQ(common_letters(alphabet + alphabet, u"аб"), 4);
  EXPECT_EQ(common_letters(text(300, u'а'), text(100, u'а')), 30000);
  // Past the 16-bit range the count stops instead of turning negative.
  EXPECT_EQ(common_letters(text(1000, u'а'), text(1000, u'а')), 32767);
  text distinct;
  for (char16_t ch = 0x4E00; ch < 0x4E00 + 30000; ++ch) distinct.push_back(ch);
  EXPECT_EQ(common_letters(distinct, distinct), 30000);
  EXPECT_EQ(common_letters(distinct, distinct.substr(100, 7) + u"жж"), 7);
}

}  // namespace
}  // namespace lexor
