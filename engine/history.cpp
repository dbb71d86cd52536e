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

}  // namespace

void gamesubs::open_round() {
  // A game has at most word_count + 1 rows; the counter never wraps.
  if (state_.round_count == std::numeric_limits<std::int16_t>::max()) return;
  if (state_.round_count < 0) state_.round_count = 0;
  ++state_.round_count;
  const auto rows = static_cast<std::size_t>(state_.round_count);
  for (auto* list : {&state_.computer_words, &state_.computer_replies, &state_.player_words,
                     &state_.player_replies}) {
    list->resize(rows);
    list->back() = u" ";
  }
}

void gamesubs::show_history() {
  state_.computer_words_text.clear();
  for (std::int16_t i = state_.round_count; i >= 1; --i) {
    state_.computer_words_text += cell(state_.computer_words, i);
    state_.computer_words_text += u' ';
    state_.computer_words_text += cell(state_.player_replies, i);
    state_.computer_words_text += line_end;
  }
  view_.show_computer_words(state_.computer_words_text);

  state_.player_words_text.clear();
  for (std::int16_t i = state_.round_count; i >= 1; --i) {
    state_.player_words_text += cell(state_.player_words, i);
    state_.player_words_text += u' ';
    state_.player_words_text += cell(state_.computer_replies, i);
    state_.player_words_text += line_end;
  }
  view_.show_player_words(state_.player_words_text);
}

}  // namespace lexor
