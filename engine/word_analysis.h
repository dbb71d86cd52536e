#pragma once
// What the answers of a game tell about the hidden words: the dictionary
// words that still fit them, whether a named word contradicts one, the best
// question, and the analysis of a whole game. Dictionary words are given by
// their letter masks (engine/letter_mask.h), in the dictionary's order.
//
// Contracts common to all: nothing here writes the game state or shows
// anything; what they are given is borrowed for the call and only read.
// Every function but first_question keeps nothing and may run on any
// thread (the analysis window runs analyse_game on a worker thread of its
// own, on copies it owns). A question or answer whose
// word has no letter mask is passed over.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/game_state.h"
#include "engine/letter_mask.h"
#include "text/text.h"

namespace lexor {

// A question of the game with the answer it got.
struct answered_word {
  text word;
  std::int16_t answer = 0;
};

// The dictionary words (0-based indices, in order) whose common-letter count
// with every question is that question's answer: the words the hidden word
// may still be.
std::vector<std::int32_t> fitting_words(std::span<const letter_mask> dictionary,
                                        const std::vector<answered_word>& answers);

// The first earlier answer that `word` contradicts: its question's place in
// `answers` and the letters `word` shares with that question.
struct contradiction {
  std::size_t question = 0;
  std::int16_t common = 0;
};
std::optional<contradiction> find_contradiction(text_view word, const std::vector<answered_word>& answers);
// Why `word` cannot be the hidden word, in the player's words.
text contradiction_message(text_view word, const answered_word& earlier, std::int16_t common);

// A question and how well it splits the words that fit.
struct question_choice {
  std::int32_t index = -1;          // 0-based dictionary index; -1: no word fits
  std::int64_t sum_of_squares = 0;  // sum_of_squared_classes over the fitting words
  std::int32_t fitting = 0;         // the number of fitting words
  bool may_be_hidden = false;       // the question is itself a fitting word
  // The number of fitting words an answer leaves on average.
  double average() const {
    return fitting > 0 ? static_cast<double>(sum_of_squares) / static_cast<double>(fitting) : 0.0;
  }
};

// Called now and then with the work done and the whole work, on the thread
// that does the work and from inside it (it must not touch what the work
// reads); returning false stops the work, which then gives no result.
using work_progress = std::function<bool(std::int64_t done, std::int64_t total)>;

// The best question: the dictionary word that leaves the fewest fitting
// words on average; among equals one that may itself be the hidden word, and
// among those the first in the dictionary. Words marked in `excluded` (when
// it is not empty) are passed over. With no fitting word the index is -1;
// none only when `progress` stopped it. Preconditions: every index of
// `fitting` is a dictionary index; `excluded` is empty or has one flag per
// dictionary word.
std::optional<question_choice> best_question(std::span<const letter_mask> dictionary,
                                             const std::vector<std::int32_t>& fitting,
                                             const std::vector<bool>& excluded = {},
                                             const work_progress& progress = {});
// The best question while every word fits, worked out once for each
// dictionary (its masks in their order) and remembered: the last dictionary
// worked out whole is kept, behind a lock, so that any thread may ask.
std::optional<question_choice> first_question(std::span<const letter_mask> dictionary,
                                              const work_progress& progress = {});

// A game as played, for its analysis.
struct played_game {
  text computer_word;                  // the computer's hidden word
  std::vector<text> player_questions;  // the player's words in order
  struct computer_question {
    text word;                                     // the computer's question
    text reply;                                    // the player's reply as typed; "" when none came
    std::optional<std::int32_t> candidates_after;  // the computer's candidates after its strike
  };
  std::vector<computer_question> computer_questions;
  std::optional<text> player_word;  // the player's own word, when known
  // The number of the reply whose strike took the player's word out of the
  // computer's candidates, when known.
  std::optional<std::int16_t> own_word_struck_by;
};

struct game_analysis {
  // One row per question of the player.
  struct question_row {
    text word;
    std::int16_t answer = 0;
    std::int32_t fitting_before = 0;
    std::int32_t fitting_after = 0;
    double average = 0.0;  // the words his question left on average
    text best_word;        // the best question at that point
    double best_average = 0.0;
    bool best_may_be_hidden = false;
  };
  // One row per question of the computer.
  struct reply_row {
    text word;
    text reply;                               // as typed; "" when none came
    std::optional<std::int16_t> right_reply;  // by the player's word, when it is known
    std::optional<std::int32_t> candidates_after;
  };
  std::vector<question_row> questions;
  std::vector<reply_row> replies;
  std::optional<std::int16_t> first_wrong_reply;   // its number (1-based), by the player's word
  std::optional<std::int16_t> own_word_struck_by;  // the reply whose strike took his word out
};

// The analysis of a played game on a dictionary (words and their masks);
// none when `progress` stopped it. Precondition: `dictionary` holds the
// masks of `words`, in their order (a best question whose word is missing
// is left blank).
std::optional<game_analysis> analyse_game(const std::vector<text>& words,
                                          std::span<const letter_mask> dictionary, const played_game& game,
                                          const work_progress& progress = {});

// What the hint line shows after a turn: how many dictionary words fit
// every answer the computer has given, those words when there are at most
// hint_list_limit, and why the player's last word cannot be the computer's
// when it contradicts an earlier answer.
inline constexpr std::size_t hint_list_limit = 30;
struct fitting_hint {
  std::int32_t count = 0;
  std::vector<text> words;
  std::optional<text> contradiction;
};
// Precondition: `dictionary` holds the masks of state.words, in their order.
fitting_hint fitting_hint_of(const game_state& state, std::span<const letter_mask> dictionary);

// The player's questions of the game under way, each with the computer's
// answer as the history shows it (rows without an answer are left out).
std::vector<answered_word> answered_player_words(const game_state& state);
// The game under way or just ended as played; the player's word when known.
played_game played_game_of(const game_state& state, std::optional<text> player_word = std::nullopt);

}  // namespace lexor
