#pragma once
// The three rules every word of the game is measured by.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace lexor {

// The 26 small Latin and the 33 small Russian letters (ё included).
inline constexpr text_view word_alphabet = u"qwertyuiopasdfghjklzxcvbnmёйцукенгшщзхъфывапролджэячсмитьбю";
// Every letter of the alphabet lies below U+0460, so a table of that size,
// indexed by character, answers for all of them.
inline constexpr std::size_t letter_table_size = 0x460;

// The word rules are pure and take any text, of any length.
// True when two characters of the word are the same, compared exactly (no
// case folding: "Аа" has none). Up to 64 characters the pairs are compared,
// beyond that a table of the characters seen; the answer is the same.
bool has_repeated_letters(text_view word);
// True when a character, lower-cased, is not in word_alphabet.
bool has_illegal_chars(text_view word);

// The common-letter count of many words with one fixed word, at one table
// lookup per character of the word: a computer move compares the whole
// dictionary with the word it asked.
class common_letter_counter {
 public:
  // The fixed word is read once here; the counter keeps no reference to it.
  explicit common_letter_counter(text_view fixed_word);

  // common_letters(word, fixed_word): every pair of equal characters counts,
  // so each character of the word adds the times the fixed word holds it.
  std::int16_t operator()(text_view word) const {
    std::int64_t count = 0;
    for (char16_t ch : word) count += ch < letter_table_size ? occurrences_[ch] : occurrences_of_other(ch);
    // Only words with repeated letters can pass the 16-bit range.
    return static_cast<std::int16_t>(count < 32767 ? count : 32767);
  }

 private:
  std::int64_t occurrences_of_other(char16_t ch) const;

  // Characters beyond the table are looked up among the fixed word's own, sorted.
  std::array<std::int32_t, letter_table_size> occurrences_{};
  std::vector<char16_t> others_;
};

// The number of pairs of positions holding equal characters; it stops at
// 32767, which only words with repeated letters can reach.
std::int16_t common_letters(text_view first_word, text_view second_word);

}  // namespace lexor
