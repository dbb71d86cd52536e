#pragma once
// What the journal keeps of one game and of each of its turns, as the
// windows that read it (statistics, analysis, resuming) see it. Times are
// seconds since 1970-01-01 UTC; texts are the program's own UTF-16 texts.
#include <cstdint>
#include <optional>
#include <vector>

#include "text/text.h"

namespace lexor {

// How a game stands in the journal: still open (under way, or interrupted
// by a closed window, a crash or a power cut), dropped without being
// counted, or ended with one of the five outcomes.
enum class journal_state : std::int8_t { open, dropped, ended };

// The five outcomes as the journal stores them (the numbers are the file's).
enum class journal_outcome : std::int8_t {
  none = 0,  // open or dropped
  player_gave_up = 1,
  player_guessed = 2,
  word_not_found = 3,
  computer_guessed = 4,
  draw = 5,
};

// One whole turn: what the player typed and what the computer did with it.
struct journal_turn {
  std::int16_t round = 0;                       // 1-based round of the player's word
  text player_reply;                            // the reply field as typed ("" where none was asked)
  text player_word;                             // the word the player named
  text computer_word;                           // the word the computer named after it ("" when none)
  std::optional<std::int16_t> computer_answer;  // its count for player_word
  std::int32_t candidates_kept = 0;             // the computer's candidates after its strike
};

struct journal_game {
  std::int64_t id = 0;
  std::int64_t started_at = 0;
  std::optional<std::int64_t> ended_at;
  text player_name;     // as named in lexor.ini
  text player_section;  // its section number there ("" when unstored)
  std::int16_t level = 0;
  text dictionary_path;
  std::int16_t word_length = 0;
  std::int16_t word_count = 0;
  text dictionary_digest;  // of the file's bytes, hexadecimal
  bool player_starts = false;
  text computer_word;  // the computer's hidden word
  journal_state state = journal_state::open;
  journal_outcome outcome = journal_outcome::none;
  std::int16_t player_questions = 0;         // words the player named
  std::int16_t computer_questions = 0;       // words the computer named
  std::optional<text> player_word;           // his own word, when he typed it into the reply check
  std::optional<std::int16_t> rating_after;  // his rating in lexor.ini once this game was counted
  // Marks of how the game was played.
  bool hint_used = false;    // the count of words that still fit was shown
  bool reply_guard = false;  // his replies were checked against his own word
  // The word the computer named before the first turn, in a game it
  // started ("" when the player started): its other words are the turns'.
  text computer_first_word;
};

}  // namespace lexor
