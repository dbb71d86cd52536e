#pragma once
// Module Strings: fixed-column rows.
#include <cstdint>

#include "text/text.h"

namespace lexor {

// The line with `t` written over it from the 1-based column on.
text place_at_column(text t, text line, std::int16_t column);

// The text without the spaces (U+0020) at both ends.
text trim_spaces(text_view t);

}  // namespace lexor
