#pragma once
// What the game keeps in the settings file besides the player registry: the
// record the parameters dialog opens with, the choices stored from that
// dialog, and the statistics of a finished game.
#include <cstdint>
#include <functional>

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
  bool last_level_stored{};   // false when the file holds no level (a first start)
  std::int16_t who_starts{};  // as stored: 0 the computer moves first, any other value the player
  text dictionary;            // the dictionary path, spaces trimmed; see names_no_dictionary
};

// Reads the file once (no lock, no write).
parameters_record load_parameters_data(text_view settings_path);

// What the parameters dialog's opening does with the file, in one read of
// it: the record, and "WhoStarts" stored back as 1 or 0 (1 for any stored
// value but 0). The file is rewritten only when it does not hold that line
// already. The record is filled also when the store fails (it is not told:
// the store is repeated at Start).
parameters_record open_parameters_data(text_view settings_path);

// True when a stored dictionary path names no dictionary: empty or "*". Pure.
bool names_no_dictionary(text_view path);

// Each store_ function writes one key (records/settings.h: it may wait for
// the lock) and returns the store's result for the caller to tell.
// Who makes the first move from the next Start: 1 the player, 0 the computer.
profile_write_result store_who_starts(text_view settings_path, bool player_starts);
// The dictionary chosen in the parameters dialog (empty after a cancel).
profile_write_result store_dictionary(text_view settings_path, text_view path);
// The level field's text, stored unchanged.
profile_write_result store_level(text_view settings_path, text_view level_text);
// The level that the text stored by store_level reads back as when the dialog
// next opens; a game started with that text plays at this level. Pure.
std::int16_t level_as_read_back(text_view level_text);

// Adds a finished game to both sides' figures: the games and wins given are
// those the file holds; the function counts the game and sets both ratings.
// It runs under the file's lock, so it must neither write the settings file
// nor wait for anything another copy of the program does.
using game_count = std::function<void(side_statistics& player, side_statistics& computer)>;

struct stored_statistics {
  side_statistics player;    // as stored, or as they would have been
  side_statistics computer;  // when the write failed
  profile_write_result store;
};

// The end of a game, in one pass under the file's lock, so that games ended
// by two copies of the program on one file both count: reads the player's
// games and wins (from the section of player_section; none when it is empty)
// and the computer's as the file holds them now, lets `count` add the game,
// and stores the player's rating, games and wins, then the computer's
// rating, games and wins, in one rewrite. A figure the file does not hold
// (no file, section or key) is taken from the ones the game started with.
// `count` is called exactly once, also when the store then fails (on the
// figures the game started with when the file could not be read), so the
// result always holds the game counted; result.store says whether it
// reached the file, and the caller tells the player when it did not.
stored_statistics store_game_statistics(text_view settings_path, text_view player_section,
                                        const side_statistics& player_started,
                                        const side_statistics& computer_started, const game_count& count);

}  // namespace lexor
