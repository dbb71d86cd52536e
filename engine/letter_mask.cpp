/*
 * Holds a word as a 64-bit set of its letters, so that the number of letters two words share is
 * the population count of the two masks ANDed. The mask makers at the end turn words into such
 * sets and give nothing for a word that a set cannot represent. The three counting loops are
 * templates over the way bits are counted. Each public counting function picks, at run time, the
 * build that uses the processor's popcnt instruction or the plain one, and both give the same
 * results.
 */
#include "engine/letter_mask.h"

#include <algorithm>
#include <array>

#include "engine/word_rules.h"

namespace lexor {
namespace {

// Cannot be mistaken for a real bit number, since the assertion below keeps those under 64.
inline constexpr std::uint8_t no_bit = 0xFF;

// The bit of each letter, by its place in the alphabet.
constexpr std::array<std::uint8_t, letter_table_size> make_bit_table() {
  std::array<std::uint8_t, letter_table_size> table{};
  for (auto& bit : table) bit = no_bit;
  std::uint8_t next = 0;
  for (char16_t ch : word_alphabet) table[ch] = next++;
  return table;
}

constexpr auto bit_of = make_bit_table();
static_assert(word_alphabet.size() <= 64, "every letter of the alphabet needs its own bit");

template <typename Count>
void counts_into(letter_mask with, std::span<const letter_mask> masks, std::span<std::uint8_t> out,
                 Count count) {
  const std::size_t n = std::min(masks.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(count(with & masks[i]));
}

// Writes to out the indices of the flagged words whose shared count differs from reply, in rising
// order, and returns how many. With flags 1, 0, 1, shared counts 2, 5, 3 and reply 3, out begins
// with index 0, the result is 1 and standing is 2: standing also counts the contradicting words.
// Entries of out past the result hold leftovers.
template <typename Count>
std::size_t contradicting_of(letter_mask asked, std::int16_t reply, std::span<const letter_mask> masks,
                             std::span<const std::int16_t> flags, std::span<std::int32_t> out,
                             std::int32_t& standing, Count count) {
  const std::size_t n = std::min({masks.size(), flags.size(), out.size()});
  // A negative reply becomes a huge unsigned number that no count equals, so every candidate then
  // contradicts it.
  const auto wanted = static_cast<unsigned>(reply);
  std::size_t kept = 0;
  std::int32_t stand = 0;
  // Without a branch on the words, whose answers come in no order a
  // processor could foresee: every index is written, and kept by moving on.
  for (std::size_t i = 0; i < n; ++i) {
    const bool candidate = flags[i] == 1;
    stand += candidate;
    // Stays within out because kept never exceeds i.
    out[kept] = static_cast<std::int32_t>(i);
    kept += static_cast<std::size_t>(candidate & (count(asked & masks[i]) != wanted));
  }
  standing = stand;
  return kept;
}

// Groups the words by how many letters they share with question and sums the squared group sizes.
// Shared counts 0, 1, 1, 2, 1 make groups of 1, 3 and 1, hence 1 + 9 + 1 = 11. The more evenly a
// question splits the words, the smaller the sum.
template <typename Count>
std::int64_t squares_of(letter_mask question, std::span<const letter_mask> words, Count count) {
  // Four tables in turn, so that one word's count need not wait for the
  // last word's store to the same entry.
  std::array<std::array<std::int64_t, 65>, 4> classes{};
  std::size_t i = 0;
  for (; i + 4 <= words.size(); i += 4) {
    ++classes[0][count(question & words[i])];
    ++classes[1][count(question & words[i + 1])];
    ++classes[2][count(question & words[i + 2])];
    ++classes[3][count(question & words[i + 3])];
  }
  for (; i < words.size(); ++i) ++classes[0][count(question & words[i])];
  std::int64_t sum = 0;
  for (std::size_t k = 0; k < 65; ++k) {
    const std::int64_t n = classes[0][k] + classes[1][k] + classes[2][k] + classes[3][k];
    sum += n * n;
  }
  return sum;
}

struct plain_count {
  unsigned operator()(letter_mask m) const { return static_cast<unsigned>(std::popcount(m)); }
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The processor's own population count where it has one (nearly every
// x86-64 since 2008); the plain build has to do without it.
#define LEXOR_POPCNT_TARGET 1
struct popcnt_count {
  __attribute__((target("popcnt"))) unsigned operator()(letter_mask m) const {
    return static_cast<unsigned>(__builtin_popcountll(m));
  }
};
// flatten pulls the template's loop and the counter into this function, so that the whole loop is
// built for popcnt instead of making a call for each word.
__attribute__((target("popcnt"), flatten)) void counts_popcnt(letter_mask with,
                                                              std::span<const letter_mask> masks,
                                                              std::span<std::uint8_t> out) {
  counts_into(with, masks, out, popcnt_count{});
}
__attribute__((target("popcnt"), flatten)) std::int64_t squares_popcnt(letter_mask question,
                                                                       std::span<const letter_mask> words) {
  return squares_of(question, words, popcnt_count{});
}
__attribute__((target("popcnt"), flatten)) std::size_t contradicting_popcnt(
    letter_mask asked, std::int16_t reply, std::span<const letter_mask> masks,
    std::span<const std::int16_t> flags, std::span<std::int32_t> out, std::int32_t& standing) {
  return contradicting_of(asked, reply, masks, flags, out, standing, popcnt_count{});
}
// Must be asked before any of the popcnt builds is called: a processor without the instruction
// would fault on it. The answer is worked out once and kept.
bool has_popcnt() {
  static const bool has = __builtin_cpu_supports("popcnt");
  return has;
}
#endif

}  // namespace

void shared_letter_counts(letter_mask with, std::span<const letter_mask> masks, std::span<std::uint8_t> out) {
#ifdef LEXOR_POPCNT_TARGET
  if (has_popcnt()) return counts_popcnt(with, masks, out);
#endif
  counts_into(with, masks, out, plain_count{});
}

std::size_t contradicting_candidates(letter_mask asked, std::int16_t reply,
                                     std::span<const letter_mask> masks, std::span<const std::int16_t> flags,
                                     std::span<std::int32_t> out, std::int32_t& standing) {
#ifdef LEXOR_POPCNT_TARGET
  if (has_popcnt()) return contradicting_popcnt(asked, reply, masks, flags, out, standing);
#endif
  return contradicting_of(asked, reply, masks, flags, out, standing, plain_count{});
}

std::int64_t sum_of_squared_classes(letter_mask question, std::span<const letter_mask> words) {
#ifdef LEXOR_POPCNT_TARGET
  if (has_popcnt()) return squares_popcnt(question, words);
#endif
  return squares_of(question, words, plain_count{});
}

// An empty word gives the mask 0, which is a value and not the same as no mask.
std::optional<letter_mask> letter_mask_of(text_view word) {
  letter_mask mask = 0;
  for (char16_t ch : word) {
    // The range test has to come first, as it guards the table lookup.
    if (ch >= letter_table_size || bit_of[ch] == no_bit) return std::nullopt;
    const letter_mask bit = letter_mask{1} << bit_of[ch];
    // A set holds a letter only once, so a repeated letter would vanish from the counts; such a
    // word gets no mask.
    if ((mask & bit) != 0) return std::nullopt;
    mask |= bit;
  }
  return mask;
}

// All or nothing: one word without a mask voids the whole list, so mask i always belongs to word
// i.
std::optional<std::vector<letter_mask>> letter_masks_of(const std::vector<text>& words) {
  std::vector<letter_mask> masks;
  masks.reserve(words.size());
  for (const text& word : words) {
    const auto mask = letter_mask_of(word);
    if (!mask) return std::nullopt;
    masks.push_back(*mask);
  }
  return masks;
}

}  // namespace lexor
