#include "records/player_registry.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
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
  if (to_upper(name.substr(0, prefix.size())) != to_upper(prefix)) return std::nullopt;
  const text_view digits = name.substr(prefix.size());
  if (digits.front() == u'0') return std::nullopt;
  std::int32_t number = 0;
  for (char16_t ch : digits) {
    if (ch < u'0' || ch > u'9') return std::nullopt;
    number = number * 10 + (ch - u'0');
  }
  if (number > max_players) return std::nullopt;
  return number;
}

// A player's name in capitals for the lookup: the letters of the code page
// as everywhere, and also the accented Latin letters (Latin-1 and Latin
// Extended-A), which names stored in UTF-8 may hold, so that "ZOË" finds "Zoë".
text name_in_capitals(text_view name) {
  text result = to_upper(name);
  for (char16_t& ch : result) {
    if ((ch >= 0x00E0 && ch <= 0x00FE && ch != 0x00F7)) {
      ch = static_cast<char16_t>(ch - 0x20);
    } else if (ch == 0x00FF) {
      ch = 0x0178;
    } else if (ch >= 0x0100 && ch <= 0x017F) {
      // Pairs of capital and small letter, even and odd, but for the runs
      // U+0139 to U+0148 and U+0179 to U+017E, which pair odd and even.
      const bool odd_first = (ch >= 0x0139 && ch <= 0x0148) || (ch >= 0x0179 && ch <= 0x017E);
      const bool unpaired =
          ch == 0x0130 || ch == 0x0131 || ch == 0x0138 || ch == 0x0149 || ch == 0x0178 || ch == 0x017F;
      if (!unpaired && (ch % 2 == 0) == odd_first) ch = static_cast<char16_t>(ch - 1);
    }
  }
  return result;
}

// Which player sections the file holds, indexed by number.
std::vector<bool> present_sections(const settings_reader& file) {
  std::vector<bool> present(max_players + 1, false);
  for (const text& name : file.section_names()) {
    if (auto number = user_number_of(name)) present[static_cast<std::size_t>(*number)] = true;
  }
  return present;
}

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

player_record read_player(const settings_reader& file, std::int32_t number) {
  const text s = user_section(number);
  player_record r;
  r.name = file.read_text(s, key::user_name);
  r.rating = file.read_number(s, key::user_rating);
  r.games = file.read_number(s, key::user_games);
  r.wins = file.read_number(s, key::user_wins);
  return r;
}

std::int16_t stored_player_count(const settings_reader& file) {
  return count_players(file, present_sections(file));
}

loaded_players load_player_table(text_view settings_path) {
  return load_player_table(settings_reader(settings_path));
}

loaded_players load_player_table(const settings_reader& file) {
  loaded_players loaded;
  const std::int16_t count = stored_player_count(file);
  loaded.players.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 1; i <= count; ++i) loaded.players.push_back(read_player(file, i));
  loaded.last_user = file.read_text(section::game, key::last_user);
  return loaded;
}

current_player find_or_register_player(text_view settings_path, player_table& table, text_view typed_name) {
  const settings_reader file(settings_path);
  const std::vector<bool> present = present_sections(file);
  const std::int16_t stored = count_players(file, present);

  // Entries the file gained since the table was loaded.
  for (auto i = static_cast<std::int32_t>(table.size()) + 1; i <= stored; ++i) {
    table.push_back(read_player(file, i));
  }

  current_player player;
  bool found = false;
  const text wanted = name_in_capitals(typed_name);
  // The whole table is scanned: of several matching names the last decides.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (name_in_capitals(table[i].name) != wanted) continue;
    player.name = table[i].name;
    player.rating = table[i].rating;
    player.games = table[i].games;
    player.wins = table[i].wins;
    player.section = decimal_text(static_cast<std::int32_t>(i + 1));
    found = true;
  }

  if (!found) {
    player.name = text(typed_name);
    if (const auto number = free_number(table, present)) {
      const std::int32_t user_number =
          std::max<std::int32_t>(*number, file.read_number(section::game, key::user_number));
      write_setting(settings_path, section::game, key::user_number, static_cast<std::int16_t>(user_number));
      player.section = decimal_text(*number);
      const text s = user_section(*number);
      write_setting(settings_path, s, key::user_name, player.name);
      write_setting(settings_path, s, key::user_rating, std::int16_t{0});
      write_setting(settings_path, s, key::user_games, std::int16_t{0});
      write_setting(settings_path, s, key::user_wins, std::int16_t{0});
      const player_record entry{player.name, 0, 0, 0};
      if (static_cast<std::size_t>(*number) > table.size()) {
        table.push_back(entry);
      } else {
        table[static_cast<std::size_t>(*number - 1)] = entry;
      }
    }
  }

  write_setting(settings_path, section::game, key::last_user, player.name);
  return player;
}

}  // namespace lexor
