// The line index of a settings file read once: where each line, section
// header, key and value stands in the bytes, and the first section of each
// name, found by a table hashed on the folded name.
#include <cstdint>
#include <cstring>

#include "records/profile_case.h"
#include "records/profile_file.h"

namespace lexor {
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
    const std::string_view stripped = trim_blanks(content);
    const std::size_t offset = line.begin + static_cast<std::size_t>(stripped.data() - content.data());
    if (!stripped.empty() && stripped.front() == '[') {
      if (auto close = stripped.find(']'); close != std::string_view::npos) {
        if (!sections_.empty()) sections_.back().end_line = line_number;
        const std::string_view name = trim_blanks(stripped.substr(1, close - 1));
        const auto name_begin = static_cast<std::size_t>(name.data() - all.data());
        sections_.push_back({name_begin, name_begin + name.size(), line_number, 0, false});
      }
      // Without its ']' the line is neither a header nor a key.
    } else if (!stripped.empty() && stripped.front() != ';' && !sections_.empty()) {
      if (auto eq = stripped.find('='); eq != std::string_view::npos) {
        const std::string_view name = trim_blanks(stripped.substr(0, eq));
        const std::string_view value = trim_blanks(stripped.substr(eq + 1));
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

const profile_snapshot::line_info* profile_snapshot::find_key(const section_span& s,
                                                              std::string_view folded_key) const {
  for (std::size_t i = s.first_line + 1; i < s.end_line; ++i) {
    const line_info& line = lines_[i];
    if (line.is_key && folds_to(key_name(line), folded_key)) return &line;
  }
  return nullptr;
}

}  // namespace lexor
