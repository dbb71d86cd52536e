/*
 * Turns RTF bytes into a document of paragraphs and formatted runs in one forward pass. Braces
 * push and pop a stack of states; control words change the top state, and text is routed by that
 * state's destination into a font name, a colour table entry, the body or nowhere. Body characters
 * gather in a pending paragraph until a paragraph end moves it to the document. Fonts and colours
 * are looked up as each character is added, so their tables have to come before the text that uses
 * them.
 */
#include "text/rtf_reader.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "text/code_page.h"
#include "text/strings.h"

namespace lexor::rtf {
namespace {

// Deeper groups are still matched brace for brace but share the state of the
// deepest kept level, so a flood of braces costs no memory.
constexpr std::size_t max_depth = 256;
constexpr std::size_t max_word = 32;
// Fits a 32-bit int with either sign, which the casts of parameters to int rely on.
constexpr long max_parameter = 1'000'000'000;

enum class destination { body, font_table, colour_table, skipped };

struct font_entry {
  text name;
  bool symbol = false;
};

// What a group inherits and gives back: an opening brace copies the whole state and the closing
// brace drops the copy, so a change made inside a group ends with it. A font of -1 means that none
// has been chosen yet.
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

// Either sign is enough: charset 2 marks a symbol font under any name, and the names catch entries
// that give no such charset.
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

// A control word as read: its letters (at most max_word of them) and its
// numeric parameter, 0 when it has none.
struct control_word {
  std::string_view name;
  bool has_parameter = false;
  int parameter = 0;
  // An on/off word: \b and \b1 switch on, \b0 off.
  bool on() const { return !has_parameter || parameter != 0; }
};

template <typename Value>
using word_table = std::initializer_list<std::pair<std::string_view, Value>>;

// The value a table gives a control word, or nothing when it is not there.
template <typename Value>
const Value* look_up(word_table<Value> table, std::string_view name) {
  // The result points into the table itself, so tables passed here must outlive its use; those
  // below live as long as the program.
  for (const auto& entry : table) {
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

// Destinations whose contents are not text of the document.
constexpr std::string_view skipped_destinations[] = {"info",         "stylesheet",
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

// Words that stand for one character.
const word_table<char16_t> character_words = {
    {"line", u'\u2028'},      {"tab", u'\t'},           {"emdash", u'\u2014'},
    {"endash", u'\u2013'},    {"lquote", u'\u2018'},    {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"bullet", u'\u2022'},
};

// Character and paragraph properties that a word switches on or off.
const word_table<bool char_format::*> character_switches = {
    {"b", &char_format::bold},
    {"i", &char_format::italic},
    {"ul", &char_format::underline},
    {"scaps", &char_format::small_caps},
};
const word_table<bool paragraph_format::*> paragraph_switches = {
    {"slmult", &paragraph_format::line_multiple},
    {"keepn", &paragraph_format::keep_with_next},
};

// Paragraph distances, in twips.
const word_table<int paragraph_format::*> paragraph_distances = {
    {"li", &paragraph_format::left_indent},  {"fi", &paragraph_format::first_indent},
    {"ri", &paragraph_format::right_indent}, {"sb", &paragraph_format::space_before},
    {"sa", &paragraph_format::space_after},  {"sl", &paragraph_format::line_spacing},
};

const word_table<alignment> alignments = {
    {"ql", alignment::left}, {"qc", alignment::centre}, {"qr", alignment::right}, {"qj", alignment::justify}};

// The parts of a colour in the colour table.
const word_table<std::uint8_t rgb::*> colour_parts = {
    {"red", &rgb::red}, {"green", &rgb::green}, {"blue", &rgb::blue}};

// Serves one input: run() moves the document out at its end, so a second run on the same object
// has nothing to give. The input is held as a view and must stay alive during the run.
class reader {
 public:
  // The bottom state belongs to no group and is never popped, so top() is valid even for input
  // without braces.
  explicit reader(std::string_view in) : in_(in) { stack_.push_back(state{}); }

  document run() {
    while (pos_ < in_.size()) {
      const char c = in_[pos_++];
      switch (c) {
        case '{': open_group(); break;
        case '}': close_group(); break;
        case '\\': read_control(); break;
        // Raw line breaks are layout of the source, not text. They leave starts_group_ alone, so
        // \* still counts as first when a line break separates it from its brace.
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
    // Fallback characters do not reach across a brace in either direction, so an unfinished count
    // is dropped here and in close_group().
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
    // Levels beyond max_depth were opened last, so they close first; the stack is not popped until
    // they are used up.
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.size() <= 1) return;  // a stray brace
    const destination leaving = top().dest;
    stack_.pop_back();
    // Groups inside the font table inherit its destination, so in {\fonttbl{\f0 Arial}} the inner
    // brace completes the entry though no semicolon does.
    if (leaving == destination::font_table) end_font_entry();
  }

  // A control word or a control symbol after a backslash.
  void read_control() {
    // Taken before the flag is cleared, because control_symbol() needs to know whether \* directly
    // follows the opening brace.
    const bool first_in_group = starts_group_;
    starts_group_ = false;
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!is_letter(c)) {
      ++pos_;
      control_symbol(c, first_in_group);
      return;
    }
    const std::size_t start = pos_;
    while (pos_ < in_.size() && is_letter(in_[pos_])) ++pos_;
    control_word w;
    // A longer word is cut for the lookup, but all its letters have been consumed, so the rest
    // does not leak into the text.
    w.name = in_.substr(start, std::min(pos_ - start, max_word));
    bool negative = false;
    long parameter = 0;
    // A minus belongs to the word only when a digit follows. In \b-x the word is \b, and "-x" is
    // read as text.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && is_digit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && is_digit(in_[pos_])) {
      w.has_parameter = true;
      parameter = std::min(max_parameter, parameter * 10 + (in_[pos_] - '0'));
      ++pos_;
    }
    w.parameter = static_cast<int>(negative ? -parameter : parameter);
    // One space ends the word and is swallowed; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    // A whole control word counts as one fallback character and is dropped without taking effect.
    if (skip_ > 0) {
      --skip_;
      return;
    }
    take_control_word(w);
  }

  void control_symbol(char c, bool first_in_group) {
    // Handled ahead of the skip test below, because byte() does its own counting and would
    // otherwise count the character twice.
    if (c == '\'') {
      int value = 0;
      int digits = 0;
      while (digits < 2 && pos_ < in_.size() && hex_value(in_[pos_]) >= 0) {
        value = value * 16 + hex_value(in_[pos_++]);
        ++digits;
      }
      // \'e0 gives 14 * 16 + 0 = 224. With fewer than two hex digits nothing is added, though a
      // digit already read stays consumed.
      if (digits == 2) byte(static_cast<unsigned char>(value));
      return;
    }
    if (c == '*') {
      // Unknown destinations stay skipped this way, while a known word after \* can still set its
      // own: {\*\fonttbl is read as a font table.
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
      // A backslash before a line break ends the paragraph just as \par does.
      case '\n': finish_paragraph(); break;
      default: break;
    }
  }

  // A word that opens a destination acts wherever it stands; any other
  // word counts in the destination it stands in.
  void take_control_word(const control_word& w) {
    if (opens_destination(w.name)) return;
    switch (top().dest) {
      case destination::body: body_word(w); break;
      case destination::font_table: font_table_word(w); break;
      case destination::colour_table: colour_table_word(w); break;
      case destination::skipped: break;
    }
  }

  bool opens_destination(std::string_view name) {
    state& s = top();
    if (std::find(std::begin(skipped_destinations), std::end(skipped_destinations), name) !=
        std::end(skipped_destinations)) {
      s.dest = destination::skipped;
    } else if (name == "fonttbl") {
      s.dest = destination::font_table;
    } else if (name == "colortbl") {
      s.dest = destination::colour_table;
      colour_ = {};
      colour_set_ = false;
    } else {
      return false;
    }
    return true;
  }

  void font_table_word(const control_word& w) {
    if (w.name == "f") {
      // The next \f also closes an entry that lacked its semicolon.
      end_font_entry();
      font_number_ = w.parameter;
      font_open_ = true;
    } else if (w.name == "fcharset") {
      font_charset_ = w.parameter;
    }
  }

  void colour_table_word(const control_word& w) {
    if (const auto* part = look_up(colour_parts, w.name)) {
      colour_.*(*part) = static_cast<std::uint8_t>(std::clamp(w.parameter, 0, 255));
      // Tells an entry with any part given, even black, from an empty one, which has no colour of
      // its own.
      colour_set_ = true;
    }
  }

  void body_word(const control_word& w) {
    state& s = top();
    if (const char16_t* ch = look_up(character_words, w.name)) {
      character(*ch);
    } else if (const auto* property = look_up(character_switches, w.name)) {
      s.chars.*(*property) = w.on();
    } else if (const auto* flag = look_up(paragraph_switches, w.name)) {
      s.para.*(*flag) = w.on();
    } else if (const auto* distance = look_up(paragraph_distances, w.name)) {
      s.para.*(*distance) = w.parameter;
    } else if (const alignment* align = look_up(alignments, w.name)) {
      s.para.align = *align;
    } else {
      other_body_word(s, w);
    }
  }

  // The words that do more than set one property; unknown words do nothing.
  void other_body_word(state& s, const control_word& w) {
    const std::string_view name = w.name;
    if (name == "par") {
      finish_paragraph();
    } else if (name == "pard") {
      s.para = paragraph_format{};
    } else if (name == "plain") {
      reset_character_format(s);
    } else if (name == "ulnone") {
      s.chars.underline = false;
    } else if (name == "fs") {
      // Sizes are in half points: \fs28 is 14 pt. A missing, zero or negative size falls back to
      // 24, that is 12 pt.
      s.chars.half_points = w.has_parameter && w.parameter > 0 ? w.parameter : 24;
    } else if (name == "f") {
      s.font = w.parameter;
    } else if (name == "cf") {
      s.colour = w.parameter;
    } else if (name == "expndtw") {
      s.chars.spacing_twips = w.parameter;
    } else if (name == "expnd") {  // in quarter points
      // A quarter point is 5 twips, so \expnd4 gives 20 twips, one point.
      s.chars.spacing_twips =
          static_cast<int>(std::clamp<long>(w.parameter * 5L, -max_parameter, max_parameter));
    } else if (name == "uc") {
      s.fallback_length = std::clamp(w.parameter, 0, 16);
    } else if (name == "u" && w.has_parameter) {
      unicode(w.parameter);
      skip_ = s.fallback_length;
    } else if (name == "deff") {
      default_font_ = w.parameter;
      // The group that names the default takes it at once unless it has already chosen a font;
      // groups opened later inherit it.
      if (s.font < 0) s.font = w.parameter;
    }
  }

  // \uN is a signed 16-bit number; symbol fonts put their bytes at U+F0xx.
  void unicode(int p) {
    // Values from 32768 to 65535 are accepted as well, for writers that give the number unsigned.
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

  // \plain: the character format of the document's default font.
  void reset_character_format(state& s) {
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
        // Bytes before the first \f, or between a semicolon and the next \f, belong to no entry
        // and are dropped.
        font_name_ += decode_cp1251(b);
      }
      return;
    }
    if (s.dest == destination::colour_table) {
      if (b == ';') {
        // The position in the table is the number \cf uses. {\colortbl;\red255;} yields an empty
        // entry 0 and red as entry 1.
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
    // Tested after the skip count, so text in a skipped destination goes no further.
    if (s.dest != destination::body) return;
    const auto f = fonts_.find(s.font);
    const bool symbol = f != fonts_.end() && f->second.symbol;
    character(symbol ? decode_symbol(b) : decode_cp1251(b));
  }

  void character(char16_t ch) {
    state& s = top();
    if (s.dest != destination::body) return;
    char_format format = s.chars;
    // A font number that the table lacks leaves the font fields at their defaults.
    if (const auto f = fonts_.find(s.font); f != fonts_.end()) {
      format.font = f->second.name;
      format.symbol_font = f->second.symbol;
    }
    // Colour 0 and numbers beyond the table leave the default colour, as does an entry that was
    // empty.
    if (s.colour > 0 && static_cast<std::size_t>(s.colour) < colour_table_.size())
      format.colour = colour_table_[static_cast<std::size_t>(s.colour)];
    // A run grows while the format stays equal, whatever braces lie between: {\b a}{\b b} gives
    // one bold run "ab".
    if (para_.runs.empty() || !(para_.runs.back().format == format)) para_.runs.push_back({text(), format});
    para_.runs.back().chars += ch;
  }

  void finish_paragraph() {
    // A paragraph end inside a table or skipped destination adds nothing. In the body an empty
    // paragraph is kept, as a blank line.
    if (top().dest == destination::body) push_paragraph();
  }

  void push_paragraph() {
    // The format in force at the end of the paragraph holds for all of it, so a \qc given after
    // its first words still centres it.
    para_.format = top().para;
    doc_.paragraphs.push_back(std::move(para_));
    para_ = paragraph{};
  }

  void end_font_entry() {
    // Several events can end the same entry, such as a semicolon and then a brace; the first one
    // stores it and the others do nothing.
    if (!font_open_) return;
    text name = trim_spaces(font_name_);
    const bool symbol = is_symbol_font(name, font_charset_);
    // The symbol test has to come before the name is moved away. A font number defined twice keeps
    // the later entry.
    fonts_[font_number_] = {std::move(name), symbol};
    font_open_ = false;
    font_name_.clear();
    font_charset_ = 0;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  std::vector<state> stack_;
  // Open groups beyond max_depth, which have no state of their own.
  std::size_t overflow_ = 0;
  bool starts_group_ = false;
  int skip_ = 0;  // fallback characters still to drop after \u
  int default_font_ = -1;

  std::map<int, font_entry> fonts_;
  bool font_open_ = false;
  int font_number_ = 0;
  int font_charset_ = 0;
  text font_name_;

  // Indexed by the \cf number; an empty element stands for an entry without colour parts.
  std::vector<std::optional<rgb>> colour_table_;
  rgb colour_;
  bool colour_set_ = false;

  // The paragraph being gathered; push_paragraph() moves it into the document and starts a fresh
  // one.
  paragraph para_;
  document doc_;
};

}  // namespace

text paragraph::plain() const {
  text all;
  for (const run& r : runs) all += r.chars;
  return all;
}

// Each call gets its own reader, so no fonts, colours or formats carry over from one input to the
// next.
document read(std::string_view bytes) { return reader(bytes).run(); }

}  // namespace lexor::rtf
