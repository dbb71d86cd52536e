#include "records/game_settings.h"

#include "records/settings.h"
#include "records/settings_keys.h"

namespace lexor {

parameters_record load_parameters_data(text_view settings_path) {
  const settings_reader file(settings_path);
  parameters_record r;
  r.players = load_player_table(file);
  r.computer.games = file.read_number(section::game, key::computer_games);
  r.computer.wins = file.read_number(section::game, key::computer_wins);
  r.computer.rating = file.read_number(section::game, key::computer_rating);
  r.last_level = file.read_number(section::game, key::last_level);
  r.who_starts = file.read_number(section::game, key::who_starts);
  r.dictionary = file.read_text(section::voc, key::voc_name);
  return r;
}

bool names_no_dictionary(text_view path) { return path.empty() || path == u"*"; }

void store_who_starts(text_view settings_path, bool player_starts) {
  write_setting(settings_path, section::game, key::who_starts,
                static_cast<std::int16_t>(player_starts ? 1 : 0));
}

void store_dictionary(text_view settings_path, text_view path) {
  write_setting(settings_path, section::voc, key::voc_name, path);
}

void store_level(text_view settings_path, text_view level_text) {
  write_setting(settings_path, section::game, key::last_level, level_text);
}

std::int16_t level_as_read_back(text_view level_text) { return number_setting_as_read(level_text); }

void store_game_statistics(text_view settings_path, const finished_game& game) {
  if (!game.player_section.empty()) {
    const text user = user_section(game.player_section);
    write_setting(settings_path, user, key::user_rating, game.player.rating);
    write_setting(settings_path, user, key::user_games, game.player.games);
    write_setting(settings_path, user, key::user_wins, game.player.wins);
  }
  write_setting(settings_path, section::game, key::computer_rating, game.computer.rating);
  write_setting(settings_path, section::game, key::computer_games, game.computer.games);
  write_setting(settings_path, section::game, key::computer_wins, game.computer.wins);
}

}  // namespace lexor
