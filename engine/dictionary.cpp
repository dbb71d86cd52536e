#include "engine/dictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/word_rules.h"
#include "text/code_page.h"
#include "text/letter_case.h"
#include "text/number_text.h"
#include "text/shell_sort.h"
#include "text/utf8.h"

namespace lexor {
namespace {

constexpr std::int64_t max_words = 32767;
constexpr std::int64_t max_word_length = 32767;

enum class reading { done, not_utf8, too_many_words, word_too_long, read_failed };

// Splits the file into trimmed, lower-cased words. A line ends at CR LF, at a
// lone CR, or at a lone LF (editors on this system write LF). Limits are
// checked as the bytes come in, so an oversized file stops being read at the
// first word too many or the first character too many.
class word_reader {
 public:
  explicit word_reader(bool utf8) : utf8_(utf8) {}

  reading run(std::FILE* file) {
    std::vector<char> chunk(1 << 16);
    bool first_chunk = true;
    for (;;) {
      const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
      if (got == 0) {
        if (std::ferror(file)) return reading::read_failed;
        break;
      }
      std::size_t start = 0;
      if (first_chunk && utf8_ && got >= 3 && chunk[0] == '\xEF' && chunk[1] == '\xBB' &&
          chunk[2] == '\xBF') {
        start = 3;  // the byte-order mark is no part of the first word
      }
      first_chunk = false;
      const reading r = take_chunk(reinterpret_cast<const unsigned char*>(chunk.data()) + start, got - start);
      if (r != reading::done) return r;
    }
    if (utf8_ && need_ > 0) return reading::not_utf8;
    return end_line();
  }

  std::vector<text> words;
  std::int16_t last_length = 0;

 private:
  // The runs that make up nearly every file (blanks between words, and the
  // plain bytes of a word) go through at once; every other byte one by one.
  reading take_chunk(const unsigned char* bytes, std::size_t size) {
    const unsigned char* p = bytes;
    const unsigned char* const end = bytes + size;
    while (p < end) {
      if (need_ == 0 && line_.empty()) {
        // Between words: spaces and line ends add nothing.
        for (; p < end; ++p) {
          if (*p == ' ' || *p == '\n')
            after_cr_ = false;
          else if (*p == '\r')
            after_cr_ = true;
          else
            break;
        }
        if (p == end) break;
      }
      if (need_ == 0 && pending_spaces_ == 0 && is_plain(*p)) {
        const unsigned char* q = p + 1;
        while (q < end && is_plain(*q)) ++q;
        const auto run = static_cast<std::int64_t>(q - p);
        if (chars_ + run > max_word_length) return reading::word_too_long;
        line_.append(reinterpret_cast<const char*>(p), static_cast<std::size_t>(run));
        chars_ += run;
        after_cr_ = false;
        p = q;
        continue;
      }
      const reading r = take(*p++);
      if (r != reading::done) return r;
    }
    return reading::done;
  }

  // A byte that is one character of a word in either code page.
  bool is_plain(unsigned char b) const { return b != ' ' && b != '\r' && b != '\n' && (!utf8_ || b < 0x80); }

  reading take(unsigned char b) {
    if (utf8_ && !valid_utf8_byte(b)) return reading::not_utf8;
    if (b == '\n' && after_cr_) {
      after_cr_ = false;
      return reading::done;
    }
    after_cr_ = b == '\r';
    if (b == '\r' || b == '\n') return end_line();
    if (b == ' ') {
      if (!line_.empty()) ++pending_spaces_;  // inner or trailing; leading ones are dropped
      return reading::done;
    }
    if (pending_spaces_ > 0) {
      if (chars_ + pending_spaces_ > max_word_length) return reading::word_too_long;
      line_.append(static_cast<std::size_t>(pending_spaces_), ' ');
      chars_ += pending_spaces_;
      pending_spaces_ = 0;
    }
    line_.push_back(static_cast<char>(b));
    if (!utf8_ || (b & 0xC0) != 0x80) ++chars_;
    return chars_ > max_word_length ? reading::word_too_long : reading::done;
  }

  // One step of UTF-8 validation over the whole stream.
  bool valid_utf8_byte(unsigned char b) {
    if (need_ > 0) {
      if (b < low_ || b > high_) return false;
      --need_;
      low_ = 0x80;
      high_ = 0xBF;
      return true;
    }
    if (b < 0x80) return true;
    if (b >= 0xC2 && b <= 0xDF)
      need_ = 1;
    else if (b >= 0xE0 && b <= 0xEF)
      need_ = 2;
    else if (b >= 0xF0 && b <= 0xF4)
      need_ = 3;
    else
      return false;
    if (b == 0xE0) low_ = 0xA0;   // overlong
    if (b == 0xED) high_ = 0x9F;  // surrogates
    if (b == 0xF0) low_ = 0x90;   // overlong
    if (b == 0xF4) high_ = 0x8F;  // beyond U+10FFFF
    return true;
  }

  reading end_line() {
    pending_spaces_ = 0;
    if (line_.empty()) return reading::done;
    if (static_cast<std::int64_t>(words.size()) >= max_words) return reading::too_many_words;
    words.push_back(utf8_ ? decode_line_utf8() : decode_line_cp1251());
    last_length = static_cast<std::int16_t>(chars_);
    line_.clear();
    chars_ = 0;
    return reading::done;
  }

  text decode_line_cp1251() const {
    text word(line_.size(), u'\0');
    for (std::size_t i = 0; i < line_.size(); ++i) {
      word[i] = to_lower(decode_cp1251(static_cast<unsigned char>(line_[i])));
    }
    return word;
  }

  // The line is well-formed UTF-8 here; a character beyond U+FFFF, which a
  // text cannot hold, becomes U+FFFD and so fails the letter check.
  text decode_line_utf8() const {
    text word;
    word.reserve(static_cast<std::size_t>(chars_));
    const auto cont = [&](std::size_t k) { return static_cast<unsigned char>(line_[k]) & 0x3Fu; };
    for (std::size_t i = 0; i < line_.size();) {
      const unsigned lead = static_cast<unsigned char>(line_[i]);
      char16_t ch;
      if (lead < 0x80) {
        ch = static_cast<char16_t>(lead);
        i += 1;
      } else if (lead < 0xE0) {
        ch = static_cast<char16_t>(((lead & 0x1Fu) << 6) | cont(i + 1));
        i += 2;
      } else if (lead < 0xF0) {
        ch = static_cast<char16_t>(((lead & 0x0Fu) << 12) | (cont(i + 1) << 6) | cont(i + 2));
        i += 3;
      } else {
        ch = u'\uFFFD';
        i += 4;
      }
      word.push_back(to_lower(ch));
    }
    return word;
  }

  bool utf8_;
  bool after_cr_ = false;
  int need_ = 0;
  unsigned char low_ = 0x80, high_ = 0xBF;
  std::string line_;                 // the line so far, from its first non-space byte
  std::int64_t chars_ = 0;           // characters in line_
  std::int64_t pending_spaces_ = 0;  // spaces after line_, kept only if more follows
};

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The words of the file, or the reason why it cannot be read.
struct load_outcome {
  std::vector<text> words;
  std::int16_t last_length = 0;
  text_view failure;
};

load_outcome read_file(const std::string& path) {
  namespace fs = std::filesystem;
  // The system would read such a name only up to the NUL.
  if (path.find('\0') != std::string::npos) return {{}, 0, u"Файл не найден"};
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return {{}, 0, u"Файл не найден"};
  if (st.type() == fs::file_type::directory) return {{}, 0, u"Указан не файл, а папка"};
  if (ec) return {{}, 0, ec.value() == EACCES ? u"Нет доступа к файлу" : u"Ошибка чтения файла"};
  // A pipe or a device could block or never end.
  if (st.type() != fs::file_type::regular) return {{}, 0, u"Указан не обычный файл"};

  errno = 0;
  std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    if (errno == EACCES || errno == EPERM) return {{}, 0, u"Нет доступа к файлу"};
    if (errno == ENOENT) return {{}, 0, u"Файл не найден"};
    return {{}, 0, u"Ошибка чтения файла"};
  }

  // Read as UTF-8 first; at the first byte that cannot be UTF-8, read the file
  // again as Windows-1251. Plain ASCII reads the same both ways.
  reading r;
  word_reader utf8_reader(true);
  r = utf8_reader.run(file.get());
  load_outcome outcome;
  if (r == reading::not_utf8) {
    std::rewind(file.get());
    word_reader cp1251_reader(false);
    r = cp1251_reader.run(file.get());
    outcome.words = std::move(cp1251_reader.words);
    outcome.last_length = cp1251_reader.last_length;
  } else {
    outcome.words = std::move(utf8_reader.words);
    outcome.last_length = utf8_reader.last_length;
  }
  switch (r) {
    case reading::done: break;
    case reading::too_many_words: outcome.failure = u"В файле больше 32767 слов"; break;
    case reading::word_too_long: outcome.failure = u"В файле есть слово длиннее 32767 символов"; break;
    case reading::not_utf8:
    case reading::read_failed: outcome.failure = u"Ошибка чтения файла"; break;
  }
  return outcome;
}

void refuse(game_state& state, text_view message) {
  state.status = status_load_error;
  try {
    state.error_text = message;
  } catch (...) {
    state.error_text.clear();  // no memory even for the message
  }
}

void refuse_word(game_state& state, const text& word, text_view what) {
  refuse(state, u"Слово \"" + word + u"\" " + text(what));
}

}  // namespace

void load_dictionary(game_state& state) {
  text_view failure;
  try {
    load_outcome outcome = read_file(encode_utf8(state.dictionary_path));
    failure = outcome.failure;
    if (failure.empty()) {
      // Nothing of the old dictionary changes until the new one is complete.
      std::vector<std::int16_t> flags(outcome.words.size(), 1);
      state.words.swap(outcome.words);
      state.candidate.swap(flags);
      state.word_count = static_cast<std::int16_t>(state.words.size());
      if (state.word_count > 0) state.word_length = outcome.last_length;
      return;
    }
  } catch (const std::bad_alloc&) {
    failure = u"Недостаточно памяти";
  } catch (const std::length_error&) {
    failure = u"Недостаточно памяти";
  } catch (...) {
    failure = u"Ошибка чтения файла";
  }
  try {
    refuse(state, u"Ошибка обработки данных из файла \r\n" + state.dictionary_path + u"\r\nПричина:\r\n" +
                      text(failure));
  } catch (...) {
    refuse(state, failure);
  }
}

void check_dictionary(game_state& state) {
  try {
    const std::size_t n =
        std::min(static_cast<std::size_t>(std::max<std::int16_t>(state.word_count, 0)), state.words.size());
    if (n == 0) {
      refuse(state, u"Словарь не содержит ни одного слова");
      return;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (static_cast<std::int64_t>(state.words[i].size()) != state.word_length) {
        refuse_word(state, state.words[i], u"имеет длину, отличную от " + decimal_text(state.word_length));
        return;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (has_repeated_letters(state.words[i])) {
        refuse_word(state, state.words[i], u"содержит одинаковые буквы");
        return;
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (has_illegal_chars(state.words[i])) {
        refuse_word(state, state.words[i], u"содержит незаконные символы");
        return;
      }
    }
    shell_sort(state.words, 1, static_cast<std::int32_t>(n));
    const text no_word;
    const text* before = &no_word;
    for (std::size_t i = 0; i < n; ++i) {
      if (state.words[i] == *before) {
        refuse_word(state, state.words[i], u"имеется не менее, чем в двух экземплярах");
        return;
      }
      before = &state.words[i];
    }
  } catch (...) {
    refuse(state, u"Недостаточно памяти");
  }
}

}  // namespace lexor
