#pragma once
// Numbers as texts: decimal output and the 16-bit conversions of the program.
#include <cstdint>
#include <optional>

#include "text/text.h"

namespace lexor {

// Decimal digits, with a minus sign when negative.
text decimal_text(std::int32_t value);

// A number as the program writes it into the settings file and as section
// numbers stand: one to five decimal digits and nothing else (no blank, no
// sign; leading zeros count). Its value, or nothing. This is the one reading
// of such digits; the readers of stored numbers build on it.
std::optional<std::int32_t> plain_digits(text_view t);

// The conversion of a typed number by the Russian locale: blanks (space,
// tab) around it, a leading + or -, digits, and a fractional part after the
// decimal comma rounded half to even; "5," and ",5" count, a sign or comma
// alone does not. A point is no decimal separator there, so "2.5" does not
// convert. Nothing when it is not such a number or lies outside -32768..32767.
std::optional<std::int16_t> parse_int16(text_view t);

// A stored number: as parse_int16, except that a decimal point serves as well
// as the comma, a number outside the 16-bit range reads as -32768 or 32767,
// and anything that is no number reads as 0.
std::int16_t stored_int16(text_view t);

}  // namespace lexor
