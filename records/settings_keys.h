#pragma once
// Every section and key of the settings file. Only records/ names them; the
// rest of the program goes through the operations of the player registry, the
// ratings table and records/game_settings.h.
//
// Keys match without regard to letter case, so each key has one name: the
// spelling the program writes. A key already in the file keeps the spelling
// it has there; a new one is written in this one.
#include "text/text.h"

namespace lexor {

namespace section {
inline constexpr text_view game = u"Game";
inline constexpr text_view voc = u"Voc";
inline constexpr text_view user_prefix = u"User";  // followed by the player's number
}  // namespace section

namespace key {
// Section "Game".
inline constexpr text_view user_number = u"UserNumber";
inline constexpr text_view last_user = u"lastuser";
inline constexpr text_view last_level = u"lastlevel";
inline constexpr text_view who_starts = u"WhoStarts";
inline constexpr text_view computer_games = u"computer_games";
inline constexpr text_view computer_wins = u"computer_wins";
inline constexpr text_view computer_rating = u"computer_rating";
// A player's section.
inline constexpr text_view user_name = u"username";
inline constexpr text_view user_rating = u"userrating";
inline constexpr text_view user_games = u"usergames";
inline constexpr text_view user_wins = u"userwins";
// Section "Voc".
inline constexpr text_view voc_name = u"Vocname";
}  // namespace key

}  // namespace lexor
