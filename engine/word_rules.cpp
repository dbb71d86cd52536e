#include "engine/word_rules.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include "text/letter_case.h"

namespace lexor {
namespace {

// Every letter of the alphabet lies below U+0460, so a small table answers
// membership without a search through the 59 letters.
constexpr std::size_t alphabet_table_size = 0x460;

constexpr std::array<bool, alphabet_table_size> make_alphabet_table() {
  std::array<bool, alphabet_table_size> table{};
  for (char16_t ch : word_alphabet) table[ch] = true;
  return table;
}

constexpr auto alphabet_table = make_alphabet_table();

bool in_alphabet(char16_t ch) { return ch < alphabet_table_size && alphabet_table[ch]; }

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

std::int16_t common_letters(text_view first_word, text_view second_word) {
  std::int64_t count = 0;
  if (first_word.size() <= short_word && second_word.size() <= short_word) {
    for (char16_t a : first_word) {
      for (char16_t b : second_word) count += a == b;
    }
  } else {
    // Every pair of equal characters counts: the product of their numbers.
    std::vector<std::int32_t> in_second(0x10000, 0);
    for (char16_t b : second_word) ++in_second[b];
    for (char16_t a : first_word) count += in_second[a];
  }
  // Only words with repeated letters can pass the 16-bit range.
  return static_cast<std::int16_t>(std::min<std::int64_t>(count, 32767));
}

}  // namespace lexor
