#include "text/letter_case.h"

#include <gtest/gtest.h>

#include "text/case_folding_table.h"
#include "text/utf8.h"

namespace lexor {
namespace {

// Every capital that has a small letter, beside it, in the order of the code page chart.
constexpr text_view capitals = u"ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯЁЂЃЄЅІЇЈЉЊЋЌЎЏҐ";
constexpr text_view smalls = u"abcdefghijklmnopqrstuvwxyzабвгдежзийклмнопрстуфхцчшщъыьэюяёђѓєѕіїјљњћќўџґ";

TEST(LetterCase, CapitalsAndSmallLettersMapBothWays) {
  ASSERT_EQ(capitals.size(), smalls.size());
  EXPECT_EQ(to_lower(capitals), smalls);
  EXPECT_EQ(to_upper(smalls), capitals);
  EXPECT_EQ(to_lower(smalls), smalls);
  EXPECT_EQ(to_upper(capitals), capitals);
}

TEST(LetterCase, EveryOtherCharacterStaysAsItIs) {
  int changed = 0;
  for (int c = 0; c <= 0xFFFF; ++c) {
    const auto ch = static_cast<char16_t>(c);
    if (to_lower(ch) != ch) ++changed;
    if (to_upper(ch) != ch) ++changed;
  }
  EXPECT_EQ(changed, 2 * static_cast<int>(capitals.size()));
  // Letters outside the code page keep their case, digits and signs have none.
  for (char16_t ch : {u'Ѐ', u'Ѝ', u'ѐ', u'ѝ', u'À', u'Ω', u'5', u' ', u'-', u'\u0098'}) {
    EXPECT_EQ(to_lower(ch), ch) << int(ch);
    EXPECT_EQ(to_upper(ch), ch) << int(ch);
  }
}

TEST(LetterCase, TextsKeepTheirLength) {
  EXPECT_EQ(to_lower(u"Книга, ЁЖИК и Hello 42"), u"книга, ёжик и hello 42");
  EXPECT_EQ(to_upper(u"ёжик"), u"ЁЖИК");
  EXPECT_EQ(to_lower(u""), u"");
}

// Folding groups every letter of the code page exactly as to_upper does, so
// that names of Latin and Cyrillic letters match as they always did; it may
// only add letters of other scripts (and µ, the Kelvin sign, long s) to them.
TEST(CaseFolding, CodePageLettersFoldToTheirSmallLetters) {
  EXPECT_EQ(fold_case(capitals), smalls);
  EXPECT_EQ(fold_case(smalls), smalls);
  for (char32_t c = 0; c <= 0xFFFF; ++c) {
    const auto ch = static_cast<char16_t>(c);
    EXPECT_EQ(fold_case(to_upper(ch)), fold_case(c)) << static_cast<unsigned>(c);
  }
}

TEST(CaseFolding, NamesOfEveryScriptMatchWhateverTheirCase) {
  const struct {
    text a, b;
    bool same;
  } cases[] = {
      {u"ZOË", u"Zoë", true},
      {u"ÉLODIE", u"élodie", true},
      {u"ΣΟΦΊΑ", u"σοφία", true},
      {u"ΟΔΥΣΣΕΥΣ", u"οδυσσευς", true},  // final sigma
      {u"ԱՐԱՄ", u"արամ", true},
      {u"ᲒᲘᲝᲠᲒᲘ", u"გიორგი", true},  // Georgian capitals
      {u"ᏣᎳᎩ", u"ꮳꮃꭹ", true},              // Cherokee small letters fold to the capitals
      {u"ŁUKASZ", u"łukasz", true},
      {u"\U00010410\U00010430", u"\U00010438\U00010430", true},  // Deseret, beyond U+FFFF
      {u"\U0001E900", u"\U0001E922", true},                      // Adlam
      {u"ẞ", u"ß", true},
      {u"\u212A", u"k", true},  // the Kelvin sign
      // Simple folding keeps the length: ß is not "ss", and the Turkish
      // dotted and dotless i stay apart from I and i.
      {u"STRASSE", u"straße", false},
      {u"İ", u"i", false},
      {u"ı", u"I", false},
      {u"Иван", u"Ivan", false},
      {u"е", u"ё", false},
      {u"Лиса \U0001F98A", u"ЛИСА \U0001F98A", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fold_case(c.a) == fold_case(c.b), c.same) << encode_utf8(c.a) << " / " << encode_utf8(c.b);
  }
}

TEST(CaseFolding, WhatHasNoCaseStaysAsItIs) {
  const text caseless[] = {u"12 -_.!? \u00A0\u2116", u"李小龍", u"\U0001F600", text(1, u'\xD83D'),
                           text(u"\u0000\uFFFF", 2)};
  for (const text& t : caseless) EXPECT_EQ(fold_case(t), t) << encode_utf8(t);
  // A lone half of a pair does not take the letter after it along.
  EXPECT_EQ(fold_case(text(1, u'\xDE00') + u"A"), text(1, u'\xDE00') + u"a");
}

// The lookup takes the last run that starts at or before a character, so the
// generated runs must stand in order without overlapping.
TEST(CaseFolding, TheGeneratedRunsAreOrderedAndApart) {
  std::size_t folded = 0;
  for (std::size_t i = 0; i < case_folding::runs.size(); ++i) {
    const case_folding::run& r = case_folding::runs[i];
    ASSERT_LE(r.first, r.last);
    ASSERT_TRUE(r.stride == 1 || r.stride == 2);
    ASSERT_EQ((r.last - r.first) % r.stride, 0u);
    if (i > 0) {
      ASSERT_LT(case_folding::runs[i - 1].last, r.first);
    }
    folded += (r.last - r.first) / r.stride + 1;
  }
  EXPECT_EQ(folded, case_folding::folded_characters);
}

}  // namespace
}  // namespace lexor
