#pragma once
// The one record of the game: setup, status, statistics, dictionary, progress
// and move history. Lists are held 0-based; the game's 1-based index i is the
// element i - 1.
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace lexor {

inline constexpr std::int16_t status_idle = 0;
inline constexpr std::int16_t status_playing = 1;
inline constexpr std::int16_t status_load_error = 4;

inline constexpr std::int16_t outcome_player_gave_up = 1;
inline constexpr std::int16_t outcome_player_guessed = 2;
inline constexpr std::int16_t outcome_word_not_found = 3;
inline constexpr std::int16_t outcome_computer_guessed = 4;
inline constexpr std::int16_t outcome_draw = 5;

struct game_state {
  // Setup and status.
  text settings_path;
  // False when lexor.ini can be written nowhere: the player was told so at
  // start, and a failed store is not told again.
  bool settings_kept = true;
  std::int16_t status = status_idle;
  text error_text;
  std::int16_t level = 0;
  std::int16_t elimination_threshold = 0;
  std::int16_t who_starts = 0;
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
  std::int16_t outcome = 0;
  text player_last_word;
  text player_last_reply;
  text computer_last_word;
  std::int16_t player_guessed_first = 0;
  std::int16_t computer_guessed = 0;
  // The computer's strikes in this game: its candidates left after the
  // strike of each of the player's replies, in order, and for each word the
  // number of the reply (1, 2, ...) whose strike took it out, 0 for none.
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
