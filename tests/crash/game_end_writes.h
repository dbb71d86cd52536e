#pragma once
// What the end of a game stores in the settings file, as the writer and the
// crash test share it: the player's three statistics in the section of
// player 1, then the computer's three in [Game], in this order, all in the
// one rewrite of the program's game end. Loop n of the writer stores
// value(n, i) into the value i.
#include <array>
#include <cstdint>

#include "records/game_settings.h"
#include "records/settings_keys.h"
#include "text/text.h"

namespace lexor::crash {

struct stored_value {
  text_view section;
  text_view key;  // as the program writes it
};

inline constexpr text_view player_number = u"1";  // as a game holds it
inline constexpr text_view player_section = u"User1";

inline constexpr std::array<stored_value, 6> game_end_values = {{
    {player_section, key::user_rating},
    {player_section, key::user_games},
    {player_section, key::user_wins},
    {section::game, key::computer_rating},
    {section::game, key::computer_games},
    {section::game, key::computer_wins},
}};

// Different for every value and for consecutive loops, within 16 bits.
inline std::int16_t value(std::int64_t loop, std::size_t index) {
  return static_cast<std::int16_t>((loop % 5000) * 6 + static_cast<std::int64_t>(index));
}

// One finished game, stored as the program's game end stores it.
inline void store_game_end(text_view file, std::int64_t loop) {
  store_game_statistics(file, player_number, {}, {},
                        [loop](side_statistics& player, side_statistics& computer) {
                          player = {value(loop, 0), value(loop, 1), value(loop, 2)};
                          computer = {value(loop, 3), value(loop, 4), value(loop, 5)};
                        });
}

}  // namespace lexor::crash
