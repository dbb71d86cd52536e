#pragma once
// Letter case of the Latin letters and of the Cyrillic letters of the code page.
#include "text/text.h"

namespace lexor {

char16_t to_lower(char16_t ch);
char16_t to_upper(char16_t ch);
text to_lower(text_view t);
text to_upper(text_view t);

}  // namespace lexor
