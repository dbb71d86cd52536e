#pragma once
// Inside the settings file layer: how section and key names match, blind to
// letter case (the Latin letters and the Cyrillic letters of Windows-1251),
// and the blanks the private-profile format trims around names and values.
#include <cstddef>
#include <string>
#include <string_view>

namespace lexor {

// The name with every capital of the code page made small. Pure; any bytes.
std::string fold(std::string_view name);

// True when `name` folds to `folded` (a name already folded), without making
// the folded copy.
bool folds_to(std::string_view name, std::string_view folded);

// A hash of a folded name, for the layer's table of sections.
std::size_t folded_hash(std::string_view folded);

// Without the spaces and tabs at both ends, as the format reads names and values.
std::string_view trim_blanks(std::string_view s);

}  // namespace lexor
