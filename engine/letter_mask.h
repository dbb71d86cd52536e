#pragma once
// The set of letters of a word as a bit mask: one bit for each of the 59
// letters of word_alphabet (е and ё are two letters, two bits). For words of
// different letters of the alphabet, the only words the game admits, the
// common-letter count of two words is the number of bits their masks share.
//
// Contracts common to all: pure functions of what they are given, safe from
// any thread; they keep nothing, and the spans are borrowed for the call.
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "text/text.h"

namespace lexor {

using letter_mask = std::uint64_t;

// The mask of a word, or none when a character of it is outside the
// alphabet (capitals included) or occurs twice: such a word has no set of
// letters that stands for it in a count.
std::optional<letter_mask> letter_mask_of(text_view word);

// common_letters of the two words the masks stand for.
inline std::int16_t shared_letters(letter_mask a, letter_mask b) {
  return static_cast<std::int16_t>(std::popcount(a & b));
}

// out[i] = shared_letters(with, masks[i]) for every i. Precondition: out
// holds at least as many elements as masks; the rest of out is untouched.
void shared_letter_counts(letter_mask with, std::span<const letter_mask> masks, std::span<std::uint8_t> out);

// The computer's strike in one pass: of the words whose flag is 1 (the
// candidates), those whose shared letters with `asked` differ from `reply`,
// their indices written to `out` in order. Returns their number; `standing`
// becomes the number of candidates (the contradicting ones among them).
// Preconditions: flags holds one flag per mask, out has room for every word.
// Only out and standing are written; the flags stay as they are, for the
// caller's strike to change.
std::size_t contradicting_candidates(letter_mask asked, std::int16_t reply,
                                     std::span<const letter_mask> masks, std::span<const std::int16_t> flags,
                                     std::span<std::int32_t> out, std::int32_t& standing);

// How a question splits a set of words by the answer it would get: the sum,
// over the answers, of the square of the number of words giving it. Divided
// by the number of words it is the number of words an answer leaves on
// average.
std::int64_t sum_of_squared_classes(letter_mask question, std::span<const letter_mask> words);

// The masks of a word list, in its order; none when a word has no mask (a
// list that has passed the dictionary check always has them).
std::optional<std::vector<letter_mask>> letter_masks_of(const std::vector<text>& words);

}  // namespace lexor
