#pragma once
// The settings file "lexor.ini": every section and key of the program, and the
// two primitives through which all of it is read and written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/profile_file.h"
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
text read_text_setting(text_view file, text_view section, text_view key);            // spaces trimmed
std::int16_t read_number_setting(text_view file, text_view section, text_view key);  // "" gives 0

// "User" followed by the decimal number.
text user_section(std::int32_t number);

// True when the value, stored and read back with read_text_setting, comes
// back as it was apart from its surrounding spaces. False for a value longer
// than the file keeps (254 bytes as stored), one holding a line break, tabs
// at its ends or a pair of enclosing quotes. Where the user types a name or
// picks a path, such a value should be refused rather than stored.
bool fits_setting(text_view value);

// How a text is stored: in Windows-1251, as settings files always were; in
// UTF-8 when the code page cannot hold it, or when its Windows-1251 bytes
// would themselves read as UTF-8.
std::string encode_setting(text_view value);
// How stored bytes are read: as UTF-8 when they are well-formed UTF-8 and not
// plain ASCII, as Windows-1251 otherwise.
text decode_setting(std::string_view stored);

// The settings file read once, for operations that read many keys in a row
// (the same answers as read_setting while the file does not change).
class settings_reader {
 public:
  explicit settings_reader(text_view file);

  text read(text_view section, text_view key, text_view default_value = {}) const;
  text read_text(text_view section, text_view key) const;
  std::int16_t read_number(text_view section, text_view key) const;
  // Section names in file order.
  std::vector<text> section_names() const;

 private:
  profile_snapshot snapshot_;
};

}  // namespace lexor
