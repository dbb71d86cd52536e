#pragma once
// Inside the settings file layer: the stores of a write applied to a file as
// it was read, and the file that results. Each store sees the stores before
// it, so the result is the file that the same single writes in a row would
// leave. Every `name=value` line the layer writes is made by key_line.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/profile_file.h"

namespace lexor {

// A value as it stands on its line: CR, LF and NUL made spaces, so that it
// never splits the line.
std::string profile_line_value(std::string_view value);

// The line `name=value` with its CR LF, as the layer writes every key.
std::string key_line(std::string_view name, std::string_view value);

class profile_editor {
 public:
  // Edits `doc`, which must outlive the editor and stay unchanged.
  explicit profile_editor(const profile_snapshot& doc) : doc_(doc) {}

  std::string_view original() const { return doc_.bytes_; }

  // section and key trimmed and valid (valid_profile_names), value without
  // line breaks (profile_line_value).
  void store(std::string_view section, std::string_view key, std::string value);

  // True when the file that result() makes is the file as it was: every
  // store went to a key line that already reads key=value with its line
  // break, and nothing was added. (Found without making the new file.)
  bool changes_nothing() const;

  // The whole new file.
  std::string result() const;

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
                        std::string value);
  static void append_keys(std::string& out, const std::vector<new_key>& keys);

  const profile_snapshot& doc_;
  std::map<std::size_t, line_edit> edits_;  // by line number, in file order
  std::vector<new_section> new_sections_;   // appended at the end, in order of their first store
  std::unordered_map<std::string, std::size_t> new_section_index_;  // folded name -> new_sections_
};

}  // namespace lexor
