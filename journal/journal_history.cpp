/*
 * Replays a game's turns, in the order played, into four columns with one row per round, and makes
 * from that history the two box texts and the resume point of an interrupted game. Rows are added
 * by open_row alone, so round_count and the columns grow together. The box functions read a
 * finished history, while resume_point_of runs the replay itself and takes its other fields from
 * the game and its last turn.
 */
#include "journal/journal_history.h"

#include <cstddef>
#include <limits>

#include "text/number_text.h"

namespace lexor {

namespace {

constexpr text_view blank = u" ";

void open_row(journal_history& h) {
  // The count is 16 bits wide: at 32767 no row is added, so it cannot overflow.
  if (h.round_count == std::numeric_limits<std::int16_t>::max()) return;
  ++h.round_count;
  for (auto* column : {&h.player_words, &h.computer_replies, &h.computer_words, &h.player_replies})
    column->emplace_back(blank);
}

// Rows count from 1, and a row outside the column is ignored; history_of relies on this for the
// reply of the first turn.
void set_cell(std::vector<text>& column, std::int64_t row, const text& value) {
  if (row >= 1 && static_cast<std::size_t>(row) <= column.size())
    column[static_cast<std::size_t>(row - 1)] = value;
}

text answer_text(const journal_turn& turn) {
  return turn.computer_answer ? decimal_text(*turn.computer_answer) : text(blank);
}

text box_of(const journal_history& h, const std::vector<text>& words, const std::vector<text>& answers) {
  text box;
  // Counting down puts the newest row first; i ends at 0, so the unsigned index never wraps, and a
  // history without rows gives an empty text.
  for (std::size_t i = static_cast<std::size_t>(h.round_count); i >= 1; --i) {
    const text_view word = i <= words.size() ? text_view(words[i - 1]) : blank;
    const text_view answer = i <= answers.size() ? text_view(answers[i - 1]) : blank;
    box.append(word).append(1, u' ').append(answer).append(u"\r\n");
  }
  return box;
}

}  // namespace

journal_history history_of(const journal_game& game, const std::vector<journal_turn>& turns) {
  journal_history h;
  if (!game.player_starts) {
    // The computer's first question opened round 1 at the Start.
    open_row(h);
    set_cell(h.computer_words, 1, game.computer_first_word);
  }
  for (const journal_turn& turn : turns) {
    const bool whole = !turn.computer_word.empty();
    if (game.player_starts) {
      if (turn.player_word.empty()) continue;  // a reply alone ended the game
      open_row(h);
      const std::int16_t n = h.round_count;
      set_cell(h.player_words, n, turn.player_word);
      if (!whole) continue;
      set_cell(h.computer_replies, n, answer_text(turn));
      set_cell(h.computer_words, n, turn.computer_word);
      // The reply typed with this turn belongs to the computer's word one row up: turn 2 writes it
      // to row 1, and turn 1 aims at row 0, which set_cell drops.
      set_cell(h.player_replies, n - 1, turn.player_reply);
    } else {
      // This row is already open and holds the computer's word. Turn 1 fills the rest of row 1
      // and, when whole, opens row 2 for the computer's next word, so n is taken before open_row.
      const std::int16_t n = h.round_count;
      if (turn.player_word.empty()) continue;
      set_cell(h.player_words, n, turn.player_word);
      if (!whole) continue;
      open_row(h);
      set_cell(h.computer_words, h.round_count, turn.computer_word);
      set_cell(h.computer_replies, n, answer_text(turn));
      set_cell(h.player_replies, n, turn.player_reply);
    }
  }
  return h;
}

text computer_box_of(const journal_history& history) {
  return box_of(history, history.computer_words, history.player_replies);
}

text player_box_of(const journal_history& history) {
  return box_of(history, history.player_words, history.computer_replies);
}

resume_point resume_point_of(const interrupted_game& interrupted) {
  const journal_game& game = interrupted.game;
  resume_point point;
  point.player_name = game.player_name;
  point.player_section = game.player_section;
  point.level = game.level;
  point.who_starts = game.player_starts ? first_mover::player : first_mover::computer;
  point.dictionary_path = game.dictionary_path;
  point.secret_word = game.computer_word;
  point.candidate = interrupted.candidates;
  point.random_state = interrupted.random_state;
  const journal_history h = history_of(game, interrupted.turns);
  point.round_count = h.round_count;
  point.player_words = h.player_words;
  point.computer_replies = h.computer_replies;
  point.computer_words = h.computer_words;
  point.player_replies = h.player_replies;
  // As the Start leaves them, then as the last whole turn did.
  point.player_last_reply.assign(1, u'0');
  point.computer_last_word = game.player_starts ? text() : game.computer_first_word;
  if (!interrupted.turns.empty()) {
    const journal_turn& last = interrupted.turns.back();
    point.player_last_word = last.player_word;
    point.player_last_reply = last.player_reply;
    point.computer_last_word = last.computer_word;
    // A missing answer never equals the length; with words of 5 letters, an answer of 5 sets the
    // mark if the player started.
    point.player_guessed_first = game.player_starts && last.computer_answer == game.word_length;
  }
  return point;
}

}  // namespace lexor
