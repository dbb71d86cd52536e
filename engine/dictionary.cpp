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

// How a reading ended. windows_1251_refused: a Windows-1251 reading that looks
// for UTF-8 stopped at a word that its checks will refuse, in a file that is
// well-formed UTF-8 so far.
enum class reading { done, not_utf8, windows_1251_refused, too_many_words, word_too_long, read_failed };

enum class encoding { windows_1251, utf8 };

// Splits the file into trimmed, lower-cased words. A line ends at CR LF, at a
// lone CR, or at a lone LF (editors on this system write LF). Limits are
// checked as the bytes come in, so an oversized file stops being read at the
// first word too many or the first character too many.
class word_reader {
 public:
  // looking_for_utf8: a Windows-1251 reading gives up as soon as the file
  // reads as UTF-8 so far and its own reading is sure to be refused.
  explicit word_reader(encoding e, bool looking_for_utf8 = false)
      : encoding_(e), looking_for_utf8_(looking_for_utf8) {}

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

  // Whether the file might read otherwise as UTF-8: every line read so far
  // is well-formed UTF-8, and some byte is not ASCII or the reading stopped
  // before the end. Kept by the Windows-1251 reading only.
  bool may_differ_as_utf8(reading r) const { return utf8_lines_ && (!ascii_lines_ || r != reading::done); }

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
      if (utf8_lines_) {
        utf8_lines_ = is_valid_utf8(line_);
        ascii_lines_ = ascii_lines_ && is_ascii(line_);
      }
    }
    // The checks run over every word, so one that fails them refuses the
    // whole reading, whichever check comes first.
    if (looking_for_utf8_ && utf8_lines_ && !ascii_lines_ &&
        (has_repeated_letters(word) || has_illegal_chars(word)))
      return reading::windows_1251_refused;
    words.push_back(std::move(word));
    last_length = static_cast<std::int16_t>(chars_);
    line_.clear();
    chars_ = 0;
    return reading::done;
  }

  encoding encoding_;
  bool looking_for_utf8_;
  bool utf8_lines_ = true;
  bool ascii_lines_ = true;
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

// Characters of a word that a refusal names; a longer word (binary garbage,
// a whole file without line breaks) is named by its beginning and an
// ellipsis, so that the reason after it still fits in the message box.
constexpr std::size_t longest_word_in_message = 60;

text word_message(const text& word, text_view what) {
  const text shown =
      word.size() > longest_word_in_message ? word.substr(0, longest_word_in_message) + u"…" : word;
  return u"Слово \"" + shown + u"\" " + text(what);
}

// The checks that keep the file's order, each over the whole list before the
// next: length, repeated letters, letters. The message of the first word
// that fails, or nothing.
text order_check_refusal(const std::vector<text>& words, std::size_t n, std::int16_t word_length) {
  for (std::size_t i = 0; i < n; ++i) {
    if (static_cast<std::int64_t>(words[i].size()) != word_length)
      return word_message(words[i], u"имеет длину, отличную от " + decimal_text(word_length));
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (has_repeated_letters(words[i])) return word_message(words[i], u"содержит одинаковые буквы");
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (has_illegal_chars(words[i])) return word_message(words[i], u"содержит незаконные символы");
  }
  return {};
}

// Sorts words[1..n] and gives the message of the first word that occurs
// twice, or nothing.
text duplicate_refusal(std::vector<text>& words, std::size_t n) {
  shell_sort(words, 1, static_cast<std::int32_t>(n));
  for (std::size_t i = 1; i < n; ++i) {
    if (words[i] == words[i - 1]) return word_message(words[i], u"имеется не менее, чем в двух экземплярах");
  }
  return {};
}

// Whether a reading that the load took would pass the checks as well.
bool passes_the_checks(const word_reader& reader) {
  const std::size_t n = reader.words.size();
  if (n == 0 || !order_check_refusal(reader.words, n, reader.last_length).empty()) return false;
  std::vector<text> sorted = reader.words;
  return duplicate_refusal(sorted, n).empty();
}

load_outcome outcome_of(word_reader& reader, reading r) {
  load_outcome outcome;
  outcome.words = std::move(reader.words);
  outcome.last_length = reader.last_length;
  switch (r) {
    case reading::done: break;
    case reading::too_many_words: outcome.failure = u"В файле больше 32767 слов"; break;
    case reading::word_too_long: outcome.failure = u"В файле есть слово длиннее 32767 символов"; break;
    case reading::not_utf8:
    case reading::windows_1251_refused:
    case reading::read_failed: outcome.failure = u"Ошибка чтения файла"; break;
  }
  return outcome;
}

load_outcome read_file(const std::string& path) {
  namespace fs = std::filesystem;
  // The system would read such a name only up to the NUL.
  if (path.find('\0') != std::string::npos) return {{}, 0, u"Файл не найден"};
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) return {{}, 0, u"Файл не найден"};
  if (st.type() == fs::file_type::directory) return {{}, 0, u"Указан не файл, а папка"};
  if (ec.value() == EACCES) return {{}, 0, u"Нет доступа к файлу"};
  if (ec.value() == ELOOP) return {{}, 0, u"Символические ссылки на файл образуют петлю"};
  if (ec) return {{}, 0, u"Ошибка чтения файла"};
  // A pipe or a device could block or never end.
  if (st.type() != fs::file_type::regular) return {{}, 0, u"Указан не обычный файл"};

  errno = 0;
  std::unique_ptr<std::FILE, file_closer> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    if (errno == EACCES || errno == EPERM) return {{}, 0, u"Нет доступа к файлу"};
    if (errno == ENOENT) return {{}, 0, u"Файл не найден"};
    return {{}, 0, u"Ошибка чтения файла"};
  }

  // Windows-1251 is the word list's own code, and every file it accepts loads as
  // it says. Only a file that it refuses (at the load or at the checks) and
  // that is well-formed UTF-8, not plain ASCII, is read again as UTF-8; a
  // refusal then names the words as that reading gives them.
  word_reader cp1251_words(encoding::windows_1251, true);
  reading r = cp1251_words.run(file.get());
  if (r == reading::read_failed) return outcome_of(cp1251_words, r);
  if (r != reading::windows_1251_refused) {
    if (!cp1251_words.may_differ_as_utf8(r)) return outcome_of(cp1251_words, r);
    if (r == reading::done && passes_the_checks(cp1251_words)) return outcome_of(cp1251_words, r);
  }
  std::rewind(file.get());
  word_reader utf8(encoding::utf8);
  const reading r8 = utf8.run(file.get());
  if (r8 != reading::not_utf8 && r8 != reading::read_failed) return outcome_of(utf8, r8);
  if (r == reading::windows_1251_refused) {
    // UTF-8 up to the word that stopped it, but not beyond: the whole file
    // in Windows-1251 after all.
    std::rewind(file.get());
    cp1251_words = word_reader(encoding::windows_1251);
    r = cp1251_words.run(file.get());
  }
  return outcome_of(cp1251_words, r);
}

void refuse(game_state& state, text_view message) {
  state.status = status_load_error;
  try {
    state.error_text = message;
  } catch (...) {
    state.error_text.clear();  // no memory even for the message
  }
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
      state.word_masks.clear();  // worked out anew for these words, in their checked order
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
    text refusal = order_check_refusal(state.words, n, state.word_length);
    if (refusal.empty()) refusal = duplicate_refusal(state.words, n);
    if (!refusal.empty()) refuse(state, refusal);
  } catch (...) {
    refuse(state, u"Недостаточно памяти");
  }
}

}  // namespace lexor
