/*
 * Turns the program's UTF-16 texts into the bytes of the settings file and back, leaving the lock,
 * the line format and the rewrite to the profile layer. On a write, section, key and value all
 * pass through encode_setting. On a read, a settings_reader looks the encoded names up in a
 * snapshot, then decodes the value found and cuts it to its limit. The free read functions build a
 * reader for a single lookup. text_setting_as_read runs the same steps without a file, so a change
 * to storing or reading has to be made there too.
 */
#include "records/settings.h"

#include <algorithm>
#include <filesystem>

#include "records/file_safety.h"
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

// The bytes of a value that a read gives back, as a read into a 255-byte buffer gives them.
constexpr std::size_t value_bytes_read = 254;

// Windows-1251 into `out`, which keeps its storage.
void cp1251_into(std::string_view bytes, text& out) {
  out.resize(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Where char is signed, a byte from 0x80 up would be negative without the cast and pass the
    // test below as ASCII.
    const auto byte = static_cast<unsigned char>(bytes[i]);
    out[i] = byte < 0x80 ? char16_t{byte} : decode_cp1251(byte);
  }
}

// decode_setting into `out`.
void decode_into(std::string_view stored, text& out) {
  if (reads_as_utf8(stored)) {
    out = *decode_utf8_with_pairs(stored);  // well-formed, as reads_as_utf8 found
  } else {
    cp1251_into(stored, out);
  }
}

// A whole stored value as a read gives it back: the code page decided on all
// of its bytes, then cut to 254 bytes, and in UTF-8 only between characters,
// so that what is read is always a prefix of what was stored.
void value_as_read_into(std::string_view whole, text& out) {
  if (whole.size() <= value_bytes_read) return decode_into(whole, out);
  // Testing the cut bytes instead could go wrong: a cut inside a character leaves malformed UTF-8,
  // and the value would then be decoded as Windows-1251.
  if (!reads_as_utf8(whole)) return cp1251_into(whole.substr(0, value_bytes_read), out);
  // whole[end] is the first byte left out, and it exists because the value is longer than 254
  // bytes. While it is a continuation byte, the cut would split a character, so it moves back.
  // With one ASCII letter and then two-byte letters, characters start at 1, 3, ... 253; byte 254
  // continues the last of them, so end becomes 253.
  std::size_t end = value_bytes_read;
  while (end > 0 && (static_cast<unsigned char>(whole[end]) & 0xC0) == 0x80) --end;
  out = *decode_utf8_with_pairs(whole.substr(0, end));
}

text value_as_read(std::string_view whole) {
  text out;
  value_as_read_into(whole, out);
  return out;
}

}  // namespace

std::string encode_setting(text_view value) {
  // "Р°" is D0 B0 in Windows-1251, which is also the UTF-8 for "а" and would be read back as that.
  // It is therefore stored in UTF-8, as D0 A0 C2 B0. Plain ASCII takes the first return, its bytes
  // being the same either way.
  if (auto single = encode_cp1251(value); single && !reads_as_utf8(*single)) return *single;
  return encode_utf8(value);
}

text decode_setting(std::string_view stored) {
  text out;
  decode_into(stored, out);
  return out;
}

text read_setting(text_view file, text_view section, text_view key, text_view default_value) {
  return settings_reader(file).read(section, key, default_value);
}

namespace {

std::vector<profile_entry> encoded(std::span<const setting_entry> entries) {
  std::vector<profile_entry> result;
  result.reserve(entries.size());
  for (const setting_entry& e : entries) {
    result.push_back({encode_setting(e.section), encode_setting(e.key), encode_setting(e.value)});
  }
  return result;
}

}  // namespace

profile_write_result write_setting(text_view file, text_view section, text_view key, text_view value) {
  return write_profile_string(file_path(file), encode_setting(section), encode_setting(key),
                              encode_setting(value));
}

profile_write_result write_setting(text_view file, text_view section, text_view key, std::int16_t value) {
  return write_setting(file, section, key, decimal_text(value));
}

profile_write_result write_settings(text_view file, std::span<const setting_entry> entries) {
  return write_profile_strings(file_path(file), encoded(entries));
}

profile_write_result update_settings(text_view file, const settings_decision& decide) {
  return update_profile(file_path(file), [&decide](const profile_snapshot& doc) {
    // The lambda itself is never empty, so update_profile's own test cannot notice an empty
    // `decide`; calling one would throw. No entries means nothing to store. The reader only
    // borrows `doc`.
    return decide ? encoded(decide(settings_reader(doc))) : std::vector<profile_entry>();
  });
}

text write_failure_reason(const profile_write_result& failure) {
  switch (failure.failure) {
    case profile_failure::none: return {};
    case profile_failure::bad_name: return u"недопустимое имя раздела или ключа";
    case profile_failure::missing_folder: return u"папка файла не найдена";
    case profile_failure::no_permission: return u"нет прав на запись в файл или в его папку";
    case profile_failure::read_only_file: return u"файл доступен только для чтения";
    case profile_failure::read_only_disk: return u"диск доступен только для чтения";
    case profile_failure::not_a_file: return u"на месте файла находится папка или другой объект";
    case profile_failure::no_space: return u"на диске нет свободного места";
    case profile_failure::too_large: return u"файл слишком велик для файла настроек";
    case profile_failure::busy:
      return u"файл занят другой запущенной копией программы, которая слишком долго его не освобождает";
    case profile_failure::no_lock:
      return u"файловая система не позволяет заблокировать файл на время записи, а без этого "
             u"запись могла бы стереть игры другой копии программы";
    case profile_failure::refused_link: return text(refused_link_reason);
    case profile_failure::names_taken:
      return u"в папке файла кто-то занял своими файлами все имена, под которыми программа сохраняет "
             u"новую версию файла";
    case profile_failure::io_error: break;
  }
  // Reached by io_error and by a value outside the enumeration. An error number of 5 adds " (код
  // 5)"; 0 means no number is known and adds nothing.
  text reason = u"ошибка ввода-вывода";
  if (failure.error_number != 0) reason += u" (код " + decimal_text(failure.error_number) + u")";
  return reason;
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

// The limit counts stored bytes, not characters: 200 letters "я" take 200 bytes in Windows-1251
// and fit, but one added character outside that code page puts the whole value in UTF-8, at two
// bytes a letter, and it is cut.
bool fits_setting(text_view value) { return text_setting_as_read(value) == trim_spaces(value); }

// snapshot_ is taken from own_, so own_ must stay declared before it in the class: members are
// initialised in the order of declaration.
settings_reader::settings_reader(text_view file)
    : own_(std::make_unique<profile_snapshot>(file_path(file))), snapshot_(own_.get()) {}

settings_reader::settings_reader(const profile_snapshot& snapshot) : snapshot_(&snapshot) {}

text settings_reader::read(text_view section, text_view key, text_view default_value) const {
  const std::string stored = snapshot_->read(encode_setting(section), encode_setting(key), {}, whole_value);
  // The default is returned as given, neither cut nor trimmed.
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
  for (const std::string& name : snapshot_->section_names()) names.push_back(decode_setting(name));
  return names;
}

// Const although it decodes, since it writes through pointers to buffers that for_each_section
// owns. `k` is the position of the key in the list given there and is not checked.
text_view settings_reader::section_values::operator[](std::size_t k) const {
  if (!(*done_)[k]) {
    value_as_read_into(stored_[k], (*decoded_)[k]);
    (*done_)[k] = 1;
  }
  return (*decoded_)[k];
}

void settings_reader::for_each_section(std::span<const text_view> keys, const section_visit& visit) const {
  std::vector<std::string> encoded_keys;
  for (text_view key : keys) encoded_keys.push_back(encode_setting(key));
  // Views are taken only once encoded_keys is complete: a push_back that moves the strings would
  // leave earlier views dangling.
  const std::vector<std::string_view> key_views(encoded_keys.begin(), encoded_keys.end());
  // The texts are decoded into the same buffers section after section.
  std::vector<text> decoded(keys.size());
  std::vector<unsigned char> done(keys.size());
  section_values values;
  values.decoded_ = &decoded;
  values.done_ = &done;
  text name;
  snapshot_->for_each_section(
      key_views,
      [&](std::string_view stored_name, std::span<const std::string_view> stored) {
        decode_into(stored_name, name);
        // Without this, a value decoded for the previous section would be returned again for this
        // one.
        std::fill(done.begin(), done.end(), 0);
        values.stored_ = stored;
        visit(name, values);
      },
      whole_value);
}

}  // namespace lexor
