#pragma once
// Checking one's own replies once a game is over: the player names the word
// he had hidden, and each answer he gave to the computer's words is compared
// with the true number of common letters. Nothing is stored; the outcome of
// the game stays as it is.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/game_state.h"
#include "text/text.h"

namespace lexor {

// The answers of the game in the state: each one the history holds, in the
// order of the rows, and then `last`, the answer typed in the turn that ended
// the game, which the history keeps no cell for. `last` counts only when it
// answers the computer's latest word and is a number; a "*" that gave the
// game up is no answer. Pure: the state is only read (the ended game's, while
// the result dialog is open); the texts are copied.
std::vector<given_reply> replies_of_game(const game_state& state, const std::optional<given_reply>& last);

struct wrong_reply {
  text computer_word;
  std::int16_t given = 0;
  std::int16_t correct = 0;
};

struct reply_check {
  // Why the typed word cannot be checked ("" when it was checked).
  text refusal;
  text word;  // the typed word, lower case, without surrounding spaces
  std::vector<wrong_reply> wrong;
  bool in_dictionary = false;
};

// Checks the replies against the typed word: it must have the dictionary's
// word length, letters only and no letter twice, as a hidden word has. Pure.
reply_check check_replies(const game_state& state, const std::vector<given_reply>& replies, text_view typed);

// The lines the result dialog shows: the refusal; or one line per wrong
// answer ("дебют: вы ответили 1, а верно 2"), or "Все ваши ответы верны",
// and a note when the word is not in the game's dictionary. Pure.
std::vector<text> reply_check_lines(const reply_check& check);

}  // namespace lexor
