#pragma once
// The program's text type: UTF-16 code units, one per character, compared ordinally.
#include <string>
#include <string_view>

namespace lexor {
using text = std::u16string;
using text_view = std::u16string_view;
}  // namespace lexor
