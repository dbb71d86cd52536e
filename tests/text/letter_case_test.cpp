#include "text/letter_case.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lexor
