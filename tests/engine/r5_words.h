#pragma once
// The standard five-letter dictionary (data/r5.txt) as the game loads and
// checks it, loaded once for the whole test program. For the engine's tests,
// which are built with LEXOR_DATA_DIR.
#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "engine/game_state.h"
#include "text/text.h"
#include "text/utf8.h"

namespace lexor::testing {

inline const std::vector<text>& r5_words() {
  static const std::vector<text> words = [] {
    game_state state;
    state.dictionary_path = decode_utf8(std::string(LEXOR_DATA_DIR) + "/r5.txt").value_or(text());
    load_dictionary(state);
    check_dictionary(state);
    return state.words;
  }();
  return words;
}

}  // namespace lexor::testing
