#include "text/shell_sort.h"

#include <new>
#include <utility>

namespace lexor {
namespace {

// Ordinal order; most words already differ in their first character, so that
// one is looked at before the general comparison.
inline bool sorts_after(const text& a, const text& b) {
  if (!a.empty() && !b.empty() && a[0] != b[0]) return a[0] > b[0];
  return a.compare(b) > 0;
}

// The passes of the sort over base[0..n-1], with `after(x, y)` true when x
// sorts strictly after y.
template <typename T, typename After>
void shell_passes(T* base, std::int64_t n, After after) {
  for (std::int32_t gap : shell_sort_gaps(static_cast<std::int32_t>(n))) {
    for (std::int64_t i = gap; i < n; ++i) {
      T t = std::move(base[i]);
      std::int64_t j = i - gap;
      while (j >= 0 && after(base[j], t)) {
        base[j + gap] = std::move(base[j]);
        j -= gap;
      }
      base[j + gap] = std::move(t);
    }
  }
}

// A stand-in for a text during the passes: its place in the range and its
// first four characters. Equal keys fall back to the texts themselves; a key
// never orders two texts otherwise than they order (a missing character
// counts as 0, below every character, as a prefix sorts first).
struct handle {
  std::uint64_t key;
  std::uint32_t index;
};

std::uint64_t key_of(const text& t) {
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < 4; ++k) key = key << 16 | (k < t.size() ? t[k] : 0u);
  return key;
}

// Below this size the texts are moved themselves.
constexpr std::int64_t handle_threshold = 64;

}  // namespace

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

  // Moving a text costs a copy of its characters; a large range runs the
  // same passes on small handles and then puts each text in its place once.
  std::vector<handle> handles;
  if (n >= handle_threshold) {
    try {
      handles.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
      handles.clear();  // no room: move the texts themselves
    }
  }
  if (handles.empty()) {
    shell_passes(base, n, sorts_after);
    return;
  }
  handle* const h = handles.data();
  for (std::int64_t k = 0; k < n; ++k) {
    h[k] = {key_of(base[k]), static_cast<std::uint32_t>(k)};
  }
  shell_passes(h, n, [base](const handle& x, const handle& y) {
    if (x.key != y.key) return x.key > y.key;
    return sorts_after(base[x.index], base[y.index]);
  });
  // Position k takes the text that stood at h[k].index; follow each
  // cycle of that permutation with one text held aside.
  for (std::int64_t k = 0; k < n; ++k) {
    if (h[k].index == k) continue;
    text held = std::move(base[k]);
    std::int64_t j = k;
    while (h[j].index != k) {
      const std::int64_t from = h[j].index;
      base[j] = std::move(base[from]);
      h[j].index = static_cast<std::uint32_t>(j);
      j = from;
    }
    base[j] = std::move(held);
    h[j].index = static_cast<std::uint32_t>(j);
  }
}

}  // namespace lexor
