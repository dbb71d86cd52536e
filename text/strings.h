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
  // A plain loop over the few blanks: the settings reader trims every line
  // of a large file, and a library search per character costs a call each.
  const auto blank = [blanks](Char c) {
    for (const Char b : blanks)
      if (b == c) return true;
    return false;
  };
  while (!t.empty() && blank(t.front())) t.remove_prefix(1);
  while (!t.empty() && blank(t.back())) t.remove_suffix(1);
  return t;
}

// The text without the spaces (U+0020) at both ends.
text trim_spaces(text_view t);

}  // namespace lexor
