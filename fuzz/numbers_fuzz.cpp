// Numbers as the player types them and as the settings file stores them:
// a number written out in any of the accepted forms converts to its value
// rounded half to even, and any text converts the same way through both
// conversions wherever they agree on what a number is.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/number_text.h"
#include "text/rounding.h"

namespace {

using lexor::text;

text ascii(const std::string& s) { return text(s.begin(), s.end()); }

std::string blanks(FuzzedDataProvider& input) {
  std::string out;
  for (auto n = input.ConsumeIntegralInRange<int>(0, 3); n > 0; --n) out += input.ConsumeBool() ? ' ' : '\t';
  return out;
}

// A number built from its parts, with the value it must convert to.
void check_written_number(FuzzedDataProvider& input) {
  const bool negative = input.ConsumeBool();
  const auto whole = input.ConsumeIntegralInRange<std::int64_t>(0, 99999);
  const auto zeros = input.ConsumeIntegralInRange<std::size_t>(0, 3);
  std::string fraction;
  const bool has_comma = input.ConsumeBool();
  if (has_comma)
    for (auto n = input.ConsumeIntegralInRange<int>(0, 12); n > 0; --n)
      fraction += static_cast<char>('0' + input.ConsumeIntegralInRange<int>(0, 9));
  const bool whole_written = !has_comma || input.ConsumeBool() || fraction.empty();
  const bool plus = !negative && input.ConsumeBool();

  std::string digits = whole_written ? std::string(zeros, '0') + std::to_string(whole) : std::string();
  const std::string lead = blanks(input), trail = blanks(input);
  std::string written = lead + (negative ? "-" : plus ? "+" : "") + digits;
  if (has_comma) written += "," + fraction;
  written += trail;

  // Half to even, decided on the decimal digits.
  const std::int64_t base = whole_written ? whole : 0;
  std::int64_t magnitude = base;
  if (!fraction.empty()) {
    const int first = fraction[0] - '0';
    const bool rest = fraction.find_first_not_of('0', 1) != std::string::npos;
    if (first > 5 || (first == 5 && (rest || base % 2 == 1))) ++magnitude;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  const bool fits = value >= -32768 && value <= 32767;

  const auto typed = lexor::parse_int16(ascii(written));
  FUZZ_CHECK(typed.has_value() == fits);
  if (fits) FUZZ_CHECK(*typed == value);
  FUZZ_CHECK(lexor::stored_int16(ascii(written)) == std::clamp<std::int64_t>(value, -32768, 32767));

  // A decimal point is no separator in a typed number, but is one in a stored number.
  if (has_comma) {
    std::string with_point = written;
    with_point[with_point.find(',')] = '.';
    FUZZ_CHECK(!lexor::parse_int16(ascii(with_point)));
    FUZZ_CHECK(lexor::stored_int16(ascii(with_point)) == lexor::stored_int16(ascii(written)));
  }

  // Short fractions agree with rounding the nearest double.
  if (fraction.size() <= 6) {
    const std::string as_double = (negative ? "-" : "") + std::to_string(base) + "." + fraction + "0";
    FUZZ_CHECK(lexor::round_half_even(std::strtod(as_double.c_str(), nullptr)) == value);
  }
}

// Any text: what both conversions take for a number, they read the same.
void check_any_text(const text& t) {
  const auto typed = lexor::parse_int16(t);
  const std::int16_t stored = lexor::stored_int16(t);
  if (typed) FUZZ_CHECK(stored == *typed);
  if (!typed && t.find(u'.') == text::npos) FUZZ_CHECK(stored == 0 || stored == -32768 || stored == 32767);
  if (typed) FUZZ_CHECK(lexor::parse_int16(lexor::decimal_text(*typed)) == typed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto value = input.ConsumeIntegral<std::int32_t>();
  FUZZ_CHECK(lexor::stored_int16(lexor::decimal_text(value)) == std::clamp(value, -32768, 32767));
  check_written_number(input);
  // Texts mostly of the characters a number is made of.
  text t;
  while (input.remaining_bytes() > 0 && t.size() < 40) {
    const auto b = input.ConsumeIntegral<unsigned char>();
    t += b < 0xF0 ? static_cast<char16_t>(u" \t+-,.0123456789"[b % 16]) : lexor::fuzz::any_char(input);
  }
  check_any_text(t);
  return 0;
}
