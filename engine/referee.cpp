// The turn referee: checks the player's turn, lets the computer answer and
// ask, and decides the outcome.
#include <cstddef>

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

}  // namespace

void gamesubs::process_player_turn() {
  const text reply = view_.read_reply_field();
  const text word = to_lower(view_.read_word_field());

  if (reply == u"*") {
    state_.outcome = outcome_player_gave_up;
    finish_game();
    return;
  }

  std::int16_t v = 0;
  if (reply.empty()) {
    // Only the first question of a game the player starts answers nothing.
    if (!(state_.who_starts == first_mover::player && state_.round_count == 0)) {
      view_.show_message(text(msg_no_reply));
      return;
    }
  } else {
    const auto converted = parse_int16(reply);
    if (!converted) {
      view_.show_message(text(msg_not_a_number));
      return;
    }
    if (reply.find(u',') != text::npos) {
      view_.show_message(text(msg_not_whole));
      return;
    }
    v = *converted;
    if (v < 0 || v > state_.word_length) {
      view_.show_message(text(msg_bad_number));
      return;
    }
  }

  const bool full_match = v == state_.word_length;
  if (state_.player_guessed_first) {
    state_.outcome = full_match ? outcome_draw : outcome_player_guessed;
    finish_game();
    return;
  }
  if (state_.who_starts == first_mover::player && full_match) {
    state_.outcome = outcome_computer_guessed;
    finish_game();
    return;
  }
  if (full_match) state_.computer_guessed = true;

  text_view refusal;
  if (word.empty())
    refusal = msg_no_word;
  else if (state_.word_length < 0 || word.size() != static_cast<std::size_t>(state_.word_length))
    refusal = msg_wrong_length;
  else if (has_illegal_chars(word))
    refusal = msg_not_letters;
  else if (has_repeated_letters(word))
    refusal = msg_repeated;
  if (!refusal.empty()) {
    view_.show_message(text(refusal));
    state_.computer_guessed = false;
    return;
  }

  if (state_.who_starts == first_mover::player) open_round();
  view_.clear_input_fields();
  set_history_cell(state_.player_words, state_.round_count, word);
  state_.player_last_word = word;
  state_.player_last_reply = reply;
  show_history();
  computer_move();
}

void gamesubs::computer_move() {
  std::int16_t a = 0;
  if (!state_.computer_last_word.empty()) {
    // The reply passed the turn's checks, so it converts.
    a = parse_int16(state_.player_last_reply).value_or(0);
    eliminate_candidates(a);
  }

  const std::int16_t p = pick_computer_word();
  // The computer's answer to the player's last question (none before it).
  const std::int16_t c =
      state_.player_last_word.empty() ? 0 : common_letters(state_.player_last_word, state_.secret_word);
  const bool player_matched = c == state_.word_length;

  if (p == 0) {
    // No word left to name. Both full matches of this turn still count: the
    // player's reply (in a game the computer starts) and the player's word.
    const bool computer_matched = state_.computer_guessed && a == state_.word_length;
    if (computer_matched)
      state_.outcome = player_matched ? outcome_draw : outcome_computer_guessed;
    else
      state_.outcome = player_matched ? outcome_player_guessed : outcome_word_not_found;
    finish_game();
    return;
  }

  const text q = state_.words[static_cast<std::size_t>(p - 1)];

  if (state_.who_starts != first_mover::player) {
    if (state_.computer_guessed) {
      state_.outcome = player_matched ? outcome_draw : outcome_computer_guessed;
      finish_game();
      return;
    }
    if (player_matched) {
      state_.outcome = outcome_player_guessed;
      finish_game();
      return;
    }
    open_round();
    const std::int16_t n = state_.round_count;
    set_history_cell(state_.computer_words, n, q);
    state_.computer_last_word = q;
    if (n > 1) {
      set_history_cell(state_.computer_replies, static_cast<std::int16_t>(n - 1), decimal_text(c));
      set_history_cell(state_.player_replies, static_cast<std::int16_t>(n - 1), state_.player_last_reply);
    }
  } else {
    const std::int16_t n = state_.round_count;
    set_history_cell(state_.computer_replies, n, decimal_text(c));
    set_history_cell(state_.computer_words, n, q);
    state_.computer_last_word = q;
    if (n > 1)
      set_history_cell(state_.player_replies, static_cast<std::int16_t>(n - 1), state_.player_last_reply);
  }

  show_history();

  if (state_.who_starts == first_mover::player && player_matched) state_.player_guessed_first = true;
}

}  // namespace lexor
