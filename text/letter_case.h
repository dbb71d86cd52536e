#pragma once
// Letter case of the Latin letters and of the Cyrillic letters of the code
// page, and case folding for the letters of every script.
#include "text/text.h"

namespace lexor {

char16_t to_lower(char16_t ch);
char16_t to_upper(char16_t ch);
text to_lower(text_view t);
text to_upper(text_view t);

// Unicode simple case folding (text/case_folding_table.h): two texts that
// differ only in the case of their letters, in any script, fold to the same
// text. A surrogate pair folds as the character it stands for; a lone half
// stays as it is.
char32_t fold_case(char32_t ch);
text fold_case(text_view t);

}  // namespace lexor
