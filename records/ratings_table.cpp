#include "records/ratings_table.h"

#include <algorithm>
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
  text row = place_at_column(text(rating), text(), 2);
  row = place_at_column(text(games), row, 10);
  row = place_at_column(text(wins), row, 16);
  return place_at_column(text(name), row, 23);
}

ratings read_ratings(text_view settings_path) {
  // One read of the file, one pass over its sections.
  const settings_reader file(settings_path);
  const player_table players = load_player_table(file).players;
  std::vector<rated_row> rows;
  rows.reserve(players.size());
  for (const player_record& p : players) {
    rows.push_back(
        {p.rating, rating_row(decimal_text(p.rating), decimal_text(p.games), decimal_text(p.wins), p.name)});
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
