#pragma once
// Module Sort: ascending Shell sort of a range of texts.
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace lexor {

// Sorts list[first..last] in place; indices are 1-based (list[1] is the
// vector's element 0). Gap sequence 1, 4, 13, 40, ...
void shell_sort(std::vector<text>& list, std::int32_t first, std::int32_t last);

}  // namespace lexor
