#pragma once
// The settings file "lexor.ini": the two primitives through which all of it is
// read and written, and their forms for many keys at once. Its sections and
// keys are in records/settings_keys.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/profile_file.h"
#include "text/text.h"

namespace lexor {

inline constexpr text_view settings_file_name = u"lexor.ini";

// Every function here reads the file afresh; none keeps a file open or a
// lock held after it returns. A write takes the file's lock (joining one the
// thread holds) and may wait for another copy of the program; reads never
// wait. `file` is a path in any form the text can hold; a settings file of
// any content is read without harm.

// The stored value, or default_value when there is none (missing file,
// section or key, or an empty value).
text read_setting(text_view file, text_view section, text_view key, text_view default_value = {});
// Fails, leaving the file as it was, when the file could not be written.
// Section and key are the names of records/settings_keys.h or a player's
// section; a value of any text is stored (line breaks as spaces).
profile_write_result write_setting(text_view file, text_view section, text_view key, text_view value);
profile_write_result write_setting(text_view file, text_view section, text_view key, std::int16_t value);

struct setting_entry {
  text section;
  text key;
  text value;
};
// Stores every entry in one rewrite of the file, with the bytes that the same
// write_setting calls in a row would leave; all or nothing.
profile_write_result write_settings(text_view file, std::span<const setting_entry> entries);

// Why a write failed, in Russian, for a message to the player: "на диске нет
// свободного места", "файл доступен только для чтения", ... Empty for a
// write that did not fail. The reason only, in small letters and without a
// full stop, to stand after the file's name in a sentence.
text write_failure_reason(const profile_write_result& failure);

// The two ways every caller finishes a read.
text read_text_setting(text_view file, text_view section, text_view key);            // spaces trimmed
std::int16_t read_number_setting(text_view file, text_view section, text_view key);  // "" gives 0

// "User" followed by the decimal number, or by the player's number as held
// in the game (the text is not checked). Pure.
text user_section(std::int32_t number);
text user_section(text_view number);

// What read_text_setting gives back for a value stored with write_setting. Pure.
text text_setting_as_read(text_view value);
// What read_number_setting gives back for a value stored with write_setting. Pure.
std::int16_t number_setting_as_read(text_view value);

// True when the value, stored and read back with read_text_setting, comes
// back as it was apart from its surrounding spaces. False for a value longer
// than the file keeps (254 bytes as stored), one holding a line break, tabs
// at its ends or a pair of enclosing quotes. Where the user types a name or
// picks a path, such a value should be refused rather than stored. Pure.
bool fits_setting(text_view value);

// How a text is stored: in Windows-1251, the settings file's own code page;
// in UTF-8 when the code page cannot hold it, or when its Windows-1251 bytes
// would themselves read as UTF-8. Pure; any text, unpaired surrogates too.
std::string encode_setting(text_view value);
// How stored bytes are read: as UTF-8 when they are well-formed UTF-8 and not
// plain ASCII (a character beyond U+FFFF as its surrogate pair), as
// Windows-1251 otherwise. A read decides this on the whole stored value before
// it cuts the value to 254 bytes, and cuts UTF-8 only between characters.
// Pure; any bytes.
text decode_setting(std::string_view stored);

// The settings file read once, for operations that read many keys in a row
// (the same answers as read_setting while the file does not change). Not
// copyable; one thread at a time.
class settings_reader {
 public:
  // Reads the file (no lock) and owns what it read.
  explicit settings_reader(text_view file);
  // Reads a file already read; the snapshot must outlive the reader.
  explicit settings_reader(const profile_snapshot& snapshot);

  // read_setting, read_text_setting and read_number_setting on the file as read.
  text read(text_view section, text_view key, text_view default_value = {}) const;
  text read_text(text_view section, text_view key) const;
  std::int16_t read_number(text_view section, text_view key) const;
  // Section names in file order.
  std::vector<text> section_names() const;

  // The values of the keys asked for in one section of a pass, as read()
  // gives them ("" when missing). Each is decoded when it is first asked
  // for; the views hold only during the visit.
  class section_values {
   public:
    std::size_t size() const { return stored_.size(); }
    text_view operator[](std::size_t k) const;

   private:
    friend class settings_reader;
    std::span<const std::string_view> stored_;
    std::vector<text>* decoded_ = nullptr;
    std::vector<unsigned char>* done_ = nullptr;
  };

  // Every section that read() searches (the first of each name), in file
  // order, in one pass over the file: visit(name, values) with the values of
  // `keys` in it. `values` and the name hold only during that one visit;
  // `visit` may read through this reader, but not destroy it.
  using section_visit = std::function<void(text_view section, const section_values& values)>;
  void for_each_section(std::span<const text_view> keys, const section_visit& visit) const;

 private:
  std::unique_ptr<profile_snapshot> own_;
  const profile_snapshot* snapshot_ = nullptr;
};

// A read-modify-write of the settings file in one pass, under its lock (so a
// second copy of the program waits for it): `decide` reads the file as it is
// now and names the values to store, which are stored in one rewrite, or not
// at all when they would change no byte of the file (update_profile).
// `decide` is called exactly once, also when the lock or the read fails (as
// update_profile tells; the failure is then returned and nothing stored); it
// must not write the settings file itself, and its reader lasts for the call
// only.
using settings_decision = std::function<std::vector<setting_entry>(const settings_reader& file)>;
profile_write_result update_settings(text_view file, const settings_decision& decide);

}  // namespace lexor
