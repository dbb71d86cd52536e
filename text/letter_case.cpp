#include "text/letter_case.h"

#include <algorithm>

#include "text/case_folding_table.h"

namespace lexor {
namespace {

// Ђ Ѓ Є Ѕ І Ї Ј Љ Њ Ћ Ќ Ў Џ: the capitals of U+0400..U+040F that the code page
// holds (it has neither Ѐ U+0400 nor Ѝ U+040D), plus Ё U+0401.
bool is_code_page_capital_0400(char16_t ch) { return ch >= 0x0401 && ch <= 0x040F && ch != 0x040D; }

}  // namespace

char16_t to_lower(char16_t ch) {
  if (ch >= u'A' && ch <= u'Z') return static_cast<char16_t>(ch + 0x20);
  if (ch >= 0x0410 && ch <= 0x042F) return static_cast<char16_t>(ch + 0x20);
  if (is_code_page_capital_0400(ch)) return static_cast<char16_t>(ch + 0x50);
  if (ch == 0x0490) return 0x0491;  // Ґ
  return ch;
}

char16_t to_upper(char16_t ch) {
  if (ch >= u'a' && ch <= u'z') return static_cast<char16_t>(ch - 0x20);
  if (ch >= 0x0430 && ch <= 0x044F) return static_cast<char16_t>(ch - 0x20);
  if (ch >= 0x0450 && is_code_page_capital_0400(static_cast<char16_t>(ch - 0x50)))
    return static_cast<char16_t>(ch - 0x50);
  if (ch == 0x0491) return 0x0490;  // ґ
  return ch;
}

text to_lower(text_view t) {
  text result(t);
  for (char16_t& ch : result) ch = to_lower(ch);
  return result;
}

text to_upper(text_view t) {
  text result(t);
  for (char16_t& ch : result) ch = to_upper(ch);
  return result;
}

char32_t fold_case(char32_t ch) {
  if (ch < 0x80) return ch >= U'A' && ch <= U'Z' ? ch + 0x20 : ch;
  // The last run that starts at or before the character.
  const auto after = std::upper_bound(case_folding::runs.begin(), case_folding::runs.end(), ch,
                                      [](char32_t c, const case_folding::run& r) { return c < r.first; });
  if (after == case_folding::runs.begin()) return ch;
  const case_folding::run& r = *(after - 1);
  if (ch > r.last || (ch - r.first) % r.stride != 0) return ch;
  return static_cast<char32_t>(static_cast<std::int64_t>(ch) + r.delta);
}

text fold_case(text_view t) {
  text result;
  result.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    char32_t ch = t[i];
    if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] <= 0xDFFF) {
      ch = 0x10000 + ((ch - 0xD800) << 10) + (t[i + 1] - 0xDC00u);
      ++i;
    }
    const char32_t folded = fold_case(ch);
    if (folded > 0xFFFF) {
      result.push_back(static_cast<char16_t>(0xD800 + ((folded - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((folded - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(folded));
    }
  }
  return result;
}

}  // namespace lexor
