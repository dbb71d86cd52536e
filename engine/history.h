#pragma once
// The cells of the move history. Row i of the game counts from 1 and is the
// column's element i - 1; a cell still to be filled holds one blank.
#include <cstdint>
#include <vector>

#include "text/text.h"

namespace lexor {

inline constexpr text_view blank_cell = u" ";

// The cell of `row`, or a blank when the column does not hold that row. The
// reference stays valid while the column is not changed. Pure.
const text& history_cell(const std::vector<text>& column, std::int16_t row);
// Fills the cell of `row`; a row the column does not hold (0, negative, past
// its end) is left alone, so that no caller has to check first.
void set_history_cell(std::vector<text>& column, std::int16_t row, text value);

// One box of the history as the main window shows it: rows `rows` down to 1,
// each the word, a blank and the answer to it, each line ended by CR LF.
text render_history(std::int16_t rows, const std::vector<text>& words, const std::vector<text>& answers);

}  // namespace lexor
