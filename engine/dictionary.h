#pragma once
// Loading and checking the dictionary file named by game_state::dictionary_path.
#include "engine/game_state.h"

namespace lexor {

// Both run inside the Start, before the game begins; they read only the
// state and the file (blocking reads), touch no window and throw nothing.
//
// Precondition: dictionary_path names the file (absolute, or relative to the
// current folder). Reads the file into words/candidate/word_length/word_count. Windows-1251 with
// CR LF or CR line ends; a lone LF ends a line too. A file that Windows-1251
// reading refuses, at the load or at the checks, and that is well-formed UTF-8
// (a byte-order mark is dropped) and not plain ASCII is read as UTF-8. A
// failure sets status_load_error and error_text and leaves every dictionary
// field as it was.
void load_dictionary(game_state& state);
// Precondition: load_dictionary has accepted the file. Checks length,
// letters and duplicates, sorting the words; a refusal, also
// of a dictionary without words, sets status_load_error and error_text. A
// refusal names a word of more than 60 characters by its first 60 and "…".
void check_dictionary(game_state& state);

}  // namespace lexor
