#pragma once
// What the game keeps in the settings file besides the player registry: the
// record the parameters dialog opens with, the choices stored from that
// dialog, and the statistics of a finished game.
#include <cstdint>

#include "records/player_registry.h"
#include "text/text.h"

namespace lexor {

// One side's figures: rating (0 to 100), games played, games won.
struct side_statistics {
  std::int16_t rating = 0;
  std::int16_t games = 0;
  std::int16_t wins = 0;

  friend bool operator==(const side_statistics&, const side_statistics&) = default;
};

// Everything the parameters dialog fills itself with, read from the file in
// one go. Missing keys read as "" and 0.
struct parameters_record {
  loaded_players players;     // the player table and "LastUser"
  side_statistics computer;   // the computer's statistics
  std::int16_t last_level{};  // the level of the last started game, as a number
  std::int16_t who_starts{};  // as stored: 0 the computer moves first, any other value the player
  text dictionary;            // the dictionary path, spaces trimmed; see names_no_dictionary
};

parameters_record load_parameters_data(text_view settings_path);

// True when a stored dictionary path names no dictionary: empty or "*".
bool names_no_dictionary(text_view path);

// Who makes the first move from the next Start: 1 the player, 0 the computer.
void store_who_starts(text_view settings_path, bool player_starts);
// The dictionary chosen in the parameters dialog (empty after a cancel).
void store_dictionary(text_view settings_path, text_view path);
// The level field's text, stored unchanged.
void store_level(text_view settings_path, text_view level_text);
// The level that the text stored by store_level reads back as when the dialog
// next opens; a game started with that text plays at this level.
std::int16_t level_as_read_back(text_view level_text);

// How a game ended, for both sides. The statistics are those after this
// game, as the engine computed them from the ones it started with; the two
// flags say what this game added (a game to each side, and a win to each
// side that won), so that the counts could as well be added to what the file
// holds at the time of writing.
struct finished_game {
  text player_section;  // the player's number; empty when the player has no section
  bool player_won = false;
  bool computer_won = false;
  side_statistics player;
  side_statistics computer;
};

// The player's rating, games and wins into the player's section (skipped
// when there is none), then the computer's rating, games and wins into "Game".
void store_game_statistics(text_view settings_path, const finished_game& game);

}  // namespace lexor
