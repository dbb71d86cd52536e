#include "records/ratings_table.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "records/player_registry.h"
#include "records/settings.h"
#include "records/settings_keys.h"
#include "text/number_text.h"
#include "text/strings.h"

namespace lexor {
namespace {

constexpr std::size_t rows_shown = 10;

struct rated_row {
  std::int16_t rating;
  text row;
};

}  // namespace

text rating_row(text_view rating, text_view games, text_view wins, text_view name) {
  text row;
  row.reserve(22 + name.size());
  // What place_at_column writes; a value that ends before the next column
  // (as every 16-bit number does) is simply added after spaces.
  const auto place = [&row](text_view value, std::int16_t column) {
    if (value.empty()) return;
    const auto start = static_cast<std::size_t>(column - 1);
    if (row.size() <= start) {
      row.resize(start, u' ');
      row += value;
    } else {
      row = place_at_column(text(value), std::move(row), column);
    }
  };
  place(rating, 2);
  place(games, 10);
  place(wins, 16);
  place(name, 23);
  return row;
}

ratings read_ratings(text_view settings_path) {
  // One read of the file, one pass over its player sections. Only a player
  // who may still be among the ten best when the pass reaches him (a rating
  // at least the tenth best so far) has his row made; the rest can never
  // come before ten others.
  const settings_reader file(settings_path);
  std::priority_queue<std::int16_t, std::vector<std::int16_t>, std::greater<>> best;  // the ten best ratings
  const auto may_be_shown = [&best](std::int16_t rating) {
    return best.size() < rows_shown || rating >= best.top();
  };
  const auto count_in = [&best](std::int16_t rating) {
    best.push(rating);
    if (best.size() > rows_shown) best.pop();
  };
  std::vector<rated_row> rows;
  std::vector<bool> visited;
  const std::int16_t count =
      for_each_player_section(file, [&](std::int32_t number, const settings_reader::section_values& values) {
        if (visited.size() <= static_cast<std::size_t>(number))
          visited.resize(static_cast<std::size_t>(number) + 1);
        visited[static_cast<std::size_t>(number)] = true;
        const std::int16_t rating = stored_number(values[1]);
        if (!may_be_shown(rating)) return;
        count_in(rating);
        rows.push_back({rating, rating_row(decimal_text(rating), decimal_text(stored_number(values[2])),
                                           decimal_text(stored_number(values[3])), trim_spaces(values[0]))});
      });
  // Numbers up to the count without a section stand for players of no name
  // and no figures.
  if (may_be_shown(0)) {
    const text empty_row = rating_row(u"0", u"0", u"0", u"");
    for (std::int32_t i = 1; i <= count; ++i) {
      if (static_cast<std::size_t>(i) >= visited.size() || !visited[static_cast<std::size_t>(i)])
        rows.push_back({0, empty_row});
    }
  }

  // Highest rating first; equal ratings by the whole row, the greater first.
  const auto before = [](const rated_row& a, const rated_row& b) {
    return a.rating != b.rating ? a.rating > b.rating : a.row > b.row;
  };
  const std::size_t shown = std::min(rows.size(), rows_shown);
  std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end(), before);

  ratings result;
  for (std::size_t i = 0; i < shown; ++i) result.rows += rows[i].row + u"\r\n";
  result.computer_rating = file.read_text(section::game, key::computer_rating);
  return result;
}

}  // namespace lexor
