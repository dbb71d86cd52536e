// The player registry and the ratings over any settings file: loading,
// finding or registering a player, and the ratings table never harm the
// file's other players, and a registered player is found again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "records/player_registry.h"
#include "records/ratings_table.h"
#include "records/settings.h"
#include "text/letter_case.h"
#include "text/number_text.h"
#include "text/strings.h"

namespace {

using lexor::text;

bool same_player(const lexor::player_record& a, const lexor::player_record& b) {
  return a.name == b.name && a.rating == b.rating && a.games == b.games && a.wins == b.wins;
}

std::size_t number_of(const text& section) {
  std::size_t n = 0;
  for (char16_t c : section) {
    FUZZ_CHECK(c >= u'0' && c <= u'9');
    n = n * 10 + static_cast<std::size_t>(c - u'0');
  }
  return n;
}

// The ten best rows, highest rating first: each row has its rating in the
// columns before the games.
void check_ratings(const text& path, std::size_t players) {
  const lexor::ratings shown = lexor::read_ratings(path);
  std::size_t rows = 0;
  std::int16_t previous = 32767;
  for (std::size_t start = 0; start < shown.rows.size();) {
    const std::size_t end = shown.rows.find(u"\r\n", start);
    FUZZ_CHECK(end != text::npos);
    const text row = shown.rows.substr(start, end - start);
    const std::int16_t rating = lexor::stored_int16(lexor::trim_spaces(row.substr(0, 9)));
    FUZZ_CHECK(rating <= previous);
    previous = rating;
    ++rows;
    start = end + 2;
  }
  FUZZ_CHECK(rows == std::min<std::size_t>(players, 10));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // A name as the parameters dialog passes it on: one that the file can
  // hold, without surrounding spaces.
  const text typed = lexor::trim_spaces(lexor::fuzz::any_text(input, 20));
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  if (!lexor::fits_setting(typed)) return 0;

  const auto file = lexor::fuzz::scratch_folder() / "lexor.ini";
  lexor::fuzz::write_file(file, bytes);
  const text path = file.u16string();

  // A file of thousands of players (a count of 32767 takes a few bytes) is
  // left to the unit tests: reading it would slow every other input down.
  const std::int16_t count = lexor::stored_player_count(lexor::settings_reader(path));
  if (count > 1000) return 0;
  const lexor::loaded_players loaded = lexor::load_player_table(path);
  FUZZ_CHECK(loaded.players.size() == static_cast<std::size_t>(count));
  check_ratings(path, loaded.players.size());

  lexor::player_table table = loaded.players;
  const lexor::current_player player = lexor::find_or_register_player(path, table, typed);
  FUZZ_CHECK(table.size() >= loaded.players.size());
  if (player.section.empty()) {
    FUZZ_CHECK(table.size() == 32767);  // only when every number is taken
    return 0;
  }
  const std::size_t number = number_of(player.section);
  FUZZ_CHECK(number >= 1 && number <= table.size());
  FUZZ_CHECK(lexor::to_upper(table[number - 1].name) == lexor::to_upper(typed));
  FUZZ_CHECK(lexor::to_upper(player.name) == lexor::to_upper(typed));

  // The file now holds the table: the player at that number, everyone else as before.
  const lexor::loaded_players reloaded = lexor::load_player_table(path);
  FUZZ_CHECK(reloaded.players.size() == table.size());
  FUZZ_CHECK(lexor::to_upper(reloaded.players[number - 1].name) == lexor::to_upper(typed));
  FUZZ_CHECK(lexor::to_upper(reloaded.last_user) == lexor::to_upper(typed));
  for (std::size_t i = 0; i < loaded.players.size(); ++i)
    if (i != number - 1) FUZZ_CHECK(same_player(reloaded.players[i], loaded.players[i]));
  check_ratings(path, reloaded.players.size());

  // The same name again finds the same player and registers no one.
  const lexor::current_player again = lexor::find_or_register_player(path, table, typed);
  FUZZ_CHECK(again.section == player.section);
  FUZZ_CHECK(table.size() == reloaded.players.size());
  FUZZ_CHECK(lexor::load_player_table(path).players.size() == table.size());
  return 0;
}
