#pragma once
// Numbers as texts: decimal output and the 16-bit conversions of the program.
#include <cstdint>
#include <optional>

#include "text/text.h"

namespace lexor {

// Rounds to the nearest integer, a half to the even neighbour.
double round_half_even(double value);

// Decimal digits, with a minus sign when negative.
text decimal_text(std::int32_t value);

// The conversion of a typed number by the Russian locale: blanks around it,
// a leading sign, a fractional part after a decimal comma rounded half to
// even. Nothing when it is not such a number or lies outside -32768..32767.
std::optional<std::int16_t> parse_int16(text_view t);

// A stored number: nothing (read as 0 by callers) where parse_int16 fails.
std::int16_t stored_int16(text_view t);

}  // namespace lexor
