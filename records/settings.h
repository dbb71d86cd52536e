#pragma once
// The settings file "lexor.ini": every section and key of the program, and the
// two primitives through which all of it is read and written.
#include <cstdint>

#include "text/text.h"

namespace lexor {

inline constexpr text_view settings_file_name = u"lexor.ini";

namespace section {
inline constexpr text_view game = u"Game";
inline constexpr text_view voc = u"Voc";
inline constexpr text_view user_prefix = u"User";  // followed by the player's number
}  // namespace section

// Keys as the program reads them and as it writes them.
namespace key {
inline constexpr text_view user_number = u"UserNumber";
inline constexpr text_view last_user_read = u"LastUser";
inline constexpr text_view last_user_write = u"lastuser";
inline constexpr text_view last_level_read = u"LastLevel";
inline constexpr text_view last_level_write = u"lastlevel";
inline constexpr text_view who_starts = u"WhoStarts";
inline constexpr text_view computer_games_read = u"Computer_games";
inline constexpr text_view computer_games_write = u"computer_games";
inline constexpr text_view computer_wins_read = u"Computer_wins";
inline constexpr text_view computer_wins_write = u"computer_wins";
inline constexpr text_view computer_rating_read = u"Computer_rating";
inline constexpr text_view computer_rating_ratings = u"computer_rating";
inline constexpr text_view computer_rating_write = u"computer_rating";
inline constexpr text_view user_name_read = u"UserName";
inline constexpr text_view user_name_write = u"username";
inline constexpr text_view user_rating_read = u"UserRating";
inline constexpr text_view user_rating_write = u"userrating";
inline constexpr text_view user_games_read = u"UserGames";
inline constexpr text_view user_games_write = u"usergames";
inline constexpr text_view user_wins_read = u"UserWins";
inline constexpr text_view user_wins_write = u"userwins";
inline constexpr text_view voc_name = u"Vocname";
}  // namespace key

// The stored value, or default_value when there is none (missing file,
// section or key, or an empty value).
text read_setting(text_view file, text_view section, text_view key, text_view default_value = {});
void write_setting(text_view file, text_view section, text_view key, text_view value);
void write_setting(text_view file, text_view section, text_view key, std::int16_t value);

// The two ways every caller finishes a read.
text read_text_setting(text_view file, text_view section, text_view key);      // spaces trimmed
std::int16_t read_number_setting(text_view file, text_view section, text_view key);  // "" gives 0

// "User" followed by the decimal number.
text user_section(std::int32_t number);

}  // namespace lexor
