// The settings file: any file is read without harm; a write then stores one
// key, which reads back as written, and leaves every other key as it was.
// The reads are held against a small model of the file kept here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "records/profile_file.h"
#include "records/settings.h"
#include "records/settings_keys.h"
#include "text/code_page.h"
#include "text/letter_case.h"
#include "text/strings.h"

namespace {

using lexor::text;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Names match as the code page's letters without regard to case.
text folded(std::string_view name) { return lexor::to_lower(lexor::decode_cp1251(name)); }

struct model_key {
  std::string name;
  std::string value;  // as it stands on its line, trimmed
};
struct model_section {
  std::string name;
  std::vector<model_key> keys;
};

// The file as lines ending in CR LF, CR or LF, after a UTF-8 byte-order mark
// if there is one; a "[name]" line opens a section, a "name=value" line
// inside one is a key, ';' starts a comment.
std::vector<model_section> model_of(std::string_view bytes) {
  std::vector<model_section> sections;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    const std::string_view line = trimmed(bytes.substr(0, end));
    std::size_t next = end;
    if (next < bytes.size()) next += bytes.substr(end, 2) == "\r\n" ? 2 : 1;
    bytes.remove_prefix(next);
    if (!line.empty() && line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close != std::string_view::npos)
        sections.push_back({std::string(trimmed(line.substr(1, close - 1))), {}});
    } else if (!line.empty() && line.front() != ';' && !sections.empty()) {
      const std::size_t eq = line.find('=');
      if (eq != std::string_view::npos)
        sections.back().keys.push_back(
            {std::string(trimmed(line.substr(0, eq))), std::string(trimmed(line.substr(eq + 1)))});
    }
  }
  return sections;
}

// What the model says a read gives: the first section of the name, the first
// key of the name in it, without one pair of enclosing quotes, cut to 254
// bytes and at a NUL; nothing for an empty value.
std::string model_read(const std::vector<model_section>& sections, std::string_view section,
                       std::string_view key) {
  const text s = folded(trimmed(section)), k = folded(trimmed(key));
  if (k.empty()) return {};
  for (const model_section& candidate : sections) {
    if (folded(candidate.name) != s) continue;
    for (const model_key& entry : candidate.keys) {
      if (folded(entry.name) != k) continue;
      std::string_view v = entry.value;
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      v = v.substr(0, std::min<std::size_t>(v.size(), 254));
      return std::string(v.substr(0, std::min(v.size(), v.find('\0'))));
    }
    return {};  // only the first section of a name counts
  }
  return {};
}

// A section or key name: one of the program's own, or any short byte string.
std::string any_name(FuzzedDataProvider& data, const std::vector<std::string_view>& usual) {
  const auto pick = data.ConsumeIntegralInRange<std::size_t>(0, usual.size());
  if (pick < usual.size()) return std::string(usual[pick]);
  return data.ConsumeRandomLengthString(16);
}

bool storable_section(std::string_view s) {
  return trimmed(s).find_first_of(std::string_view("]\r\n\0", 4)) == std::string_view::npos;
}
bool storable_key(std::string_view k) {
  k = trimmed(k);
  return !k.empty() && k.front() != ';' && k.front() != '[' &&
         k.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string section = any_name(input, {"Game", "Voc", "User1", "user2", "GAME"});
  const std::string key = any_name(input, {"UserNumber", "lastuser", "Vocname", "username", "UserGames"});
  const std::string value = input.ConsumeRandomLengthString(300);
  const text typed = lexor::fuzz::any_text(input, 40);
  const std::string before = input.ConsumeRemainingBytesAsString();

  const auto file = lexor::fuzz::scratch_folder() / "lexor.ini";
  lexor::fuzz::write_file(file, before);

  // Reads of the file as it came, against the model.
  const auto old_model = model_of(before);
  const lexor::profile_snapshot old_file(file);
  for (const auto& s : old_model)
    for (const auto& k : s.keys)
      FUZZ_CHECK(old_file.read(s.name, k.name) == model_read(old_model, s.name, k.name));
  FUZZ_CHECK(old_file.read(section, key, "default") ==
             (model_read(old_model, section, key).empty() ? "default" : model_read(old_model, section, key)));

  // One write: refused names leave the file as it was; otherwise the key
  // reads back as written and every other key as before.
  const bool stored = static_cast<bool>(lexor::write_profile_string(file, section, key, value));
  const std::string after = lexor::fuzz::read_file(file);
  FUZZ_CHECK(stored == (storable_section(section) && storable_key(key)));
  if (!stored) {
    FUZZ_CHECK(after == before);
    return 0;
  }
  FUZZ_CHECK(lexor::read_profile_string(file, section, key) == lexor::profile_value_as_read(value));
  const auto new_model = model_of(after);
  const lexor::profile_snapshot new_file(file);
  const text target_section = folded(trimmed(section)), target_key = folded(trimmed(key));
  for (const auto& s : old_model)
    for (const auto& k : s.keys) {
      if (folded(s.name) == target_section && folded(k.name) == target_key) continue;
      FUZZ_CHECK(new_file.read(s.name, k.name) == old_file.read(s.name, k.name));
    }
  for (const auto& s : new_model)
    for (const auto& k : s.keys)
      FUZZ_CHECK(new_file.read(s.name, k.name) == model_read(new_model, s.name, k.name));
  // The sections stay, in their order; a new one goes at the end.
  std::vector<std::string> names = old_file.section_names();
  const bool had_section = std::any_of(old_model.begin(), old_model.end(), [&](const model_section& s) {
    return folded(s.name) == target_section;
  });
  if (!had_section) names.emplace_back(trimmed(section));
  FUZZ_CHECK(new_file.section_names() == names);

  // A text through the program's settings layer reads back as typed, apart
  // from surrounding spaces, whenever the layer says it fits.
  const text path = file.u16string();
  lexor::write_setting(path, lexor::section::game, lexor::key::last_user, typed);
  if (lexor::fits_setting(typed))
    FUZZ_CHECK(lexor::read_text_setting(path, lexor::section::game, lexor::key::last_user) ==
               lexor::trim_spaces(typed));
  return 0;
}
