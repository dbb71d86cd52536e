#pragma once
// A reader for the part of RTF the rules document uses: paragraphs of styled
// runs, with fonts and colours resolved from the document's tables.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "text/text.h"

namespace lexor::rtf {

struct rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const rgb&) const = default;
};

struct char_format {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool small_caps = false;
  int half_points = 24;         // \fs: font size in half points
  text font;                    // family from the font table; empty when none
  bool symbol_font = false;     // its characters were mapped to Unicode already
  std::optional<rgb> colour{};  // nothing: the automatic (window text) colour
  int spacing_twips = 0;        // \expndtw: added to every character's advance
  bool operator==(const char_format&) const = default;
};

enum class alignment { left, centre, right, justify };

struct paragraph_format {
  int left_indent = 0;  // all distances in twips
  int first_indent = 0;
  int right_indent = 0;
  int space_before = 0;
  int space_after = 0;
  int line_spacing = 0;  // \sl: above 0 at least, below 0 exactly, 0 single
  bool line_multiple = false;
  bool keep_with_next = false;
  alignment align = alignment::left;
  bool operator==(const paragraph_format&) const = default;
};

struct run {
  text chars;
  char_format format;
  bool operator==(const run&) const = default;
};

struct paragraph {
  paragraph_format format;
  std::vector<run> runs;
  text plain() const;
};

struct document {
  std::vector<paragraph> paragraphs;
};

// Text bytes are read as Windows-1251 whatever the font's character set,
// except in a symbol font (Wingdings), whose arrows map to Unicode arrows.
// Never fails: unknown control words are passed over, missing closing braces
// close at the end, stray ones are ignored, truncated escapes are dropped.
document read(std::string_view bytes);

}  // namespace lexor::rtf
