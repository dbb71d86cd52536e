/*
 * Holds the code page conversion to a chart written out by hand. Decoding is compared with the
 * chart, encoding is checked as its inverse, and a sweep over the 16-bit range shows that no other
 * character gets a byte. Whole texts come last.
 */
#include "text/code_page.h"

#include <gtest/gtest.h>

#include <set>

namespace lexor {
namespace {

// The upper half of the code page as printed in its chart, byte 0x80 first;
// 0x98 stands for itself.
constexpr text_view upper_half_chart =
    u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\u0098™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
    u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";

TEST(CodePage, DecodesEveryByteAsTheChartShows) {
  ASSERT_EQ(upper_half_chart.size(), 128u);
  for (int b = 0; b < 0x80; ++b) EXPECT_EQ(decode_cp1251(static_cast<unsigned char>(b)), b);
  for (int b = 0x80; b < 0x100; ++b) {
    EXPECT_EQ(decode_cp1251(static_cast<unsigned char>(b)),
              upper_half_chart[static_cast<std::size_t>(b - 0x80)])
        << "byte " << std::hex << b;
  }
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
  std::set<char16_t> seen;
  // Inserting into the set fails on a repeat, so the 256 bytes are shown to decode to 256
  // different characters.
  for (int b = 0; b < 0x100; ++b) {
    const char16_t ch = decode_cp1251(static_cast<unsigned char>(b));
    EXPECT_TRUE(seen.insert(ch).second) << "two bytes decode to " << int(ch);
    EXPECT_EQ(encode_cp1251(ch), static_cast<unsigned char>(b));
  }
}

TEST(CodePage, CharactersOutsideTheCodePageHaveNoByte) {
  int without_byte = 0;
  for (int c = 0; c <= 0xFFFF; ++c) {
    if (!encode_cp1251(static_cast<char16_t>(c))) ++without_byte;
  }
  // 65536 values less the 256 that have a byte leave 65280; a stray extra mapping in the encoder
  // shows here even when the round trip passes.
  EXPECT_EQ(without_byte, 0x10000 - 256);
  for (char16_t ch : {u'\u0400', u'\u040D', u'\u0450', u'\u045D', u'\u00C0', u'\uFFFD'}) {
    EXPECT_FALSE(encode_cp1251(ch)) << int(ch);
  }
}

TEST(CodePage, TextsConvertBothWays) {
  const std::string bytes = "\xCA\xED\xE8\xE3\xE0 \xA8\xB8 \x98 No\xB9";
  EXPECT_EQ(decode_cp1251(bytes), u"Книга Ёё \u0098 No№");
  EXPECT_EQ(encode_cp1251(u"Книга Ёё \u0098 No№"), bytes);
  // The explicit lengths keep the zero inside; without them both literals would end after the a.
  EXPECT_EQ(decode_cp1251(std::string_view("a\0b", 3)), text(u"a\0b", 3));
  EXPECT_EQ(encode_cp1251(u""), std::string());
  // One character without a byte fails the whole text, with no partial result.
  EXPECT_FALSE(encode_cp1251(u"книга Ѝ"));
}

}  // namespace
}  // namespace lexor
