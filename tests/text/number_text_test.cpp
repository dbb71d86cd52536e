/*
 * Checks the conversions between numbers and their UTF-16 decimal text with tables of inputs and
 * expected answers. One table runs through both parse_int16 and stored_int16, so that each row
 * shows where the two readers part: text the first refuses with nullopt still gets a number from
 * the second, 0 or the nearest limit among them. The tests share no state and need no order.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

namespace lexor {
namespace {

TEST(DecimalText, DigitsWithMinusSign) {
  EXPECT_EQ(decimal_text(0), u"0");
  EXPECT_EQ(decimal_text(57), u"57");
  EXPECT_EQ(decimal_text(-5), u"-5");
  EXPECT_EQ(decimal_text(32767), u"32767");
  // Written as a subtraction because 2147483648 does not fit an int. The value has no positive
  // counterpart either, so a conversion that negates first would overflow here.
  EXPECT_EQ(decimal_text(-2147483647 - 1), u"-2147483648");
}

struct number_case {
  text input;
  std::optional<std::int16_t> typed;  // parse_int16
  std::int16_t stored;                // stored_int16
};

// The digits the program writes: one to five, nothing around them.
TEST(PlainDigits, OneToFiveDigitsAndNothingElse) {
  const struct {
    text_view t;
    // Wider than 16 bits, as five digits reach 99999.
    std::optional<std::int32_t> value;
  } cases[] = {
      {u"0", 0},
      {u"7", 7},
      {u"007", 7},
      {u"32767", 32767},
      {u"99999", 99999},
      {u"", std::nullopt},
      {u"100000", std::nullopt},
      {u" 7", std::nullopt},
      {u"7 ", std::nullopt},
      {u"+7", std::nullopt},
      {u"-7", std::nullopt},
      {u"7,0", std::nullopt},
      {u"٣", std::nullopt},  // a digit of another script is no digit here
  };
  for (const auto& c : cases) EXPECT_EQ(plain_digits(c.t), c.value) << encode_utf8(text(c.t));
}

// A half goes to the even neighbour: 2,5 gives 2 and 3,5 gives 4, while 2,5000001 is past the half
// and gives 3. The range counts after rounding: 32767,5 becomes 32768 and is refused or held at
// 32767, but -32768,5 becomes -32768 and fits.
TEST(NumberConversion, TypedAndStoredNumbers) {
  const number_case cases[] = {
      {u"0", 0, 0},
      {u"5", 5, 5},
      {u"  57 ", 57, 57},
      {u"\t3\t", 3, 3},
      {u"+4", 4, 4},
      {u"-5", -5, -5},
      {u"007", 7, 7},
      {u"2,5", 2, 2},
      {u"3,5", 4, 4},
      {u"2,51", 3, 3},
      {u"2,4999", 2, 2},
      {u"2,500000", 2, 2},
      {u"2,5000001", 3, 3},
      {u"-2,5", -2, -2},
      {u"-3,5", -4, -4},
      {u"4.5", std::nullopt, 4},  // a point only in stored numbers
      {u"1.5", std::nullopt, 2},
      {u"5,", 5, 5},
      {u",5", 0, 0},
      {u",6", 1, 1},
      {u"32767", 32767, 32767},
      {u"-32768", -32768, -32768},
      {u"32767,4", 32767, 32767},
      {u"32767,5", std::nullopt, 32767},
      {u"-32768,5", -32768, -32768},
      {u"32768", std::nullopt, 32767},
      {u"-32769", std::nullopt, -32768},
      {u"99999999999999999999", std::nullopt, 32767},
      {u"-99999999999999999999,9", std::nullopt, -32768},
      {u"", std::nullopt, 0},
      {u"   ", std::nullopt, 0},
      {u"+", std::nullopt, 0},
      {u"-", std::nullopt, 0},
      {u",", std::nullopt, 0},
      {u"abc", std::nullopt, 0},
      {u"5a", std::nullopt, 0},
      {u"a5", std::nullopt, 0},
      {u"- 5", std::nullopt, 0},
      {u"5 5", std::nullopt, 0},
      {u"1,2,3", std::nullopt, 0},
      {u"1,2.3", std::nullopt, 0},
      {u"+-5", std::nullopt, 0},
      {u"1e3", std::nullopt, 0},
      {u"*", std::nullopt, 0},
      {u"５", std::nullopt, 0},
      {u"\u00A05", std::nullopt, 0},
  };
  // The quotes in the message make blanks around the input visible.
  for (const auto& c : cases) {
    EXPECT_EQ(parse_int16(c.input), c.typed) << "'" << encode_utf8(c.input) << "'";
    EXPECT_EQ(stored_int16(c.input), c.stored) << "'" << encode_utf8(c.input) << "'";
  }
}

}  // namespace
}  // namespace lexor
