#pragma once
// Module Sort: ascending Shell sort of a range of texts.
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace lexor {

// The gaps of the passes over a range of `count` elements, largest first:
// the member of 1, 4, 13, 40, ... two places below the first that reaches
// `count` (1 below 14 elements), then each a third of the one before.
// Empty for fewer than two elements.
std::vector<std::int32_t> shell_sort_gaps(std::int32_t count);

// Sorts list[first..last] in place; indices are 1-based (list[1] is the
// vector's element 0). Does nothing when the range is empty or does not lie
// inside the list. A long range is passed over as small handles (16 bytes a
// text, when there is memory for them), so each text moves only once.
void shell_sort(std::vector<text>& list, std::int32_t first, std::int32_t last);

}  // namespace lexor
