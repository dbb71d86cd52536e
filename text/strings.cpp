/*
 * Lays a text over a line at a fixed column and strips outer spaces.
 */
#include "text/strings.h"

namespace lexor {

text place_at_column(text t, text line, std::int16_t column) {
  if (t.empty()) return line;
  if (column < 1) return t + line;
  const auto start = static_cast<std::size_t>(column - 1);
  // With "xy" for column 5, a line "ab" is first padded to five units, and the result is "ab  xy".
  if (line.size() < start + 1) line.resize(start + 1, u' ');
  text result = line.substr(0, start);
  result += t;
  const std::size_t rest = start + t.size();
  if (rest < line.size()) result.append(line, rest, text::npos);
  return result;
}

text trim_spaces(text_view t) { return text(trimmed(t, text_view(u" "))); }

}  // namespace lexor
