#include "text/number_text.h"

#include <algorithm>

#include "text/rounding.h"
#include "text/strings.h"

namespace lexor {
namespace {

bool is_digit(char16_t ch) { return ch >= u'0' && ch <= u'9'; }

// Larger than any 16-bit value, so that a long run of digits cannot overflow.
constexpr std::int32_t saturated = 1'000'000;

// A number written as blanks, sign, digits, decimal comma (or, where
// allowed, point), digits, blanks, rounded half to even; its value saturates
// beyond +-saturated.
std::optional<std::int32_t> parse_rounded(text_view t, bool point_too) {
  t = trimmed(t, text_view(u" \t"));
  std::size_t i = 0;
  const std::size_t end = t.size();
  bool negative = false;
  if (i < end && (t[i] == u'+' || t[i] == u'-')) {
    negative = t[i] == u'-';
    ++i;
  }
  std::int32_t whole = 0;
  bool any_digit = false;
  for (; i < end && is_digit(t[i]); ++i) {
    any_digit = true;
    whole = std::min(saturated, whole * 10 + (t[i] - u'0'));
  }
  if (i < end && (t[i] == u',' || (point_too && t[i] == u'.'))) {
    ++i;
    // The fraction is compared with one half digit by digit, so no binary
    // rounding error can move a tie.
    int first = -1;
    bool rest_nonzero = false;
    for (; i < end && is_digit(t[i]); ++i) {
      any_digit = true;
      if (first < 0)
        first = t[i] - u'0';
      else if (t[i] != u'0')
        rest_nonzero = true;
    }
    const fraction_part fraction = first < 5                   ? fraction_part::below_half
                                   : first > 5 || rest_nonzero ? fraction_part::above_half
                                                               : fraction_part::half;
    whole = static_cast<std::int32_t>(std::min<std::int64_t>(saturated, round_half_even(whole, fraction)));
  }
  if (!any_digit || i != end) return std::nullopt;
  return negative ? -whole : whole;
}

}  // namespace

text decimal_text(std::int32_t value) {
  std::int64_t v = value;
  const bool negative = v < 0;
  if (negative) v = -v;
  text digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v != 0);
  if (negative) digits.insert(digits.begin(), u'-');
  return digits;
}

std::optional<std::int32_t> plain_digits(text_view t) {
  if (t.empty() || t.size() > 5) return std::nullopt;
  std::int32_t number = 0;
  for (char16_t ch : t) {
    if (!is_digit(ch)) return std::nullopt;
    number = number * 10 + (ch - u'0');
  }
  return number;
}

std::optional<std::int16_t> parse_int16(text_view t) {
  const auto value = parse_rounded(t, false);
  if (!value || *value < -32768 || *value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

std::int16_t stored_int16(text_view t) {
  const auto value = parse_rounded(t, true);
  if (!value) return 0;
  if (*value < -32768) return -32768;
  if (*value > 32767) return 32767;
  return static_cast<std::int16_t>(*value);
}

}  // namespace lexor
