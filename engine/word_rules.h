#pragma once
// The three rules every word of the game is measured by.
#include <cstdint>

#include "text/text.h"

namespace lexor {

// The 26 small Latin and the 33 small Russian letters (ё included).
inline constexpr text_view word_alphabet = u"qwertyuiopasdfghjklzxcvbnmёйцукенгшщзхъфывапролджэячсмитьбю";

bool has_repeated_letters(text_view word);
bool has_illegal_chars(text_view word);
// The number of pairs of positions holding equal characters; it stops at
// 32767, which only words with repeated letters can reach.
std::int16_t common_letters(text_view first_word, text_view second_word);

}  // namespace lexor
