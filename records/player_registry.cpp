#include "records/player_registry.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "records/settings_keys.h"
#include "text/letter_case.h"
#include "text/number_text.h"
#include "text/strings.h"

namespace lexor {
namespace {

constexpr std::int32_t max_players = std::numeric_limits<std::int16_t>::max();

// The number of a section named "User" and a player number (no sign, no
// leading zero), or nothing.
std::optional<std::int32_t> user_number_of(text_view name) {
  const text_view prefix = section::user_prefix;
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 5) return std::nullopt;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (to_upper(name[i]) != to_upper(prefix[i])) return std::nullopt;
  }
  const text_view digits = name.substr(prefix.size());
  if (digits.front() == u'0') return std::nullopt;
  const std::optional<std::int32_t> number = plain_digits(digits);
  if (!number || *number > max_players) return std::nullopt;
  return number;
}

// The player sections of the file, read in one pass over it.
struct stored_players {
  std::vector<bool> present;  // by number: the file has the section "User" number
  player_table table;         // entries 1 to count; a number without a section gives an empty entry
  std::int16_t count = 0;     // as stored_player_count
};

std::int16_t count_players(const settings_reader& file, const std::vector<bool>& present) {
  std::int32_t count = std::max<std::int32_t>(0, file.read_number(section::game, key::user_number));
  for (std::int32_t i = max_players; i > count; --i) {
    if (present[static_cast<std::size_t>(i)]) {
      count = i;
      break;
    }
  }
  return static_cast<std::int16_t>(count);
}

// Without the spaces at both ends, as the names and numbers of the file are read.
text_view without_spaces(text_view t) { return trimmed(t, text_view(u" ")); }

std::int16_t pass_over_players(const settings_reader& file, std::vector<bool>& present,
                               const player_section_visit& visit) {
  present.assign(max_players + 1, false);
  const text_view keys[] = {key::user_name, key::user_rating, key::user_games, key::user_wins};
  file.for_each_section(keys, [&](text_view name, const settings_reader::section_values& values) {
    const auto number = user_number_of(name);
    if (!number) return;
    present[static_cast<std::size_t>(*number)] = true;
    visit(*number, values);
  });
  return count_players(file, present);
}

stored_players scan_players(const settings_reader& file) {
  stored_players stored;
  player_table& table = stored.table;
  stored.count = pass_over_players(
      file, stored.present, [&table](std::int32_t number, const settings_reader::section_values& values) {
        const auto entry = static_cast<std::size_t>(number);
        if (table.size() < entry) table.resize(entry);
        player_record& r = table[entry - 1];
        r.name = text(without_spaces(values[0]));
        r.rating = stored_number(values[1]);
        r.games = stored_number(values[2]);
        r.wins = stored_number(values[3]);
      });
  table.resize(static_cast<std::size_t>(stored.count));
  return stored;
}

// The number a new player gets: the next after the table; when all numbers
// are used, the first entry that only stands for a missing section.
std::optional<std::int32_t> free_number(const player_table& table, const std::vector<bool>& present) {
  if (table.size() < static_cast<std::size_t>(max_players))
    return static_cast<std::int32_t>(table.size()) + 1;
  for (std::int32_t i = 1; i <= max_players; ++i) {
    const player_record& r = table[static_cast<std::size_t>(i - 1)];
    if (!present[static_cast<std::size_t>(i)] && r.name.empty() && r.games == 0) return i;
  }
  return std::nullopt;
}

}  // namespace

std::int16_t stored_number(text_view value) {
  // The plain digits that the program writes are read on the spot.
  const text_view t = without_spaces(value);
  const std::optional<std::int32_t> n = plain_digits(t);
  return n && *n <= max_players ? static_cast<std::int16_t>(*n) : stored_int16(t);
}

std::int16_t for_each_player_section(const settings_reader& file, const player_section_visit& visit) {
  std::vector<bool> present;
  return pass_over_players(file, present, visit);
}

std::int16_t stored_player_count(const settings_reader& file) {
  std::vector<bool> present;
  return pass_over_players(file, present, [](std::int32_t, const settings_reader::section_values&) {});
}

loaded_players load_player_table(text_view settings_path) {
  return load_player_table(settings_reader(settings_path));
}

loaded_players load_player_table(const settings_reader& file) {
  stored_players stored = scan_players(file);
  loaded_players loaded;
  loaded.players = std::move(stored.table);
  loaded.last_user = file.read_text(section::game, key::last_user);
  return loaded;
}

current_player find_or_register_player(text_view settings_path, player_table& table, text_view typed_name) {
  current_player player;
  // The lookup and the registration in one pass under the file's lock: a
  // second copy of the program registering at the same moment waits, and
  // then finds this player's number taken.
  player.store = update_settings(settings_path, [&](const settings_reader& file) {
    stored_players stored = scan_players(file);
    // Entries the file gained since the table was loaded.
    for (std::size_t i = table.size(); i < stored.table.size(); ++i)
      table.push_back(std::move(stored.table[i]));

    bool found = false;
    const text wanted = fold_case(typed_name);
    // The whole table is scanned: of several matching names the last decides.
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (fold_case(table[i].name) != wanted) continue;
      player.name = table[i].name;
      player.rating = table[i].rating;
      player.games = table[i].games;
      player.wins = table[i].wins;
      player.section = decimal_text(static_cast<std::int32_t>(i + 1));
      found = true;
    }

    std::vector<setting_entry> entries;
    if (!found) {
      player.name = text(typed_name);
      if (const auto number = free_number(table, stored.present)) {
        const std::int32_t user_number =
            std::max<std::int32_t>(*number, file.read_number(section::game, key::user_number));
        player.section = decimal_text(*number);
        const text s = user_section(*number);
        entries = {{text(section::game), text(key::user_number), decimal_text(user_number)},
                   {s, text(key::user_name), player.name},
                   {s, text(key::user_rating), u"0"},
                   {s, text(key::user_games), u"0"},
                   {s, text(key::user_wins), u"0"}};
        const player_record entry{player.name, 0, 0, 0};
        if (static_cast<std::size_t>(*number) > table.size()) {
          table.push_back(entry);
        } else {
          table[static_cast<std::size_t>(*number - 1)] = entry;
        }
      }
    }
    entries.push_back({text(section::game), text(key::last_user), player.name});
    return entries;
  });
  return player;
}

}  // namespace lexor
