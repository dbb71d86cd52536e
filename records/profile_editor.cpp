/*
 * Collects changes to a parsed settings file and builds the new bytes from them. store files each
 * change either under the index of an existing line in edits_ or under a section still to be
 * added; changes_nothing and result then read both collections. The snapshot itself is left as it
 * was, so line indexes stay valid from one store to the next.
 */
#include "records/profile_editor.h"

#include "records/profile_case.h"

namespace lexor {

// Keeps a value on one line: "a\r\nb" becomes "a", two spaces and "b". key_line appends what it is
// given unchanged, so a line break left in would start another line of the file.
std::string profile_line_value(std::string_view value) {
  std::string line_value(value);
  for (char& c : line_value) {
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  }
  return line_value;
}

std::string key_line(std::string_view name, std::string_view value) {
  std::string line;
  line.reserve(name.size() + value.size() + 3);
  line.append(name).append("=").append(value).append("\r\n");
  return line;
}

void profile_editor::store(std::string_view section, std::string_view key, std::string value) {
  const std::string folded_section = fold(section);
  std::string folded_key = fold(key);
  if (const profile_snapshot::section_span* s = doc_.find_section(folded_section)) {
    // The line's distance from the start of lines_ is its index, the key of edits_.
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
  // Names differing only in case share one new section, which keeps the spelling it was first
  // given.
  auto [it, is_new] = new_section_index_.try_emplace(folded_section, new_sections_.size());
  if (is_new) new_sections_.push_back({std::string(section), {}});
  store_key(new_sections_[it->second].keys, key, std::move(folded_key), std::move(value));
}

bool profile_editor::changes_nothing() const {
  if (!new_sections_.empty()) return false;
  const std::string_view old(doc_.bytes_);
  for (const auto& [i, e] : edits_) {
    if (!e.value || !e.added_keys.empty()) return false;
    const profile_snapshot::line_info& line = doc_.lines_[i];
    const std::string_view was = old.substr(line.begin, line.next - line.begin);
    // The whole line is compared, line break included: "Wins=5\n" differs from "Wins=5\r\n" and
    // counts as a change even though the value is equal.
    if (was != key_line(doc_.key_name(line), *e.value)) return false;
  }
  return true;
}

std::string profile_editor::result() const {
  const std::string_view old(doc_.bytes_);
  std::string out;
  std::size_t grow = 0;
  for (const auto& [i, e] : edits_) {
    // A replaced line's name and "=" are already counted in the old size, so the value and a line
    // break are enough. This sum only sizes the buffer.
    grow += e.value ? e.value->size() + 2 : 2;
    for (const auto& k : e.added_keys) grow += k.name.size() + k.value.size() + 3;
  }
  for (const auto& s : new_sections_) {
    grow += s.name.size() + 6;
    for (const auto& k : s.keys) grow += k.name.size() + k.value.size() + 3;
  }
  out.reserve(old.size() + grow);

  // Old bytes before this offset have been dealt with. Each edit copies the gap up to its line and
  // moves the offset past it, so edits must come in ascending line order.
  std::size_t copied = 0;
  for (const auto& [i, e] : edits_) {
    const profile_snapshot::line_info& line = doc_.lines_[i];
    if (e.value) {
      out.append(old.substr(copied, line.begin - copied));
      out.append(key_line(doc_.key_name(line), *e.value));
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

void profile_editor::store_key(std::vector<new_key>& keys, std::string_view key, std::string folded,
                               std::string value) {
  // A key stored twice keeps its first place and spelling and takes the last value.
  for (new_key& k : keys) {
    if (k.folded == folded) {
      k.value = std::move(value);
      return;
    }
  }
  keys.push_back({std::string(key), std::move(folded), std::move(value)});
}

void profile_editor::append_keys(std::string& out, const std::vector<new_key>& keys) {
  for (const new_key& k : keys) out.append(key_line(k.name, k.value));
}

}  // namespace lexor
