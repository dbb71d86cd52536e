/*
 * Moves the game's choices and figures between the settings file and plain records. Reads that
 * only fill a record go through a settings_reader, and single choices go out through
 * write_setting. Where the lines to store depend on what the file holds, the work is done in a
 * callback given to update_settings, which passes its findings out through captured references and
 * returns the entries to store.
 */
#include "records/game_settings.h"

#include <vector>

#include "records/settings.h"
#include "records/settings_keys.h"
#include "text/number_text.h"

namespace lexor {

namespace {

parameters_record read_parameters(const settings_reader& file) {
  parameters_record r;
  r.players = load_player_table(file);
  r.computer.games = file.read_number(section::game, key::computer_games);
  r.computer.wins = file.read_number(section::game, key::computer_wins);
  r.computer.rating = file.read_number(section::game, key::computer_rating);
  r.last_level = file.read_number(section::game, key::last_level);
  // A missing key and a stored "0" both give the number 0, so the text decides: "0" sets this
  // flag, a missing or empty value leaves it false.
  r.last_level_stored = !file.read_text(section::game, key::last_level).empty();
  r.who_starts = file.read_number(section::game, key::who_starts);
  r.dictionary = file.read_text(section::voc, key::voc_name);
  return r;
}

setting_entry who_starts_entry(bool player_starts) {
  return {text(section::game), text(key::who_starts), player_starts ? u"1" : u"0"};
}

}  // namespace

parameters_record load_parameters_data(text_view settings_path) {
  return read_parameters(settings_reader(settings_path));
}

parameters_record open_parameters_data(text_view settings_path) {
  parameters_record r;
  update_settings(settings_path, [&r](const settings_reader& file) {
    r = read_parameters(file);
    // A stored 7 goes back as "1", while the record keeps the 7 it read.
    return std::vector<setting_entry>{who_starts_entry(r.who_starts != 0)};
  });
  return r;
}

bool names_no_dictionary(text_view path) { return path.empty() || path == u"*"; }

profile_write_result store_who_starts(text_view settings_path, bool player_starts) {
  const setting_entry entry = who_starts_entry(player_starts);
  return write_setting(settings_path, entry.section, entry.key, entry.value);
}

profile_write_result store_dictionary(text_view settings_path, text_view path) {
  return write_setting(settings_path, section::voc, key::voc_name, path);
}

profile_write_result store_level(text_view settings_path, text_view level_text) {
  return write_setting(settings_path, section::game, key::last_level, level_text);
}

std::int16_t level_as_read_back(text_view level_text) { return number_setting_as_read(level_text); }

stored_statistics store_game_statistics(text_view settings_path, text_view player_section,
                                        const side_statistics& player_started,
                                        const side_statistics& computer_started, const game_count& count) {
  stored_statistics result;
  result.store = update_settings(settings_path, [&](const settings_reader& file) {
    // The text is tested, not the number, so a stored "0" counts as a figure. With 12 games at the
    // start, "0" in the file gives 0 and a missing key gives 12.
    const auto stored_or = [&file](text_view section, text_view key, std::int16_t started) {
      const text value = file.read_text(section, key);
      return value.empty() ? started : stored_int16(value);
    };
    // The ratings stay those given by the caller; only games and wins are read again.
    side_statistics player = player_started;
    side_statistics computer = computer_started;
    const text user = player_section.empty() ? text() : user_section(player_section);
    if (!user.empty()) {
      player.games = stored_or(user, key::user_games, player.games);
      player.wins = stored_or(user, key::user_wins, player.wins);
    }
    computer.games = stored_or(section::game, key::computer_games, computer.games);
    computer.wins = stored_or(section::game, key::computer_wins, computer.wins);
    // Counting comes after the re-read and before the entries are built: if the game started at 4
    // games and the file now says 5, adding one stores 6, not 5.
    if (count) count(player, computer);
    result.player = player;
    result.computer = computer;

    std::vector<setting_entry> entries;
    // A player the registry could not give a section plays unstored.
    if (!user.empty()) {
      entries.push_back({user, text(key::user_rating), decimal_text(player.rating)});
      entries.push_back({user, text(key::user_games), decimal_text(player.games)});
      entries.push_back({user, text(key::user_wins), decimal_text(player.wins)});
    }
    entries.push_back({text(section::game), text(key::computer_rating), decimal_text(computer.rating)});
    entries.push_back({text(section::game), text(key::computer_games), decimal_text(computer.games)});
    entries.push_back({text(section::game), text(key::computer_wins), decimal_text(computer.wins)});
    return entries;
  });
  return result;
}

}  // namespace lexor
