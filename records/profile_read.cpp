// Reading a settings file: the value of a key as the private-profile format
// gives it (blanks trimmed, one pair of quotes removed, cut to the buffer).
#include "records/profile_case.h"
#include "records/profile_editor.h"
#include "records/profile_file.h"
#include "records/profile_store.h"

namespace lexor {
namespace {

// One byte of the buffer is set aside, as for a terminating NUL: "hello" with a size of 4 gives
// "hel". The result still points into the caller's bytes.
std::string_view cut_view(std::string_view value, std::size_t buffer_size) {
  if (buffer_size == 0) return {};
  if (value.size() > buffer_size - 1) value = value.substr(0, buffer_size - 1);
  if (auto nul = value.find('\0'); nul != std::string_view::npos) value = value.substr(0, nul);
  return value;
}

std::string cut_value(std::string_view value, std::size_t buffer_size) {
  return std::string(cut_view(value, buffer_size));
}

// The size test keeps a lone quote from matching itself as both ends, which would make the length
// wrap below zero.
std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

}  // namespace

profile_snapshot::profile_snapshot(const std::filesystem::path& file) {
  // A file that is missing or fails to read gives no bytes, hence no sections, and every read()
  // returns its default.
  bytes_ = read_profile_bytes(file).bytes;
  index();
}

profile_snapshot profile_snapshot::from_bytes(std::string bytes) {
  profile_snapshot s;
  s.bytes_ = std::move(bytes);
  // Must follow the assignment: the index holds offsets into bytes_, not pointers, so it stays
  // valid when the snapshot moves.
  s.index();
  return s;
}

std::string_view profile_snapshot::value_of(const line_info& line, std::size_t buffer_size) const {
  const std::string_view value =
      std::string_view(bytes_).substr(line.value_begin, line.value_end - line.value_begin);
  // Quotes go before the cut, so they take no room: "abcd" in quotes with a size of 4 gives abc.
  return cut_view(unquote(value), buffer_size);
}

std::string profile_snapshot::read(std::string_view section, std::string_view key,
                                   std::string_view default_value, std::size_t buffer_size) const {
  const std::string folded_key = fold(trim_blanks(key));
  if (folded_key.empty()) return cut_value(default_value, buffer_size);
  if (const section_span* s = find_section(fold(trim_blanks(section)))) {
    if (const line_info* line = find_key(*s, folded_key)) {
      const std::string_view value = value_of(*line, buffer_size);
      // A key that is present but empty, or holds just a pair of quotes, gives the default too; no
      // later duplicate is tried.
      if (!value.empty()) return std::string(value);
    }
  }
  return cut_value(default_value, buffer_size);
}

void profile_snapshot::for_each_section(std::span<const std::string_view> keys, const section_visit& visit,
                                        std::size_t buffer_size) const {
  std::vector<std::string> folded_keys;
  folded_keys.reserve(keys.size());
  // Counts places in `keys`, not distinct names: a key asked for twice adds two, and its line
  // later takes two off `left`.
  std::size_t wanted = 0;
  for (std::string_view key : keys) {
    folded_keys.push_back(fold(trim_blanks(key)));
    if (!folded_keys.back().empty()) ++wanted;
  }
  std::vector<std::string_view> values(keys.size());
  std::vector<unsigned char> found(keys.size());
  for (const section_span& s : sections_) {
    // A repeated section is skipped whole, since find_section() reaches the first one alone.
    if (!s.first_of_name) continue;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // The vector is reused, so a value left from the section before must be cleared.
      values[k] = {};
      found[k] = folded_keys[k].empty();  // an empty key is never found
    }
    std::size_t left = wanted;
    for (std::size_t i = s.first_line + 1; i < s.end_line && left > 0; ++i) {
      const line_info& line = lines_[i];
      if (!line.is_key) continue;
      const std::string_view name = key_name(line);
      // Of duplicate keys the first one counts, as in read(); two keys asked
      // for in different case both get it.
      for (std::size_t k = 0; k < folded_keys.size(); ++k) {
        if (found[k] || !folds_to(name, folded_keys[k])) continue;
        found[k] = 1;
        values[k] = value_of(line, buffer_size);
        --left;
      }
    }
    // No default is filled in: a missing key and an empty one look alike. The views last as long
    // as the snapshot's bytes, but the next section overwrites the vector.
    visit(section_name(s), values);
  }
}

// In file order, repeated names included, unlike for_each_section().
std::vector<std::string> profile_snapshot::section_names() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const auto& s : sections_) names.emplace_back(section_name(s));
  return names;
}

std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value,
                                std::size_t buffer_size) {
  // Each call reads and indexes the whole file; several keys that must agree should come from one
  // snapshot.
  return profile_snapshot(file).read(section, key, default_value, buffer_size);
}

std::string profile_value_as_read(std::string_view value, std::size_t buffer_size) {
  return cut_value(unquote(trim_blanks(profile_line_value(value))), buffer_size);
}

}  // namespace lexor
