#pragma once
// What an interrupted game needs to go on exactly as it stood after its
// last whole turn, as the journal keeps it. The journal makes a resume_point
// from its rows (journal/journal_history.h, resume_point_of); the program
// object hands it to gamesubs::resume_game, which only reads it and checks
// every part against the dictionary before anything changes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "text/text.h"

namespace lexor {

struct resume_point {
  text player_name;     // as named in lexor.ini
  text player_section;  // its number there
  std::int16_t level = 0;
  first_mover who_starts = first_mover::computer;
  text dictionary_path;
  text secret_word;
  std::vector<std::int16_t> candidate;  // one flag per dictionary word
  std::string random_state;             // the generator's, as random_source::saved_state gave it
  // The move history, rows 1..round_count, and the progress after the turn.
  std::int16_t round_count = 0;
  std::vector<text> player_words;
  std::vector<text> computer_replies;
  std::vector<text> computer_words;
  std::vector<text> player_replies;
  text player_last_word;
  text player_last_reply;
  text computer_last_word;
  bool player_guessed_first = false;

  friend bool operator==(const resume_point&, const resume_point&) = default;
};

// What gamesubs::resume_game made of a resume_point.
enum class resume_result {
  resumed,             // the game is under way again
  dictionary_refused,  // the dictionary no longer loads; error_text says why
  does_not_fit,        // what was kept does not fit this dictionary or this program
};

}  // namespace lexor
