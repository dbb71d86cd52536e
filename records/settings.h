#pragma once
// The settings file "lexor.ini": the two primitives through which all of it is
// read and written. Its sections and keys are in records/settings_keys.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/profile_file.h"
#include "text/text.h"

namespace lexor {

inline constexpr text_view settings_file_name = u"lexor.ini";

// The stored value, or default_value when there is none (missing file,
// section or key, or an empty value).
text read_setting(text_view file, text_view section, text_view key, text_view default_value = {});
void write_setting(text_view file, text_view section, text_view key, text_view value);
void write_setting(text_view file, text_view section, text_view key, std::int16_t value);

// The two ways every caller finishes a read.
text read_text_setting(text_view file, text_view section, text_view key);            // spaces trimmed
std::int16_t read_number_setting(text_view file, text_view section, text_view key);  // "" gives 0

// "User" followed by the decimal number, or by the player's number as held in the game.
text user_section(std::int32_t number);
text user_section(text_view number);

// What read_text_setting gives back for a value stored with write_setting.
text text_setting_as_read(text_view value);
// What read_number_setting gives back for a value stored with write_setting.
std::int16_t number_setting_as_read(text_view value);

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
// plain ASCII (a character beyond U+FFFF as its surrogate pair), as
// Windows-1251 otherwise. A read decides this on the whole stored value before
// it cuts the value to 254 bytes, and cuts UTF-8 only between characters.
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
