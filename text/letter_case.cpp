#include "text/letter_case.h"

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

}  // namespace lexor
