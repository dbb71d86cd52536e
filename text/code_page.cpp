/*
 * Converts Windows-1251 text to and from UTF-16 by arithmetic for the ASCII and А..я ranges, and
 * by a 64-entry table for the bytes between them. The text overloads apply the single-character
 * ones to each element in turn, so both directions share the table and cannot drift apart.
 */
#include "text/code_page.h"

#include <array>

namespace lexor {
namespace {

// Bytes 0x80..0xBF; from 0xC0 on the code page runs А..я in order.
constexpr std::array<char16_t, 64> upper_half = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
};

}  // namespace

char16_t decode_cp1251(unsigned char byte) {
  if (byte < 0x80) return byte;
  // Byte 0xE0 gives 0x0410 + 0x20 = U+0430, а.
  if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
  return upper_half[byte - 0x80];
}

text decode_cp1251(std::string_view bytes) {
  text result(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    result[i] = decode_cp1251(static_cast<unsigned char>(bytes[i]));
  }
  return result;
}

std::optional<unsigned char> encode_cp1251(char16_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  if (ch >= 0x0410 && ch <= 0x044F) return static_cast<unsigned char>(0xC0 + (ch - 0x0410));
  // The position found is the byte's offset from 0x80: U+0401 stands at index 40, so Ё becomes
  // 0xA8.
  for (std::size_t i = 0; i < upper_half.size(); ++i) {
    if (upper_half[i] == ch) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

std::optional<std::string> encode_cp1251(text_view t) {
  std::string result;
  result.reserve(t.size());
  for (char16_t ch : t) {
    auto byte = encode_cp1251(ch);
    // One character without a byte discards what was converted so far; callers never get a partial
    // string.
    if (!byte) return std::nullopt;
    result.push_back(static_cast<char>(*byte));
  }
  return result;
}

}  // namespace lexor
