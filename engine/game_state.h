#pragma once
// The one record of the game: setup, status, statistics, dictionary, progress
// and move history. Lists are held 0-based; the game's 1-based index i is the
// element i - 1.
#include <cstdint>
#include <optional>
#include <vector>

#include "text/text.h"

namespace lexor {

// Whether a game is under way, or the dictionary was refused; each status
// keeps its fixed code.
enum class game_status : std::int16_t {
  status_idle = 0,        // no game under way
  status_playing = 1,     // a game is under way
  status_load_error = 4,  // the dictionary was refused; error_text says why
};
using enum game_status;

// How the game that has just ended ended. Nothing depends on the order of
// the enumerators: every table of outcomes is keyed by the kind itself.
enum class game_outcome : std::uint8_t {
  outcome_none,              // no game has ended yet
  outcome_player_gave_up,    // the player typed "*" into the reply field
  outcome_player_guessed,    // the player named the computer's word first
  outcome_word_not_found,    // the computer had no candidate left to name
  outcome_computer_guessed,  // the computer named the player's word first
  outcome_draw,              // both named the other's word in the same round
};
using enum game_outcome;

// Who names the first word of every round of a game.
enum class first_mover : std::uint8_t { computer, player };

// One of the computer's words and the player's answer to it, as typed.
struct given_reply {
  text computer_word;
  text reply;

  friend bool operator==(const given_reply&, const given_reply&) = default;
};

struct game_state {
  // Setup and status.
  text settings_path;
  // False when lexor.ini can be written nowhere: the player was told so at
  // start, and a failed store is not told again.
  bool settings_kept = true;
  game_status status = status_idle;
  text error_text;
  std::int16_t level = 0;
  std::int16_t elimination_threshold = 0;
  first_mover who_starts = first_mover::computer;  // fixed for a game at its Start
  // «Только слова из словаря»: a named word the dictionary lacks is refused.
  // Fixed for a game at its Start.
  bool only_dictionary_words = false;
  text dictionary_path;

  // Players.
  text player_name;
  text player_section;
  text last_user;
  std::int16_t player_rating = 0;
  std::int16_t player_games = 0;
  std::int16_t player_wins = 0;
  std::int16_t computer_rating = 0;
  std::int16_t computer_games = 0;
  std::int16_t computer_wins = 0;

  // Dictionary.
  std::int16_t word_length = 0;
  std::int16_t word_count = 0;
  std::vector<text> words;
  std::vector<std::int16_t> candidate;
  // The letter masks of `words`, in the same order (engine/letter_mask.h),
  // worked out when the computer first needs them; a load empties them, and
  // they stay empty while a word has none.
  std::vector<std::uint64_t> word_masks;

  // Game progress.
  text secret_word;
  game_outcome outcome = outcome_none;
  text player_last_word;
  text player_last_reply;
  text computer_last_word;
  // The player, who named the first word, has named the computer's word; the
  // computer still has its question of that round.
  bool player_guessed_first = false;
  // The player's reply of this turn says the computer named his word.
  bool computer_guessed = false;
  // The reply typed in the turn that ended the game, with the computer's word
  // it answers: the history keeps no cell for it. Set with the outcome by the
  // referee, emptied by the Start.
  std::optional<given_reply> ending_reply;
  // The computer's strikes in this game: its candidates left after the
  // strike of the player's reply to its question of round i (entry i - 1;
  // -1 where no strike of this run is known), and for each word the round
  // of the question whose reply struck it out, 0 for none.
  std::vector<std::int32_t> candidates_after_reply;
  std::vector<std::int16_t> struck_by_reply;

  // Move history, rows 1..round_count.
  std::int16_t round_count = 0;
  std::vector<text> player_words;
  std::vector<text> computer_replies;
  std::vector<text> computer_words;
  std::vector<text> player_replies;
  text player_words_text;
  text computer_words_text;

  friend bool operator==(const game_state&, const game_state&) = default;
};

}  // namespace lexor
