#pragma once
// The ratings shown in the ratings window, read straight from the settings file.
#include <cstdint>

#include "text/text.h"

namespace lexor {

// One row: rating, games, wins and name at columns 2, 10, 16 and 23. Pure;
// a value longer than its column's room pushes the next one along.
text rating_row(text_view rating, text_view games, text_view wins, text_view name);

struct ratings {
  text rows;             // the ten best rows, each followed by CR LF
  text computer_rating;  // "computer_rating" as stored, spaces trimmed
};

// One read of the file (no lock, no write); any content, any number of players.
ratings read_ratings(text_view settings_path);

}  // namespace lexor
