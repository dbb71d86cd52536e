#include "text/rtf_reader.h"

#include <algorithm>
#include <map>
#include <string>

#include "text/code_page.h"

namespace lexor::rtf {
namespace {

// Deeper groups are still matched brace for brace but share the state of the
// deepest kept level, so a flood of braces costs no memory.
constexpr std::size_t max_depth = 256;
constexpr std::size_t max_word = 32;
constexpr long max_parameter = 1'000'000'000;

enum class destination { body, font_table, colour_table, skipped };

struct font_entry {
  text name;
  bool symbol = false;
};

struct state {
  destination dest = destination::body;
  int font = -1;
  int colour = 0;
  char_format chars;
  paragraph_format para;
  int fallback_length = 1;  // \uc
};

// Wingdings arrows by their byte; the rules use the right arrow 0xE0.
char16_t decode_symbol(unsigned char byte) {
  switch (byte) {
    case 0xDF: return u'\u2190';
    case 0xE0: return u'\u2192';
    case 0xE1: return u'\u2191';
    case 0xE2: return u'\u2193';
    default: return byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD';
  }
}

bool is_symbol_font(text_view name, int charset) {
  return charset == 2 || name == u"Wingdings" || name == u"Symbol" || name == u"Webdings";
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class reader {
 public:
  explicit reader(std::string_view in) : in_(in) { stack_.push_back(state{}); }

  document run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      switch (c) {
        case '{': open_group(); break;
        case '}': close_group(); break;
        case '\\': control(); break;
        case '\r':
        case '\n': break;
        default:
          starts_group_ = false;
          byte(static_cast<unsigned char>(c));
          break;
      }
    }
    end_font_entry();
    // Text after the last \par stays, even where the input breaks off in a group.
    if (!para_.runs.empty()) push_paragraph();
    return std::move(doc_);
  }

 private:
  state& top() { return stack_.back(); }

  void open_group() {
    skip_ = 0;
    if (stack_.size() < max_depth) {
      stack_.push_back(top());
    } else {
      ++overflow_;
    }
    starts_group_ = true;
  }

  void close_group() {
    skip_ = 0;
    starts_group_ = false;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.size() <= 1) return;  // a stray brace
    const destination leaving = top().dest;
    stack_.pop_back();
    if (leaving == destination::font_table) end_font_entry();
  }

  void control() {
    const bool first_in_group = starts_group_;
    starts_group_ = false;
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!is_letter(c)) {
      ++pos_;
      symbol(c, first_in_group);
      return;
    }
    std::string word;
    while (pos_ < in_.size() && is_letter(in_[pos_])) {
      if (word.size() < max_word) word += in_[pos_];
      ++pos_;
    }
    bool has_parameter = false;
    bool negative = false;
    long parameter = 0;
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && is_digit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && is_digit(in_[pos_])) {
      has_parameter = true;
      parameter = std::min(max_parameter, parameter * 10 + (in_[pos_] - '0'));
      ++pos_;
    }
    if (negative) parameter = -parameter;
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    if (skip_ > 0) {
      --skip_;
      return;
    }
    word_(word, has_parameter, static_cast<int>(parameter));
  }

  void symbol(char c, bool first_in_group) {
    if (c == '\'') {
      int value = 0;
      int digits = 0;
      while (digits < 2 && pos_ < in_.size() && hex_value(in_[pos_]) >= 0) {
        value = value * 16 + hex_value(in_[pos_++]);
        ++digits;
      }
      if (digits == 2) byte(static_cast<unsigned char>(value));
      return;
    }
    if (c == '*') {
      if (first_in_group) top().dest = destination::skipped;
      return;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    switch (c) {
      case '\\':
      case '{':
      case '}': byte(static_cast<unsigned char>(c)); break;
      case '~': character(u'\u00A0'); break;
      case '_': character(u'\u2011'); break;
      case '-': break;  // an optional hyphen: the document is not hyphenated
      case '\r':
      case '\n': finish_paragraph(); break;
      default: break;
    }
  }

  void word_(const std::string& w, bool has_p, int p) {
    state& s = top();
    const int on = has_p ? p : 1;
    // Destinations whose contents are not text of the document.
    static const char* const skipped[] = {"info",         "stylesheet",
                                          "pict",         "object",
                                          "header",       "headerl",
                                          "headerr",      "headerf",
                                          "footer",       "footerl",
                                          "footerr",      "footerf",
                                          "footnote",     "fldinst",
                                          "listtable",    "listoverridetable",
                                          "revtbl",       "rsidtbl",
                                          "generator",    "xmlnstbl",
                                          "themedata",    "colorschememapping",
                                          "latentstyles", "datastore",
                                          "filetbl",      "annotation"};
    for (const char* name : skipped) {
      if (w == name) {
        s.dest = destination::skipped;
        return;
      }
    }
    if (w == "fonttbl") {
      s.dest = destination::font_table;
      return;
    }
    if (w == "colortbl") {
      s.dest = destination::colour_table;
      colour_ = {};
      colour_set_ = false;
      return;
    }
    if (s.dest == destination::skipped) return;
    if (s.dest == destination::font_table) {
      if (w == "f") {
        end_font_entry();
        font_number_ = p;
        font_open_ = true;
      } else if (w == "fcharset") {
        font_charset_ = p;
      }
      return;
    }
    if (s.dest == destination::colour_table) {
      const auto level = static_cast<std::uint8_t>(std::clamp(p, 0, 255));
      if (w == "red")
        colour_.red = level, colour_set_ = true;
      else if (w == "green")
        colour_.green = level, colour_set_ = true;
      else if (w == "blue")
        colour_.blue = level, colour_set_ = true;
      return;
    }

    paragraph_format& pf = s.para;
    char_format& cf = s.chars;
    if (w == "par")
      finish_paragraph();
    else if (w == "pard")
      pf = paragraph_format{};
    else if (w == "plain")
      plain(s);
    else if (w == "b")
      cf.bold = on != 0;
    else if (w == "i")
      cf.italic = on != 0;
    else if (w == "ul")
      cf.underline = on != 0;
    else if (w == "ulnone")
      cf.underline = false;
    else if (w == "scaps")
      cf.small_caps = on != 0;
    else if (w == "fs")
      cf.half_points = has_p && p > 0 ? p : 24;
    else if (w == "cf")
      s.colour = p;
    else if (w == "f")
      s.font = p;
    else if (w == "expndtw")
      cf.spacing_twips = p;
    else if (w == "expnd")
      cf.spacing_twips = static_cast<int>(std::clamp<long>(p * 5L, -max_parameter, max_parameter));
    else if (w == "li")
      pf.left_indent = p;
    else if (w == "fi")
      pf.first_indent = p;
    else if (w == "ri")
      pf.right_indent = p;
    else if (w == "sb")
      pf.space_before = p;
    else if (w == "sa")
      pf.space_after = p;
    else if (w == "sl")
      pf.line_spacing = p;
    else if (w == "slmult")
      pf.line_multiple = on != 0;
    else if (w == "keepn")
      pf.keep_with_next = on != 0;
    else if (w == "hyphpar")
      pf.hyphenate = on != 0;
    else if (w == "ql")
      pf.align = alignment::left;
    else if (w == "qc")
      pf.align = alignment::centre;
    else if (w == "qr")
      pf.align = alignment::right;
    else if (w == "qj")
      pf.align = alignment::justify;
    else if (w == "uc")
      s.fallback_length = std::clamp(p, 0, 16);
    else if (w == "u") {
      if (!has_p) return;
      unicode(p);
      skip_ = s.fallback_length;
    } else if (w == "ansicpg")
      doc_.code_page = p;
    else if (w == "deflang")
      doc_.default_language = p;
    else if (w == "deff") {
      default_font_ = p;
      if (s.font < 0) s.font = p;
    } else if (w == "hyphauto")
      doc_.auto_hyphenation = on != 0;
    else if (w == "line")
      character(u'\u2028');
    else if (w == "tab")
      character(u'\t');
    else if (w == "emdash")
      character(u'\u2014');
    else if (w == "endash")
      character(u'\u2013');
    else if (w == "lquote")
      character(u'\u2018');
    else if (w == "rquote")
      character(u'\u2019');
    else if (w == "ldblquote")
      character(u'\u201C');
    else if (w == "rdblquote")
      character(u'\u201D');
    else if (w == "bullet")
      character(u'\u2022');
  }

  // \uN is a signed 16-bit number; symbol fonts put their bytes at U+F0xx.
  void unicode(int p) {
    if (p < -32768 || p > 65535) {
      character(u'\uFFFD');
      return;
    }
    const auto ch = static_cast<char16_t>(p < 0 ? p + 65536 : p);
    const auto f = fonts_.find(top().font);
    if (f != fonts_.end() && f->second.symbol && ch >= 0xF000 && ch <= 0xF0FF)
      character(decode_symbol(static_cast<unsigned char>(ch & 0xFF)));
    else
      character(ch);
  }

  void plain(state& s) {
    s.chars = char_format{};
    s.font = default_font_;
    s.colour = 0;
  }

  // A byte of text, raw or from \'xx, in the current font's code page.
  void byte(unsigned char b) {
    state& s = top();
    if (s.dest == destination::font_table) {
      if (b == ';') {
        end_font_entry();
      } else if (font_open_) {
        font_name_ += decode_cp1251(b);
      }
      return;
    }
    if (s.dest == destination::colour_table) {
      if (b == ';') {
        if (colour_set_) doc_.colours.push_back(colour_);
        colour_table_.push_back(colour_set_ ? std::optional<rgb>(colour_) : std::nullopt);
        colour_ = {};
        colour_set_ = false;
      }
      return;
    }
    if (skip_ > 0) {
      --skip_;
      return;
    }
    if (s.dest != destination::body) return;
    const auto f = fonts_.find(s.font);
    const bool symbol = f != fonts_.end() && f->second.symbol;
    character(symbol ? decode_symbol(b) : decode_cp1251(b));
  }

  void character(char16_t ch) {
    state& s = top();
    if (s.dest != destination::body) return;
    char_format format = s.chars;
    if (const auto f = fonts_.find(s.font); f != fonts_.end()) {
      format.font = f->second.name;
      format.symbol_font = f->second.symbol;
    }
    if (s.colour > 0 && static_cast<std::size_t>(s.colour) < colour_table_.size())
      format.colour = colour_table_[static_cast<std::size_t>(s.colour)];
    if (para_.runs.empty() || !(para_.runs.back().format == format)) para_.runs.push_back({text(), format});
    para_.runs.back().chars += ch;
  }

  void finish_paragraph() {
    if (top().dest == destination::body) push_paragraph();
  }

  void push_paragraph() {
    para_.format = top().para;
    doc_.paragraphs.push_back(std::move(para_));
    para_ = paragraph{};
  }

  void end_font_entry() {
    if (!font_open_) return;
    auto first = font_name_.find_first_not_of(u' ');
    auto last = font_name_.find_last_not_of(u' ');
    text name = first == text::npos ? text() : font_name_.substr(first, last - first + 1);
    const bool symbol = is_symbol_font(name, font_charset_);
    fonts_[font_number_] = {std::move(name), symbol};
    font_open_ = false;
    font_name_.clear();
    font_charset_ = 0;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<state> stack_;
  std::size_t overflow_ = 0;
  bool starts_group_ = false;
  int skip_ = 0;  // fallback characters still to drop after \u
  int default_font_ = -1;

  std::map<int, font_entry> fonts_;
  bool font_open_ = false;
  int font_number_ = 0;
  int font_charset_ = 0;
  text font_name_;

  std::vector<std::optional<rgb>> colour_table_;
  rgb colour_;
  bool colour_set_ = false;

  paragraph para_;
  document doc_;
};

}  // namespace

text paragraph::plain() const {
  text all;
  for (const run& r : runs) all += r.chars;
  return all;
}

document read(std::string_view bytes) { return reader(bytes).run(); }

}  // namespace lexor::rtf
