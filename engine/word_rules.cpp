#include "engine/word_rules.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>

#include "text/letter_case.h"

namespace lexor {
namespace {

// Membership without a search through the 59 letters.
constexpr std::array<bool, letter_table_size> make_alphabet_table() {
  std::array<bool, letter_table_size> table{};
  for (char16_t ch : word_alphabet) table[ch] = true;
  return table;
}

constexpr auto alphabet_table = make_alphabet_table();
static_assert(std::all_of(word_alphabet.begin(), word_alphabet.end(),
                          [](char16_t ch) { return ch < letter_table_size; }));

bool in_alphabet(char16_t ch) { return ch < letter_table_size && alphabet_table[ch]; }

// Beyond this length the pairwise comparison gives way to a table of seen
// characters, so that a long word of distinct characters costs no more than
// its length.
constexpr std::size_t short_word = 64;

}  // namespace

bool has_repeated_letters(text_view word) {
  const std::size_t n = word.size();
  if (n <= short_word) {
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = i + 1; j < n; ++j) {
        if (word[j] == word[i]) return true;
      }
    }
    return false;
  }
  auto seen = std::make_unique<std::bitset<0x10000>>();
  for (char16_t ch : word) {
    if (seen->test(ch)) return true;
    seen->set(ch);
  }
  return false;
}

bool has_illegal_chars(text_view word) {
  return std::any_of(word.begin(), word.end(), [](char16_t ch) { return !in_alphabet(to_lower(ch)); });
}

common_letter_counter::common_letter_counter(text_view fixed_word) {
  for (char16_t ch : fixed_word) {
    if (ch < letter_table_size)
      ++occurrences_[ch];
    else
      others_.push_back(ch);
  }
  std::sort(others_.begin(), others_.end());
}

std::int64_t common_letter_counter::occurrences_of_other(char16_t ch) const {
  const auto [first, last] = std::equal_range(others_.begin(), others_.end(), ch);
  return last - first;
}

std::int16_t common_letters(text_view first_word, text_view second_word) {
  return common_letter_counter(second_word)(first_word);
}

}  // namespace lexor
