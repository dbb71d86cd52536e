// The move history: one row per exchange, rendered newest first.
#include <cstddef>
#include <limits>

#include "engine/gamesubs.h"

namespace lexor {

namespace {

constexpr text_view line_end = u"\r\n";

// The cell of row i (1-based), or a blank when the list is shorter.
const text& cell(const std::vector<text>& list, std::int16_t i) {
  static const text blank = u" ";
  const auto index = static_cast<std::size_t>(i - 1);
  return i >= 1 && index < list.size() ? list[index] : blank;
}

// One box of the history: each word with the answer to it, newest row first.
text render_history(std::int16_t rows, const std::vector<text>& words, const std::vector<text>& answers) {
  text rendered;
  for (std::int16_t i = rows; i >= 1; --i) {
    rendered += cell(words, i);
    rendered += u' ';
    rendered += cell(answers, i);
    rendered += line_end;
  }
  return rendered;
}

}  // namespace

void gamesubs::open_round() {
  // A game has at most word_count + 1 rows; the counter never wraps.
  if (state_.round_count == std::numeric_limits<std::int16_t>::max()) return;
  if (state_.round_count < 0) state_.round_count = 0;
  ++state_.round_count;
  const auto rows = static_cast<std::size_t>(state_.round_count);
  for (auto* list :
       {&state_.computer_words, &state_.computer_replies, &state_.player_words, &state_.player_replies}) {
    list->resize(rows);
    list->back().assign(1, u' ');
  }
}

void gamesubs::show_history() {
  state_.computer_words_text =
      render_history(state_.round_count, state_.computer_words, state_.player_replies);
  view_.show_computer_words(state_.computer_words_text);
  state_.player_words_text = render_history(state_.round_count, state_.player_words, state_.computer_replies);
  view_.show_player_words(state_.player_words_text);
}

}  // namespace lexor
