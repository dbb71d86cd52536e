#pragma once
// The players known by name, with their statistics, as stored in the settings file.
#include <cstdint>
#include <functional>
#include <vector>

#include "records/settings.h"
#include "text/text.h"

namespace lexor {

struct player_record {
  text name;
  std::int16_t rating = 0;
  std::int16_t games = 0;
  std::int16_t wins = 0;
};

// Entry i (1-based) is the player of section "User" i.
using player_table = std::vector<player_record>;

struct loaded_players {
  player_table players;
  text last_user;  // "LastUser", spaces trimmed
};

// How many player entries the file holds: "UserNumber", but never fewer than
// the highest "User" section present, so that no stored player is hidden by a
// spoilt count (negative, garbage or too low) and none is overwritten later.
// Sections missing below that count give entries with an empty name.
// At most 32767; reads only the reader it is given.
std::int16_t stored_player_count(const settings_reader& file);

// One pass over the file's player sections (those of load_player_table):
// visit(number, values) with the values of "UserName", "UserRating",
// "UserGames" and "UserWins" in this order, each decoded when asked for.
// Gives stored_player_count; numbers up to it without a section are not
// visited. Numbers come in file order, each at most once, from 1 to 32767;
// the values hold only during the visit.
using player_section_visit =
    std::function<void(std::int32_t number, const settings_reader::section_values& values)>;
std::int16_t for_each_player_section(const settings_reader& file, const player_section_visit& visit);

// A number as the file's reads give it (read_number_setting): the text,
// spaces trimmed, as a 16-bit whole number. Pure; any text.
std::int16_t stored_number(text_view value);

// Rebuilds the table from the file, in one pass over it: entry i holds the
// name (spaces trimmed), rating, games and wins of section "User" i; missing
// keys read as "" and 0. The caller owns the table it gets; no lock is
// taken and nothing is written.
loaded_players load_player_table(text_view settings_path);
loaded_players load_player_table(const settings_reader& file);

// The player the game is played for: found by name or registered anew.
struct current_player {
  text name;     // stored form when found, typed form when new
  text section;  // decimal number of the player's entry; empty only when
                 // all 32767 numbers are taken and the player could not be stored
  std::int16_t rating = 0;
  std::int16_t games = 0;
  std::int16_t wins = 0;
  profile_write_result store;  // how the registration and "lastuser" were stored
};

// Looks typed_name up in the table, blind to letter case in every script
// (Unicode simple case folding: "ZOË" is "Zoë", ё is Ё), registers
// it in the file and the table when new, and stores it as "lastuser", all in
// one rewrite of the file under its lock. The player is found or registered
// in the table even when the file cannot be written. Players
// the file holds beyond the table (stored meanwhile by another program) are
// first added to the table, so that entry i stays the player of section "User" i
// and a new player always gets a number of its own.
// `table` is the caller's (loaded from this file before, or empty) and is
// changed in place; typed_name is any text (the parameters dialog has
// refused the names that cannot be stored). Waits for the lock as every write;
// a failed store is in .store, for the caller to tell.
current_player find_or_register_player(text_view settings_path, player_table& table, text_view typed_name);

}  // namespace lexor
