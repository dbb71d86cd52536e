/*
 * Converts between UTF-8 bytes and UTF-16 texts. Validation and both decoders rest on one shared
 * check of the sequence at an index, whose length is also the step to the next character and whose
 * 0 means malformed. decode_utf8 reserves room and hands over to append_utf8, which refuses or
 * replaces characters beyond U+FFFF, while decode_utf8_with_pairs keeps them as surrogate pairs.
 * encode_utf8 goes the other way and joins such pairs again.
 */
#include "text/utf8.h"

namespace lexor {
namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at bytes[i], or 0 when there is none.
std::size_t sequence_length(std::string_view bytes, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  // The lead byte is read without a bounds check, so i must be below bytes.size().
  const unsigned char b = at(i);
  const std::size_t left = bytes.size() - i;
  if (b < 0x80) return 1;
  // C0 and C1 could only begin overlong forms of characters below 0x80, so two-byte leads start at
  // C2.
  if (b >= 0xC2 && b <= 0xDF) return left >= 2 && is_continuation(at(i + 1)) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    if (left < 3 || !is_continuation(at(i + 1)) || !is_continuation(at(i + 2))) return 0;
    if (b == 0xE0 && at(i + 1) < 0xA0) return 0;  // overlong
    if (b == 0xED && at(i + 1) > 0x9F) return 0;  // surrogate
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    if (left < 4 || !is_continuation(at(i + 1)) || !is_continuation(at(i + 2)) || !is_continuation(at(i + 3)))
      return 0;
    if (b == 0xF0 && at(i + 1) < 0x90) return 0;  // overlong
    if (b == 0xF4 && at(i + 1) > 0x8F) return 0;  // beyond U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequence_length(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool is_ascii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::size_t utf8_length(std::string_view bytes) {
  std::size_t characters = 0;
  for (char c : bytes) characters += !is_continuation(static_cast<unsigned char>(c));
  return characters;
}

bool append_utf8(std::string_view bytes, text& out, beyond_basic_plane beyond) {
  // The old length lets a failure halfway cut off what was appended so far.
  const std::size_t kept = out.size();
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned lead = static_cast<unsigned char>(bytes[i]);
    if (lead < 0x80) {  // most characters of most texts
      out.push_back(static_cast<char16_t>(lead));
      ++i;
      continue;
    }
    const std::size_t n = sequence_length(bytes, i);
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]) & 0x3Fu; };
    switch (n) {
      // D0 96 gives (0x10 << 6) | 0x16 = 0x416, the letter Ж.
      case 2: out.push_back(static_cast<char16_t>(((lead & 0x1Fu) << 6) | at(i + 1))); break;
      case 3:
        out.push_back(static_cast<char16_t>(((lead & 0x0Fu) << 12) | (at(i + 1) << 6) | at(i + 2)));
        break;
      case 4:
        if (beyond == beyond_basic_plane::refused) {
          out.resize(kept);
          return false;
        }
        out.push_back(u'\uFFFD');
        break;
      default:  // malformed
        out.resize(kept);
        return false;
    }
    i += n;
  }
  return true;
}

std::optional<text> decode_utf8(std::string_view bytes, beyond_basic_plane beyond) {
  text result;
  // Counted before the bytes are validated, so this is only a size hint; malformed input is found
  // by append_utf8.
  result.reserve(utf8_length(bytes));
  if (!append_utf8(bytes, result, beyond)) return std::nullopt;
  return result;
}

std::string encode_utf8(text_view t) {
  std::string result;
  result.reserve(t.size());
  const auto put = [&](unsigned v) { result.push_back(static_cast<char>(v)); };
  for (std::size_t i = 0; i < t.size(); ++i) {
    unsigned c = t[i];
    if (c >= 0xD800 && c <= 0xDFFF) {
      // A pair stands for one character; a lone half has none and becomes U+FFFD.
      if (c <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
        const unsigned full = 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00u);
        // Passes over the low half; the loop's own step passes over the high one.
        ++i;
        put(0xF0 | (full >> 18));
        put(0x80 | ((full >> 12) & 0x3F));
        put(0x80 | ((full >> 6) & 0x3F));
        put(0x80 | (full & 0x3F));
        continue;
      }
      c = 0xFFFD;
    }
    if (c < 0x80) {
      put(c);
    } else if (c < 0x800) {
      put(0xC0 | (c >> 6));
      put(0x80 | (c & 0x3F));
    } else {
      put(0xE0 | (c >> 12));
      put(0x80 | ((c >> 6) & 0x3F));
      put(0x80 | (c & 0x3F));
    }
  }
  return result;
}

std::optional<text> decode_utf8_with_pairs(std::string_view bytes) {
  text result;
  // No sequence yields more units than it has bytes, so this is enough room.
  result.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequence_length(bytes, i);
    if (n == 0) return std::nullopt;
    // The lead keeps 5, 4 or 3 payload bits for lengths 2, 3 and 4. Length 1 has its own mask, as
    // 0xFF >> 2 would lose bit 6.
    unsigned c = static_cast<unsigned char>(bytes[i]) & (n == 1 ? 0x7Fu : 0xFFu >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
    if (c > 0xFFFF) {
      // U+1F600 leaves 0xF600 after the subtraction: the top bits 0x3D give D83D, the low ten
      // 0x200 give DE00.
      result.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(c));
    }
    i += n;
  }
  return result;
}

}  // namespace lexor
