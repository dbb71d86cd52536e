#pragma once
// Windows-1251, the single-byte code page of dictionary and settings files.
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace lexor {

// The character a byte stands for. Byte 0x98, which the code page leaves
// undefined, decodes to U+0098 so that every byte survives a round trip.
char16_t decode_cp1251(unsigned char byte);
text decode_cp1251(std::string_view bytes);

// The byte for a character, or nothing when the code page cannot hold it.
std::optional<unsigned char> encode_cp1251(char16_t ch);
// The bytes for a text, or nothing when some character has no byte.
std::optional<std::string> encode_cp1251(text_view t);

}  // namespace lexor
