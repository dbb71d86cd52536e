#include "engine/dictionary.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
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

enum class encoding { windows_1251, utf8 };

// Splits the file into trimmed, lower-cased words. A line ends at CR LF, at a
// lone CR, or at a lone LF (editors on this system write LF). Limits are
// checked as the bytes come in, so an oversized file stops being read at the
// first word too many or the first character too many.
class word_reader {
 public:
  explicit word_reader(encoding e) : encoding_(e) {}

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
      if (first_chunk && encoding_ == encoding::utf8 && got >= 3 && chunk[0] == '\xEF' &&
          chunk[1] == '\xBB' && chunk[2] == '\xBF') {
        start = 3;  // the byte-order mark is no part of the first word
      }
      first_chunk = false;
      const reading r = take_chunk(chunk.data() + start, got - start);
      if (r != reading::done) return r;
    }
    return end_line();
  }

  std::vector<text> words;
  std::int16_t last_length = 0;

 private:
  static bool is_blank(char b) { return b == ' ' || b == '\r' || b == '\n'; }

  // The runs that make up nearly every file (blanks between words, and the
  // bytes of a word) go through at once; spaces and line ends one by one.
  reading take_chunk(const char* bytes, std::size_t size) {
    const char* p = bytes;
    const char* const end = bytes + size;
    while (p < end) {
      if (line_.empty()) {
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
      if (!is_blank(*p)) {
        const char* q = p + 1;
        while (q < end && !is_blank(*q)) ++q;
        const reading r = take_run(std::string_view(p, static_cast<std::size_t>(q - p)));
        if (r != reading::done) return r;
        p = q;
        continue;
      }
      const reading r = take_blank(*p++);
      if (r != reading::done) return r;
    }
    return reading::done;
  }

  // Bytes of a word, with the spaces held back before them.
  reading take_run(std::string_view run) {
    const auto characters =
        static_cast<std::int64_t>(encoding_ == encoding::utf8 ? utf8_length(run) : run.size());
    if (chars_ + pending_spaces_ + characters > max_word_length) return reading::word_too_long;
    line_.append(static_cast<std::size_t>(pending_spaces_), ' ');
    line_.append(run);
    chars_ += pending_spaces_ + characters;
    pending_spaces_ = 0;
    after_cr_ = false;
    return reading::done;
  }

  reading take_blank(char b) {
    if (b == '\n' && after_cr_) {
      after_cr_ = false;
      return reading::done;
    }
    after_cr_ = b == '\r';
    if (b == ' ') {
      ++pending_spaces_;  // inner or trailing: kept only if more of the word follows
      return reading::done;
    }
    return end_line();
  }

  reading end_line() {
    pending_spaces_ = 0;
    if (line_.empty()) return reading::done;
    if (static_cast<std::int64_t>(words.size()) >= max_words) return reading::too_many_words;
    text word;
    if (encoding_ == encoding::utf8) {
      // A character beyond U+FFFF, which a text cannot hold, becomes U+FFFD
      // and so fails the letter check.
      word.reserve(static_cast<std::size_t>(chars_));
      if (!append_utf8(line_, word, beyond_basic_plane::replaced)) return reading::not_utf8;
      for (char16_t& ch : word) ch = to_lower(ch);
    } else {
      word.resize(line_.size());
      for (std::size_t i = 0; i < line_.size(); ++i)
        word[i] = to_lower(decode_cp1251(static_cast<unsigned char>(line_[i])));
    }
    words.push_back(std::move(word));
    last_length = static_cast<std::int16_t>(chars_);
    line_.clear();
    chars_ = 0;
    return reading::done;
  }

  encoding encoding_;
  bool after_cr_ = false;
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

  // Read as UTF-8 first; at the first line that is no UTF-8, read the file
  // again as Windows-1251. Plain ASCII reads the same both ways.
  reading r;
  word_reader utf8_reader(encoding::utf8);
  r = utf8_reader.run(file.get());
  load_outcome outcome;
  if (r == reading::not_utf8) {
    std::rewind(file.get());
    word_reader cp1251_reader(encoding::windows_1251);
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
