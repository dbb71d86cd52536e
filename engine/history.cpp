// The move history: one row per exchange, rendered newest first.
#include "engine/history.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "engine/gamesubs.h"

namespace lexor {

namespace {

constexpr text_view line_end = u"\r\n";

// The element of a 1-based row, or nothing when the column does not hold it.
template <typename Column>
auto* element_of(Column& column, std::int16_t row) {
  const auto index = static_cast<std::size_t>(row - 1);
  return row >= 1 && index < column.size() ? &column[index] : nullptr;
}

}  // namespace

text render_history(std::int16_t rows, const std::vector<text>& words, const std::vector<text>& answers) {
  text rendered;
  for (std::int16_t i = rows; i >= 1; --i) {
    rendered += history_cell(words, i);
    rendered += u' ';
    rendered += history_cell(answers, i);
    rendered += line_end;
  }
  return rendered;
}

const text& history_cell(const std::vector<text>& column, std::int16_t row) {
  static const text blank(blank_cell);
  const text* cell = element_of(column, row);
  return cell ? *cell : blank;
}

void set_history_cell(std::vector<text>& column, std::int16_t row, text value) {
  if (text* cell = element_of(column, row)) *cell = std::move(value);
}

void gamesubs::open_round() {
  // A game has at most word_count + 1 rows; the counter never wraps.
  if (state_.round_count == std::numeric_limits<std::int16_t>::max()) return;
  if (state_.round_count < 0) state_.round_count = 0;
  ++state_.round_count;
  const auto rows = static_cast<std::size_t>(state_.round_count);
  for (auto* list :
       {&state_.computer_words, &state_.computer_replies, &state_.player_words, &state_.player_replies}) {
    list->resize(rows);
    list->back() = text(blank_cell);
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
