#include "text/shell_sort.h"

#include <utility>

namespace lexor {

std::vector<std::int32_t> shell_sort_gaps(std::int32_t count) {
  std::int64_t gap = 1;
  if (count >= 14) {
    while (gap < count) gap = 3 * gap + 1;
    gap /= 3;
    gap /= 3;
  }
  std::vector<std::int32_t> gaps;
  if (count < 2) return gaps;
  for (; gap > 0; gap /= 3) gaps.push_back(static_cast<std::int32_t>(gap));
  return gaps;
}

void shell_sort(std::vector<text>& list, std::int32_t first, std::int32_t last) {
  if (last <= first || first < 1 || static_cast<std::size_t>(last) > list.size()) return;
  text* const base = list.data() + (first - 1);  // base[0] is list[first]
  const std::int64_t n = std::int64_t{last} - first + 1;
  for (std::int32_t gap : shell_sort_gaps(static_cast<std::int32_t>(n))) {
    for (std::int64_t i = gap; i < n; ++i) {
      text t = std::move(base[i]);
      std::int64_t j = i - gap;
      while (j >= 0 && base[j] > t) {
        base[j + gap] = std::move(base[j]);
        j -= gap;
      }
      base[j + gap] = std::move(t);
    }
  }
}

}  // namespace lexor
