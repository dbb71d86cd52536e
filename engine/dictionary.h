#pragma once
// Loading and checking the dictionary file named by game_state::dictionary_path.
#include "engine/game_state.h"

namespace lexor {

// Reads the file into words/candidate/word_length/word_count; a failure sets
// status_load_error and error_text and leaves word_count as it was.
void load_dictionary(game_state& state);
// Checks length, letters and duplicates, sorting the words; a refusal sets
// status_load_error and error_text.
void check_dictionary(game_state& state);

}  // namespace lexor
