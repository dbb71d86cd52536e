#pragma once
// What the hostile-input tests share: the row each case reports for the
// printed table (scripts/hostile-table.sh), and the checks that a settings
// file has lost nothing.
//
// A row goes to the standard output only when LEXOR_HOSTILE_TABLE is set, as
// one line "@@row" area, case, input, what the user sees, stored data kept,
// separated by tabs; the script gathers them into a markdown table.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "records/game_settings.h"
#include "text/text.h"
#include "text/utf8.h"

namespace lexor::testing {

// A cell of the table: line breaks, tabs and control characters made visible,
// the cell separator escaped, and a very long text cut in its middle.
inline std::string table_cell(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      out += " ↵ ";
      ++i;
    } else if (c == '\r' || c == '\n') {
      out += " ↵ ";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\0') {
      out += "\\0";
    } else if (c == '|') {
      out += "\\|";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  constexpr std::size_t most = 600;
  if (out.size() > most) {
    std::size_t head = most / 2;
    while (head > 0 && (static_cast<unsigned char>(out[head]) & 0xC0) == 0x80) --head;
    std::size_t tail = out.size() - most / 2;
    while (tail < out.size() && (static_cast<unsigned char>(out[tail]) & 0xC0) == 0x80) ++tail;
    out = out.substr(0, head) + " … (" + std::to_string(out.size()) + " bytes) … " + out.substr(tail);
  }
  return out;
}
inline std::string table_cell(text_view t) { return table_cell(encode_utf8(t)); }

// The test name of a row named `name`: its letters and digits, every other
// character as '_' (GoogleTest takes no other name).
inline std::string row_test_name(std::string_view name) {
  std::string out;
  for (const char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

// The rows of a table as the test names of a parameterized suite:
// INSTANTIATE_TEST_SUITE_P(rows, suite, ValuesIn(rows()), by_row_name).
inline constexpr auto by_row_name = [](const auto& param_info) {
  return row_test_name(param_info.param.name);
};

inline void report_row(std::string_view area, std::string_view name, std::string_view input,
                       const std::string& seen, const std::string& kept) {
  if (std::getenv("LEXOR_HOSTILE_TABLE") == nullptr) return;
  std::printf("@@row\t%s\t%s\t%s\t%s\t%s\n", table_cell(area).c_str(), table_cell(name).c_str(),
              table_cell(input).c_str(), table_cell(seen).c_str(), table_cell(kept).c_str());
  std::fflush(stdout);
}

// What the user is shown: each message box's text, or that the game goes on.
inline std::string seen_messages(const std::vector<text>& messages, const std::string& otherwise) {
  if (messages.empty()) return otherwise;
  std::string out;
  for (const text& m : messages) {
    if (!out.empty()) out += " + ";
    out += "«" + encode_utf8(m) + "»";
  }
  return out;
}

// The lines of a file, each with its line break (CR LF, CR and LF alike).
inline std::vector<std::string> file_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
      lines.emplace_back(bytes.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

inline std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!out.empty() && blank(out.back())) out.pop_back();
  std::size_t first = 0;
  while (first < out.size() && blank(out[first])) ++first;
  return out.substr(first);
}

// A key a step is meant to write: its section and key, either letter case.
struct written_key {
  std::string section;
  std::string key;
};

// Empty when every line of `before` that no written key stands on is still
// in `after`, in the same order and byte for byte (new lines may have come
// between them); otherwise the first line that went missing.
inline std::string first_lost_line(std::string_view before, std::string_view after,
                                   const std::vector<written_key>& written) {
  std::vector<std::string> kept;
  std::string section;
  bool first = true;
  for (const std::string& line : file_lines(before)) {
    // A byte-order mark is no part of the first line's section name.
    const bool marked = first && line.rfind("\xEF\xBB\xBF", 0) == 0;
    first = false;
    const std::string f = folded(marked ? std::string_view(line).substr(3) : std::string_view(line));
    if (f.size() >= 2 && f.front() == '[' && f.back() == ']') {
      section = folded(f.substr(1, f.size() - 2));
    } else if (const std::size_t eq = f.find('='); eq != std::string::npos) {
      const std::string key = folded(f.substr(0, eq));
      const bool rewritten = std::any_of(written.begin(), written.end(), [&](const written_key& w) {
        return folded(w.section) == section && folded(w.key) == key;
      });
      if (rewritten) continue;
    }
    kept.push_back(line);
  }
  const std::vector<std::string> now = file_lines(after);
  // A last line without a line break gets one when something follows it.
  const auto same = [&before](const std::string& old_line, const std::string& new_line) {
    if (new_line == old_line) return true;
    const bool unterminated =
        before.ends_with(old_line) && !old_line.ends_with('\n') && !old_line.ends_with('\r');
    if (!unterminated || !new_line.starts_with(old_line)) return false;
    const std::string_view rest = std::string_view(new_line).substr(old_line.size());
    return rest == "\r\n" || rest == "\n" || rest == "\r";
  };
  auto at = now.begin();
  for (const std::string& line : kept) {
    at = std::find_if(at, now.end(), [&](const std::string& n) { return same(line, n); });
    if (at == now.end()) return line;
    ++at;
  }
  return {};
}

// The table's "stored data kept" cell for a file read before and after.
inline std::string kept_cell(std::string_view before, std::string_view after,
                             const std::vector<written_key>& written) {
  if (before == after) return "yes: the file is byte-identical";
  const std::string lost = first_lost_line(before, after, written);
  if (!lost.empty()) return "NO: lost the line " + lost;
  return "yes: every other line byte-identical";
}

// Everything the parameters dialog would list, for comparing two readings.
inline std::string listed(const parameters_record& r) {
  std::string out;
  for (const player_record& p : r.players.players) {
    // A very long name by its beginning and its length.
    const std::string name = p.name.size() > 24 ? encode_utf8(p.name.substr(0, 8)) + "… (" +
                                                      std::to_string(p.name.size()) + " letters)"
                                                : encode_utf8(p.name);
    out += name + " " + std::to_string(p.rating) + "/" + std::to_string(p.games) + "/" +
           std::to_string(p.wins) + "; ";
  }
  out += "computer " + std::to_string(r.computer.rating) + "/" + std::to_string(r.computer.games) + "/" +
         std::to_string(r.computer.wins);
  return out;
}

}  // namespace lexor::testing
