#pragma once
// Module Strings: fixed-column rows and trimming.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/text.h"

namespace lexor {

// The line with `t` written over it from the 1-based column on.
text place_at_column(text t, text line, std::int16_t column);

// `t` without the characters of `blanks` at either end; for texts and for
// the bytes of a file alike. Always a part of `t` (an empty one at its end
// when `t` is all blanks), so its place in `t` can be taken from it.
template <typename Char>
constexpr std::basic_string_view<Char> trimmed(std::basic_string_view<Char> t,
                                               std::basic_string_view<Char> blanks) {
  const std::size_t first = t.find_first_not_of(blanks);
  if (first == t.npos) return t.substr(t.size());
  return t.substr(first, t.find_last_not_of(blanks) - first + 1);
}

// The text without the spaces (U+0020) at both ends.
text trim_spaces(text_view t);

}  // namespace lexor
