#include "records/settings.h"

#include <filesystem>

#include "records/settings_keys.h"
#include "text/code_page.h"
#include "text/number_text.h"
#include "text/strings.h"
#include "text/utf8.h"

namespace lexor {
namespace {

std::filesystem::path file_path(text_view file) { return std::filesystem::path(encode_utf8(file)); }

// Bytes that a reader would take for UTF-8.
bool reads_as_utf8(std::string_view bytes) { return !is_ascii(bytes) && is_valid_utf8(bytes); }

// The bytes of a value that a read gives back, as the classic 255-byte buffer did.
constexpr std::size_t value_bytes_read = 254;

// A whole stored value as a read gives it back: the code page decided on all
// of its bytes, then cut to 254 bytes, and in UTF-8 only between characters,
// so that what is read is always a prefix of what was stored.
text value_as_read(std::string_view whole) {
  if (whole.size() <= value_bytes_read) return decode_setting(whole);
  if (!reads_as_utf8(whole)) return decode_cp1251(whole.substr(0, value_bytes_read));
  std::size_t end = value_bytes_read;
  while (end > 0 && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) --end;
  return *decode_utf8_with_pairs(whole.substr(0, end));
}

}  // namespace

std::string encode_setting(text_view value) {
  if (auto single = encode_cp1251(value); single && !reads_as_utf8(*single)) return *single;
  return encode_utf8(value);
}

text decode_setting(std::string_view stored) {
  if (reads_as_utf8(stored)) {
    if (auto wide = decode_utf8_with_pairs(stored)) return *wide;
  }
  return decode_cp1251(stored);
}

text read_setting(text_view file, text_view section, text_view key, text_view default_value) {
  return settings_reader(file).read(section, key, default_value);
}

void write_setting(text_view file, text_view section, text_view key, text_view value) {
  write_profile_string(file_path(file), encode_setting(section), encode_setting(key), encode_setting(value));
}

void write_setting(text_view file, text_view section, text_view key, std::int16_t value) {
  write_setting(file, section, key, decimal_text(value));
}

text read_text_setting(text_view file, text_view section, text_view key) {
  return settings_reader(file).read_text(section, key);
}

std::int16_t read_number_setting(text_view file, text_view section, text_view key) {
  return settings_reader(file).read_number(section, key);
}

text user_section(std::int32_t number) { return user_section(decimal_text(number)); }

text user_section(text_view number) { return text(section::user_prefix) + text(number); }

text text_setting_as_read(text_view value) {
  return trim_spaces(value_as_read(profile_value_as_read(encode_setting(value), whole_value)));
}

std::int16_t number_setting_as_read(text_view value) { return stored_int16(text_setting_as_read(value)); }

bool fits_setting(text_view value) { return text_setting_as_read(value) == trim_spaces(value); }

settings_reader::settings_reader(text_view file) : snapshot_(file_path(file)) {}

text settings_reader::read(text_view section, text_view key, text_view default_value) const {
  const std::string stored = snapshot_.read(encode_setting(section), encode_setting(key), {}, whole_value);
  return stored.empty() ? text(default_value) : value_as_read(stored);
}

text settings_reader::read_text(text_view section, text_view key) const {
  return trim_spaces(read(section, key));
}

std::int16_t settings_reader::read_number(text_view section, text_view key) const {
  return stored_int16(read_text(section, key));
}

std::vector<text> settings_reader::section_names() const {
  std::vector<text> names;
  for (const std::string& name : snapshot_.section_names()) names.push_back(decode_setting(name));
  return names;
}

}  // namespace lexor
