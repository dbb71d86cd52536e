#pragma once
// The largest word list the game accepts: 32767 distinct five-letter words of
// distinct Russian letters, drawn with a fixed seed and sorted.
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "text/text.h"

namespace lexor::bench {

inline std::vector<text> largest_word_list(std::uint32_t seed) {
  const text letters = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  std::mt19937 random(seed);
  std::set<text> chosen;
  while (chosen.size() < 32767) {
    text available = letters, word;
    for (int k = 0; k < 5; ++k) {
      const std::size_t at = random() % available.size();
      word.push_back(available[at]);
      available.erase(at, 1);
    }
    chosen.insert(word);
  }
  return {chosen.begin(), chosen.end()};
}

}  // namespace lexor::bench
