/*
 * Checks UTF-8 validation, decoding, encoding and counting against each other and against bytes
 * written out by hand. Validity follows the full Unicode range, but decode_utf8 takes only
 * characters up to U+FFFF unless told to replace the others, and decode_utf8_with_pairs turns
 * those into surrogate pairs.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

namespace lexor {
namespace {

// The name also becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
struct utf8_case {
  const char* name;
  std::string bytes;
  bool valid;
};
// A case prints as its description, so that test listings stay short.
void PrintTo(const utf8_case& c, std::ostream* out) { *out << c.name; }

class Utf8Validity : public testing::TestWithParam<utf8_case> {};

TEST_P(Utf8Validity, TellsWellFormedFromMalformed) {
  EXPECT_EQ(is_valid_utf8(GetParam().bytes), GetParam().valid);
  // The reverse isn't checked, because valid bytes can still be refused: the four_byte case is
  // well formed but lies beyond U+FFFF.
  if (!GetParam().valid) {
    EXPECT_FALSE(decode_utf8(GetParam().bytes));
  }
}

// The overlong cases spell a character in more bytes than it needs, such as 0x2F as C0 AF. The
// surrogate case would decode to U+D800 and beyond_unicode to U+110000, one past the last
// character.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Validity,
    testing::Values(
        utf8_case{"empty", "", true}, utf8_case{"ascii", "abc\r\n", true},
        utf8_case{"cyrillic", "\xD0\xBA\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0", true},
        utf8_case{"bom", "\xEF\xBB\xBF", true}, utf8_case{"three_byte", "\xE2\x82\xAC", true},
        utf8_case{"four_byte", "\xF0\x9F\x98\x80", true}, utf8_case{"largest", "\xF4\x8F\xBF\xBF", true},
        utf8_case{"lone_continuation", "\x80", false}, utf8_case{"truncated", "\xD0", false},
        utf8_case{"truncated_three", "\xE2\x82", false}, utf8_case{"cut_by_line_end", "\xD0\r\xBA", false},
        utf8_case{"overlong_two", "\xC0\xAF", false}, utf8_case{"overlong_c1", "\xC1\xBF", false},
        utf8_case{"overlong_three", "\xE0\x80\xAF", false},
        utf8_case{"overlong_four", "\xF0\x8F\xBF\xBF", false}, utf8_case{"surrogate", "\xED\xA0\x80", false},
        utf8_case{"beyond_unicode", "\xF4\x90\x80\x80", false}, utf8_case{"f5", "\xF5\x80\x80\x80", false},
        utf8_case{"cp1251_word", "\xEA\xED\xE8\xE3\xE0", false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Utf8, AsciiIsEveryByteBelow80) {
  EXPECT_TRUE(is_ascii(""));
  // The explicit length takes in the zero byte and 0x7F, the last ASCII value.
  EXPECT_TRUE(is_ascii(std::string_view("a\0\x7F", 3)));
  EXPECT_FALSE(is_ascii("abc\x80"));
  EXPECT_FALSE(is_ascii("\xEF\xBB\xBF"));
}

TEST(Utf8, DecodesAndEncodesTheBasicPlane) {
  const text sample = u"Ёжик ёлка € A\u0000\u07FF\u0800\uFFFF";
  const std::string bytes = encode_utf8(sample);
  EXPECT_TRUE(is_valid_utf8(bytes));
  EXPECT_EQ(decode_utf8(bytes), sample);
  // U+0451 splits into 10001 and 010001, which gives D1 and 91.
  EXPECT_EQ(encode_utf8(u"ё"), "\xD1\x91");
  EXPECT_EQ(decode_utf8("\xD0\x81"), u"Ё");
}

TEST(Utf8, CharactersBeyondTheBasicPlaneAreRefusedOrReplaced) {
  EXPECT_FALSE(decode_utf8("a\xF0\x9F\x98\x80"));
  // The four bytes become a single U+FFFD, not one for each byte.
  EXPECT_EQ(decode_utf8("a\xF0\x9F\x98\x80z", beyond_basic_plane::replaced), u"a\uFFFDz");
  EXPECT_FALSE(decode_utf8("a\xF0\x9F\x98", beyond_basic_plane::replaced)) << "still malformed";
}

TEST(Utf8, AppendKeepsTheTextWhenTheBytesAreMalformed) {
  text out = u"ab";
  EXPECT_TRUE(append_utf8(encode_utf8(u"вё"), out));
  EXPECT_EQ(out, u"abвё");
  // The c before the broken byte is valid, yet it mustn't be left behind in the output.
  EXPECT_FALSE(append_utf8("c\xD0", out));
  EXPECT_FALSE(append_utf8("c\xF0\x9F\x98\x80", out));
  EXPECT_EQ(out, u"abвё");
}

TEST(Utf8, LengthCountsCharactersNotBytes) {
  EXPECT_EQ(utf8_length(""), 0u);
  EXPECT_EQ(utf8_length("abc"), 3u);
  EXPECT_EQ(utf8_length(encode_utf8(u"ёжик")), 4u);
  // Seven bytes, two characters: the second counts once although it would take two units as text.
  EXPECT_EQ(utf8_length("\xE2\x82\xAC\xF0\x9F\x98\x80"), 2u);
}

TEST(Utf8, SurrogatesEncodeToWellFormedBytes) {
  EXPECT_EQ(encode_utf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(encode_utf8(text(1, u'\xD800')), "\xEF\xBF\xBD");
  // The expected literal is split because a is a hex digit and would otherwise be read as part of
  // the \xBD escape.
  EXPECT_EQ(encode_utf8(text(1, u'\xDC00') + u"a"),
            "\xEF\xBF\xBD"
            "a");
}

// The settings file's decoding: every character comes back, one beyond U+FFFF
// as the pair it was encoded from; what decode_utf8 gives stays as it was.
TEST(Utf8, WithPairsEveryCharacterRoundTrips) {
  // U+10000 and U+10FFFF are the first and last characters that need a pair.
  for (const text t : {u"", u"Zoë", u"Ёжик €\uFFFF", u"\U0001F600", u"a\U00010000\U0010FFFFz"}) {
    EXPECT_EQ(decode_utf8_with_pairs(encode_utf8(t)), t) << encode_utf8(t);
  }
  for (const char* malformed :
       {"\x80", "a\xD0", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF0\x9F\x98", "\xC0\xAF"}) {
    EXPECT_FALSE(decode_utf8_with_pairs(malformed)) << malformed;
  }
  EXPECT_FALSE(decode_utf8("\xF0\x9F\x98\x80"));
}

}  // namespace
}  // namespace lexor
