#include "records/profile_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

#include "records/profile_lock.h"
#include "records/profile_store.h"
#include "text/strings.h"

namespace lexor {
namespace {

// Case folding of the code page: Latin A-Z and the Cyrillic capitals of
// Windows-1251 to their small letters.
constexpr std::array<unsigned char, 256> make_fold_table() {
  std::array<unsigned char, 256> t{};
  for (std::size_t i = 0; i < 256; ++i) t[i] = static_cast<unsigned char>(i);
  for (std::size_t i = 'A'; i <= 'Z'; ++i) t[i] = static_cast<unsigned char>(i + 32);
  for (std::size_t i = 0xC0; i <= 0xDF; ++i) t[i] = static_cast<unsigned char>(i + 32);
  constexpr unsigned char pairs[][2] = {
      {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
      {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
      {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
  };
  for (const auto& p : pairs) t[p[0]] = p[1];
  return t;
}
constexpr auto fold_table = make_fold_table();

std::string fold(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(fold_table[static_cast<unsigned char>(c)]);
  return r;
}

std::string_view trim(std::string_view s) { return trimmed(s, std::string_view(" \t")); }

// True when `name` folds to `folded`, without making the folded copy.
bool folds_to(std::string_view name, std::string_view folded) {
  if (name.size() != folded.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (fold_table[static_cast<unsigned char>(name[i])] != static_cast<unsigned char>(folded[i]))
      return false;
  }
  return true;
}

// FNV-1a of a folded name.
std::size_t folded_hash(std::string_view folded) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : folded) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

std::string_view cut_view(std::string_view value, std::size_t buffer_size) {
  if (buffer_size == 0) return {};
  if (value.size() > buffer_size - 1) value = value.substr(0, buffer_size - 1);
  if (auto nul = value.find('\0'); nul != std::string_view::npos) value = value.substr(0, nul);
  return value;
}

std::string cut_value(std::string_view value, std::size_t buffer_size) {
  return std::string(cut_view(value, buffer_size));
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

bool valid_section_name(std::string_view name) {
  return name.find_first_of(std::string_view("]\r\n\0", 4)) == std::string_view::npos;
}

bool valid_key_name(std::string_view name) {
  return !name.empty() && name.front() != ';' && name.front() != '[' &&
         name.find_first_of(std::string_view("=\r\n\0", 4)) == std::string_view::npos;
}

}  // namespace

profile_snapshot::profile_snapshot(const std::filesystem::path& file) {
  bytes_ = read_profile_bytes(file).bytes;
  index();
}

profile_snapshot profile_snapshot::from_bytes(std::string bytes) {
  profile_snapshot s;
  s.bytes_ = std::move(bytes);
  s.index();
  return s;
}

namespace {

// The LF bytes of `bytes`, eight at a time: of a word XORed with eight LFs,
// the zero bytes are the LFs, and each one leaves its top bit in `zero`;
// the multiplication adds those eight bits up in the top byte.
std::size_t count_line_feeds(std::string_view bytes) {
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t line_feeds = 0x0A0A0A0A0A0A0A0Aull;
  std::size_t count = 0, i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    word ^= line_feeds;
    const std::uint64_t zero = ~(((word & low7) + low7) | word | low7);
    count += static_cast<std::size_t>(((zero >> 7) * 0x0101010101010101ull) >> 56);
  }
  for (; i < bytes.size(); ++i) count += bytes[i] == '\n';
  return count;
}

}  // namespace

void profile_snapshot::index() {
  const std::string_view all(bytes_);
  // An editor may have put a UTF-8 byte-order mark in front of the first
  // section; it is no part of the header line.
  content_begin_ = all.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::size_t pos = content_begin_;
  lines_.reserve(count_line_feeds(all) + 1);
  while (pos < all.size()) {
    line_info& line = lines_.emplace_back();
    const std::size_t line_number = lines_.size() - 1;
    line.begin = pos;
    // The line ends at its first CR or LF: LF found with memchr, then a CR
    // looked for before it (a settings file's lines end in CR LF).
    const char* const start = all.data() + pos;
    const std::size_t rest = all.size() - pos;
    const void* lf = std::memchr(start, '\n', rest);
    const std::size_t upto = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : rest;
    const void* cr = std::memchr(start, '\r', upto);
    const std::size_t end =
        pos + (cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - start) : upto);
    if (end == all.size()) {
      line.end = line.next = all.size();
    } else {
      line.end = end;
      line.next = end + 1;
      if (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') line.next = end + 2;
    }
    pos = line.next;

    const std::string_view content = all.substr(line.begin, line.end - line.begin);
    const std::string_view stripped = trim(content);
    const std::size_t offset = line.begin + static_cast<std::size_t>(stripped.data() - content.data());
    if (!stripped.empty() && stripped.front() == '[') {
      if (auto close = stripped.find(']'); close != std::string_view::npos) {
        if (!sections_.empty()) sections_.back().end_line = line_number;
        const std::string_view name = trim(stripped.substr(1, close - 1));
        const auto name_begin = static_cast<std::size_t>(name.data() - all.data());
        sections_.push_back({name_begin, name_begin + name.size(), line_number, 0, false});
      }
      // Without its ']' the line is neither a header nor a key.
    } else if (!stripped.empty() && stripped.front() != ';' && !sections_.empty()) {
      if (auto eq = stripped.find('='); eq != std::string_view::npos) {
        const std::string_view name = trim(stripped.substr(0, eq));
        const std::string_view value = trim(stripped.substr(eq + 1));
        line.is_key = true;
        line.name_begin = name.empty() ? offset : static_cast<std::size_t>(name.data() - all.data());
        line.name_end = line.name_begin + name.size();
        line.value_begin =
            value.empty() ? offset + eq + 1 : static_cast<std::size_t>(value.data() - all.data());
        line.value_end = line.value_begin + value.size();
      }
    }
  }
  if (!sections_.empty()) sections_.back().end_line = lines_.size();

  // A table at most half full; a section whose name is there already is not
  // the first of its name.
  std::size_t slots = 16;
  while (slots < 2 * sections_.size()) slots *= 2;
  first_section_.assign(slots, 0);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    const std::string folded = fold(section_name(sections_[i]));
    std::size_t slot = folded_hash(folded) & (slots - 1);
    bool seen = false;
    while (first_section_[slot] != 0) {
      if (folds_to(section_name(sections_[first_section_[slot] - 1]), folded)) {
        seen = true;
        break;
      }
      slot = (slot + 1) & (slots - 1);
    }
    if (!seen) first_section_[slot] = i + 1;
    sections_[i].first_of_name = !seen;
  }
}

std::string_view profile_snapshot::section_name(const section_span& s) const {
  return std::string_view(bytes_).substr(s.name_begin, s.name_end - s.name_begin);
}

const profile_snapshot::section_span* profile_snapshot::find_section(std::string_view folded_name) const {
  if (first_section_.empty()) return nullptr;
  const std::size_t mask = first_section_.size() - 1;
  for (std::size_t slot = folded_hash(folded_name) & mask; first_section_[slot] != 0;
       slot = (slot + 1) & mask) {
    const section_span& s = sections_[first_section_[slot] - 1];
    if (folds_to(section_name(s), folded_name)) return &s;
  }
  return nullptr;
}

std::string_view profile_snapshot::key_name(const line_info& line) const {
  return std::string_view(bytes_).substr(line.name_begin, line.name_end - line.name_begin);
}

std::string_view profile_snapshot::value_of(const line_info& line, std::size_t buffer_size) const {
  const std::string_view value =
      std::string_view(bytes_).substr(line.value_begin, line.value_end - line.value_begin);
  return cut_view(unquote(value), buffer_size);
}

const profile_snapshot::line_info* profile_snapshot::find_key(const section_span& s,
                                                              std::string_view folded_key) const {
  for (std::size_t i = s.first_line + 1; i < s.end_line; ++i) {
    const line_info& line = lines_[i];
    if (line.is_key && folds_to(key_name(line), folded_key)) return &line;
  }
  return nullptr;
}

std::string profile_snapshot::read(std::string_view section, std::string_view key,
                                   std::string_view default_value, std::size_t buffer_size) const {
  const std::string folded_key = fold(trim(key));
  if (folded_key.empty()) return cut_value(default_value, buffer_size);
  if (const section_span* s = find_section(fold(trim(section)))) {
    if (const line_info* line = find_key(*s, folded_key)) {
      const std::string_view value = value_of(*line, buffer_size);
      if (!value.empty()) return std::string(value);
    }
  }
  return cut_value(default_value, buffer_size);
}

void profile_snapshot::for_each_section(std::span<const std::string_view> keys, const section_visit& visit,
                                        std::size_t buffer_size) const {
  std::vector<std::string> folded_keys;
  folded_keys.reserve(keys.size());
  std::size_t wanted = 0;
  for (std::string_view key : keys) {
    folded_keys.push_back(fold(trim(key)));
    if (!folded_keys.back().empty()) ++wanted;
  }
  std::vector<std::string_view> values(keys.size());
  std::vector<unsigned char> found(keys.size());
  for (const section_span& s : sections_) {
    if (!s.first_of_name) continue;
    for (std::size_t k = 0; k < keys.size(); ++k) {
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
    visit(section_name(s), values);
  }
}

std::vector<std::string> profile_snapshot::section_names() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const auto& s : sections_) names.emplace_back(section_name(s));
  return names;
}

std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value,
                                std::size_t buffer_size) {
  return profile_snapshot(file).read(section, key, default_value, buffer_size);
}

std::string profile_value_as_read(std::string_view value, std::size_t buffer_size) {
  std::string stored(value);
  for (char& c : stored) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return cut_value(unquote(trim(stored)), buffer_size);
}

const char* profile_failure_name(profile_failure failure) {
  switch (failure) {
    case profile_failure::none: return "none";
    case profile_failure::bad_name: return "bad name";
    case profile_failure::missing_folder: return "missing folder";
    case profile_failure::no_permission: return "no permission";
    case profile_failure::read_only_file: return "read-only file";
    case profile_failure::read_only_disk: return "read-only disk";
    case profile_failure::not_a_file: return "not a file";
    case profile_failure::no_space: return "no space";
    case profile_failure::too_large: return "too large";
    case profile_failure::io_error: return "input/output error";
  }
  return "unknown";
}

// The stores of a write applied to a file as it was read, and the file that
// results. Each store sees the stores before it, so the result is the file
// that the same single writes in a row would leave.
class profile_editor {
 public:
  explicit profile_editor(const profile_snapshot& doc) : doc_(doc) {}

  std::string_view original() const { return doc_.bytes_; }

  // section and key trimmed and valid, value without line breaks.
  void store(std::string_view section, std::string_view key, std::string value) {
    const std::string folded_section = fold(section);
    std::string folded_key = fold(key);
    if (const profile_snapshot::section_span* s = doc_.find_section(folded_section)) {
      if (const profile_snapshot::line_info* line = doc_.find_key(*s, folded_key)) {
        // The key keeps its place and the spelling it has in the file.
        edits_[static_cast<std::size_t>(line - doc_.lines_.data())].value = std::move(value);
      } else {
        // A new key goes straight after the last key of its section, or
        // after the header when the section has none; later new keys follow
        // the earlier ones.
        std::size_t after = s->first_line;
        for (std::size_t i = s->first_line + 1; i < s->end_line; ++i) {
          if (doc_.lines_[i].is_key) after = i;
        }
        store_key(edits_[after].added_keys, key, std::move(folded_key), std::move(value));
      }
      return;
    }
    auto [it, is_new] = new_section_index_.try_emplace(folded_section, new_sections_.size());
    if (is_new) new_sections_.push_back({std::string(section), {}});
    store_key(new_sections_[it->second].keys, key, std::move(folded_key), std::move(value));
  }

  // True when the file that result() makes is the file as it was: every
  // store went to a key line that already reads key=value with its line
  // break, and nothing was added. (Found without making the new file.)
  bool changes_nothing() const {
    if (!new_sections_.empty()) return false;
    const std::string_view old(doc_.bytes_);
    for (const auto& [i, e] : edits_) {
      if (!e.value || !e.added_keys.empty()) return false;
      const profile_snapshot::line_info& line = doc_.lines_[i];
      const std::string_view name = old.substr(line.name_begin, line.name_end - line.name_begin);
      const std::string_view was = old.substr(line.begin, line.next - line.begin);
      if (was.size() != name.size() + 1 + e.value->size() + 2 || !was.starts_with(name) ||
          was[name.size()] != '=' || was.substr(name.size() + 1, e.value->size()) != *e.value ||
          !was.ends_with("\r\n"))
        return false;
    }
    return true;
  }

  std::string result() const {
    const std::string_view old(doc_.bytes_);
    std::string out;
    std::size_t grow = 0;
    for (const auto& [i, e] : edits_) {
      grow += e.value ? e.value->size() + 2 : 2;
      for (const auto& k : e.added_keys) grow += k.name.size() + k.value.size() + 3;
    }
    for (const auto& s : new_sections_) {
      grow += s.name.size() + 6;
      for (const auto& k : s.keys) grow += k.name.size() + k.value.size() + 3;
    }
    out.reserve(old.size() + grow);

    std::size_t copied = 0;
    for (const auto& [i, e] : edits_) {
      const profile_snapshot::line_info& line = doc_.lines_[i];
      if (e.value) {
        out.append(old.substr(copied, line.begin - copied));
        out.append(old.substr(line.name_begin, line.name_end - line.name_begin));
        out.append("=").append(*e.value).append("\r\n");
      } else {
        out.append(old.substr(copied, line.next - copied));
        if (line.next == line.end) out += "\r\n";  // the file ended without a line break
      }
      copied = line.next;
      append_keys(out, e.added_keys);
    }
    out.append(old.substr(copied));

    if (!new_sections_.empty()) {
      // A new section starts on a line of its own.
      if (out.size() > doc_.content_begin_ && out.back() != '\r' && out.back() != '\n') out += "\r\n";
      for (const auto& s : new_sections_) {
        out.append("[").append(s.name).append("]\r\n");
        append_keys(out, s.keys);
      }
    }
    return out;
  }

 private:
  struct new_key {
    std::string name;  // as given by the first store
    std::string folded;
    std::string value;
  };
  struct line_edit {
    std::optional<std::string> value;  // a key line of the file, rewritten
    std::vector<new_key> added_keys;   // new keys that follow the line
  };
  struct new_section {
    std::string name;
    std::vector<new_key> keys;
  };

  static void store_key(std::vector<new_key>& keys, std::string_view key, std::string folded,
                        std::string value) {
    for (new_key& k : keys) {
      if (k.folded == folded) {
        k.value = std::move(value);
        return;
      }
    }
    keys.push_back({std::string(key), std::move(folded), std::move(value)});
  }

  static void append_keys(std::string& out, const std::vector<new_key>& keys) {
    for (const new_key& k : keys) out.append(k.name).append("=").append(k.value).append("\r\n");
  }

  const profile_snapshot& doc_;
  std::map<std::size_t, line_edit> edits_;  // by line number, in file order
  std::vector<new_section> new_sections_;   // appended at the end, in order of their first store
  std::unordered_map<std::string, std::size_t> new_section_index_;  // folded name -> new_sections_
};

profile_write_result write_profile_string(const std::filesystem::path& file, std::string_view section,
                                          std::string_view key, std::string_view value) {
  const profile_entry entry{std::string(section), std::string(key), std::string(value)};
  return write_profile_strings(file, std::span(&entry, 1));
}

namespace {

bool valid_names(std::span<const profile_entry> entries) {
  for (const profile_entry& e : entries) {
    if (!valid_section_name(trim(e.section)) || !valid_key_name(trim(e.key))) return false;
  }
  return true;
}

enum class when_unchanged { rewrite, leave };

// Applies the stores to the file as read (`doc`, found as `old`) and puts the
// result in its place.
profile_write_result store_entries(const std::filesystem::path& target, const profile_bytes& old,
                                   const profile_snapshot& doc, std::span<const profile_entry> entries,
                                   profile_lock& lock, when_unchanged unchanged) {
  profile_editor editor(doc);
  for (const profile_entry& e : entries) {
    std::string line_value(e.value);
    for (char& c : line_value) {
      if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    editor.store(trim(e.section), trim(e.key), std::move(line_value));
  }
  if (unchanged == when_unchanged::leave && editor.changes_nothing()) return {};
  return profile_store::store(target, old, editor.original(), editor.result(), lock);
}

}  // namespace

profile_write_result write_profile_strings(const std::filesystem::path& file,
                                           std::span<const profile_entry> entries) {
  if (entries.empty()) return {};
  if (!valid_names(entries)) return {profile_failure::bad_name, 0};

  const std::filesystem::path target = resolve_profile_target(file);
  // Between the read and the replace, no other writer may come in; a lock
  // that the caller holds already is joined.
  profile_lock lock(target);
  profile_bytes old = read_profile_bytes(target);
  // An existing file that cannot be read is left alone rather than replaced.
  if (old.error.failure != profile_failure::none) return old.error;

  const profile_snapshot doc = profile_snapshot::from_bytes(std::move(old.bytes));
  return store_entries(target, old, doc, entries, lock, when_unchanged::rewrite);
}

profile_write_result update_profile(const std::filesystem::path& file, const profile_decision& decide) {
  const std::filesystem::path target = resolve_profile_target(file);
  profile_lock lock(target);
  profile_bytes old = read_profile_bytes(target);
  const bool unreadable = old.error.failure != profile_failure::none;
  const profile_snapshot doc =
      profile_snapshot::from_bytes(unreadable ? std::string() : std::move(old.bytes));
  const std::vector<profile_entry> entries = decide ? decide(doc) : std::vector<profile_entry>();
  if (unreadable) return old.error;
  if (entries.empty()) return {};
  if (!valid_names(entries)) return {profile_failure::bad_name, 0};
  return store_entries(target, old, doc, entries, lock, when_unchanged::leave);
}

}  // namespace lexor
