#pragma once
// UTF-8 <-> UTF-16 for texts of the Basic Multilingual Plane.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace lexor {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view bytes);
// True when every byte is below 0x80.
bool is_ascii(std::string_view bytes);

// What becomes of a character beyond U+FFFF, which a text cannot hold.
enum class beyond_basic_plane { refused, replaced };

// Decodes well-formed UTF-8; nothing when the bytes are not. A character
// beyond U+FFFF refuses the whole text, or becomes U+FFFD.
std::optional<text> decode_utf8(std::string_view bytes,
                                beyond_basic_plane beyond = beyond_basic_plane::refused);
// decode_utf8 onto the end of `out`; false, with `out` as it was, when the
// bytes are not well-formed (or hold a character refused).
bool append_utf8(std::string_view bytes, text& out, beyond_basic_plane beyond = beyond_basic_plane::refused);
// The number of characters of well-formed UTF-8: the bytes that begin one.
std::size_t utf8_length(std::string_view bytes);
// A surrogate pair becomes its 4-byte form; a lone surrogate becomes U+FFFD,
// so the result is always well-formed.
std::string encode_utf8(text_view t);

// Decodes well-formed UTF-8 with every character in it, one beyond U+FFFF as
// its surrogate pair (the pair that encode_utf8 turns back into it); nothing
// when the bytes are not well-formed.
std::optional<text> decode_utf8_with_pairs(std::string_view bytes);

}  // namespace lexor
