// The turn referee: checks the player's turn, lets the computer answer and
// ask, and decides the outcome.
//
// A player's turn runs in three steps: parse what was typed, refuse it with
// the first rule it breaks (nothing changes then), and judge what is left:
// the end of the game, or the accepted move and the computer's.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "engine/gamesubs.h"
#include "engine/history.h"
#include "engine/word_rules.h"
#include "text/letter_case.h"
#include "text/number_text.h"

namespace lexor {

namespace {

constexpr text_view msg_no_reply = u"Не введено число отгаданных букв";
constexpr text_view msg_not_a_number = u"Введено не число";
constexpr text_view msg_not_whole = u"Введено не целое число";
constexpr text_view msg_bad_number = u"Введено некорректное число";
constexpr text_view msg_no_word = u"Не введено слово";
constexpr text_view msg_wrong_length = u"Введено слово неверной длины";
constexpr text_view msg_not_letters = u"Слово должно содержать только буквы";
constexpr text_view msg_repeated = u"Слово не должно содержать одинаковые буквы";
constexpr text_view msg_not_in_dictionary = u"Такого слова нет в словаре";

constexpr text_view give_up_reply = u"*";

}  // namespace

// Parse: both fields as typed; the word in lower case, not trimmed.
gamesubs::typed_turn gamesubs::read_turn() {
  typed_turn turn;
  turn.reply = view_.read_reply_field();
  turn.word = to_lower(view_.read_word_field());
  return turn;
}

// Parse and refuse the reply: its count, or why it is no answer. An empty
// reply answers nothing, which only the first question of a game the player
// starts may do; it counts as 0.
gamesubs::reply_reading gamesubs::read_reply(const text& reply) const {
  if (reply.empty()) {
    const bool nothing_asked = state_.who_starts == first_mover::player && state_.round_count == 0;
    if (nothing_asked) return {0, {}};
    return {0, msg_no_reply};
  }
  const auto converted = parse_int16(reply);
  if (!converted) return {0, msg_not_a_number};
  if (reply.find(u',') != text::npos) return {0, msg_not_whole};
  if (*converted < 0 || *converted > state_.word_length) return {0, msg_bad_number};
  return {*converted, {}};
}

// Refuse the word: the first rule it breaks, in the order the player is told
// them, or nothing when it may be played. With «Только слова из словаря» a
// word the dictionary lacks is refused last.
text_view gamesubs::word_refusal(const text& word) const {
  if (const text_view refusal = word_rules_refusal(word); !refusal.empty()) return refusal;
  if (state_.only_dictionary_words && !in_dictionary(word)) return msg_not_in_dictionary;
  return {};
}

bool gamesubs::in_dictionary(const text& word) const {
  return std::find(state_.words.begin(), state_.words.end(), word) != state_.words.end();
}

// The word rules alone: what any word of the game must be.
text_view gamesubs::word_rules_refusal(const text& word) const {
  if (word.empty()) return msg_no_word;
  if (state_.word_length < 0 || word.size() != static_cast<std::size_t>(state_.word_length))
    return msg_wrong_length;
  if (has_illegal_chars(word)) return msg_not_letters;
  if (has_repeated_letters(word)) return msg_repeated;
  return {};
}

// Judge a reply that says how many letters the computer's question shares
// with the player's word: the outcome it decides at once, or outcome_none.
game_outcome gamesubs::judge_reply(std::int16_t count) const {
  const bool full_match = count == state_.word_length;
  // The player named the computer's word first; his reply to the computer's
  // question of that round decides between a draw and his win.
  if (state_.player_guessed_first) return full_match ? outcome_draw : outcome_player_guessed;
  // In a game the player starts, the computer's question came first.
  if (state_.who_starts == first_mover::player && full_match) return outcome_computer_guessed;
  return outcome_none;
}

void gamesubs::end_game(game_outcome outcome, const text& reply) {
  state_.outcome = outcome;
  state_.ending_reply = given_reply{state_.computer_last_word, reply};
  ending_turn_ = outcome == outcome_player_gave_up ? std::nullopt : std::exchange(turn_, std::nullopt);
  turn_.reset();
  finish_game();
}

std::int32_t gamesubs::candidates_left() const {
  std::int32_t left = 0;
  for (const std::int16_t flag : state_.candidate) left += flag == 1 ? 1 : 0;
  return left;
}

void gamesubs::process_player_turn(const guard_of_replies& guard) {
  const typed_turn turn = read_turn();
  turn_ = turn_report{turn.reply, {}, {}, std::nullopt, 0};
  if (turn.reply == give_up_reply) {
    // The word field is not looked at.
    end_game(outcome_player_gave_up, turn.reply);
    return;
  }

  const reply_reading reply = read_reply(turn.reply);
  if (!reply.refusal.empty()) {
    view_.show_message(text(reply.refusal));
    return;
  }
  // A reply to a question of the computer's, before anything is judged.
  if (guard && !state_.computer_last_word.empty()) {
    if (const text stop = guard(state_.computer_last_word, reply.count); !stop.empty()) {
      view_.show_message(stop);
      return;
    }
  }
  if (const game_outcome decided = judge_reply(reply.count); decided != outcome_none) {
    // Decided before the word is looked at; nothing is recorded.
    end_game(decided, turn.reply);
    return;
  }
  if (const text_view refusal = word_refusal(turn.word); !refusal.empty()) {
    view_.show_message(text(refusal));
    return;
  }

  // Accepted. In a game the computer starts, a full-match reply ends the
  // game inside computer_move, once the player's word has its answer.
  state_.computer_guessed = reply.count == state_.word_length;
  if (state_.who_starts == first_mover::player) open_round();
  view_.clear_input_fields();
  set_history_cell(state_.player_words, state_.round_count, turn.word);
  state_.player_last_word = turn.word;
  state_.player_last_reply = turn.reply;
  turn_->word = turn.word;
  show_history();
  computer_move();
}

// Judge the computer's move: p, the word it would name (0 for none left); a,
// the player's reply to its last question; c, its answer to the player's
// last word. The outcome they decide, or outcome_none.
game_outcome gamesubs::judge_computer_move(std::int16_t p, std::int16_t a, std::int16_t c) const {
  const bool player_matched = c == state_.word_length;
  if (p == 0) {
    // No word left to name. Both full matches of this turn still count: the
    // player's reply (in a game the computer starts) and the player's word.
    const bool computer_matched = state_.computer_guessed && a == state_.word_length;
    if (computer_matched) return player_matched ? outcome_draw : outcome_computer_guessed;
    return player_matched ? outcome_player_guessed : outcome_word_not_found;
  }
  // In a game the computer starts, this move opens the next round: the round
  // just played is decided first.
  if (state_.who_starts == first_mover::computer) {
    if (state_.computer_guessed) return player_matched ? outcome_draw : outcome_computer_guessed;
    if (player_matched) return outcome_player_guessed;
  }
  return outcome_none;
}

void gamesubs::computer_move() {
  std::int16_t a = 0;
  if (!state_.computer_last_word.empty()) {
    // The reply passed the turn's checks, so it converts.
    a = parse_int16(state_.player_last_reply).value_or(0);
    eliminate_candidates(a);
  }
  if (turn_) turn_->candidates_kept = candidates_left();

  const std::int16_t p = pick_computer_word();
  // The computer's answer to the player's last question (none before it).
  const std::int16_t c =
      state_.player_last_word.empty() ? 0 : common_letters(state_.player_last_word, state_.secret_word);
  if (turn_) turn_->computer_answer = c;

  if (const game_outcome decided = judge_computer_move(p, a, c); decided != outcome_none) {
    end_game(decided, state_.player_last_reply);
    return;
  }

  // The computer's question opens the round in a game it starts; in a game
  // the player starts, the player's question has opened it.
  if (state_.who_starts == first_mover::computer) open_round();
  const std::int16_t n = state_.round_count;
  // The row of the player's question that c answers: this round's when the
  // player asks first, else the round before (none before the first).
  const auto answered = static_cast<std::int16_t>(state_.who_starts == first_mover::player ? n : n - 1);
  record_computer_move(n, answered, state_.words[static_cast<std::size_t>(p - 1)], c);
  show_history();

  if (state_.who_starts == first_mover::player && c == state_.word_length) state_.player_guessed_first = true;

  if (turn_) {
    turn_->computer_word = state_.computer_last_word;
    events_->turn_completed(state_, *std::exchange(turn_, std::nullopt), random_);
  }
}

// The one place where the computer's move enters the history: its question q
// in row n, its answer c in row `answered` (when there is such a row), and the
// player's reply to its question of the round before.
void gamesubs::record_computer_move(std::int16_t n, std::int16_t answered, const text& q, std::int16_t c) {
  set_history_cell(state_.computer_words, n, q);
  state_.computer_last_word = q;
  if (answered >= 1) set_history_cell(state_.computer_replies, answered, decimal_text(c));
  if (n > 1)
    set_history_cell(state_.player_replies, static_cast<std::int16_t>(n - 1), state_.player_last_reply);
}

}  // namespace lexor
