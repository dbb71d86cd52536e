// The dictionary file: any bytes are loaded and checked without harm, and
// whatever the two steps accept is a dictionary the game can play on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dictionary.h"
#include "engine/word_rules.h"
#include "fuzz/fuzz_support.h"
#include "text/code_page.h"
#include "text/letter_case.h"
#include "text/utf8.h"

namespace {

using lexor::game_state;
using lexor::text;

// What the loader promises to leave alone when it refuses a file.
bool same_dictionary(const game_state& a, const game_state& b) {
  return a.words == b.words && a.candidate == b.candidate && a.word_length == b.word_length &&
         a.word_count == b.word_count;
}

void check_loaded(const game_state& state, std::string_view bytes) {
  FUZZ_CHECK(state.status != lexor::status_load_error);
  FUZZ_CHECK(state.word_count >= 0);
  FUZZ_CHECK(static_cast<std::size_t>(state.word_count) == state.words.size());
  FUZZ_CHECK(state.candidate == std::vector<std::int16_t>(state.words.size(), 1));
  // One word a line at most, each trimmed and lower-cased.
  FUZZ_CHECK(state.words.size() <=
             static_cast<std::size_t>(
                 std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; })) +
                 1);
  for (const text& word : state.words) {
    FUZZ_CHECK(!word.empty());
    FUZZ_CHECK(word.front() != u' ' && word.back() != u' ');
    FUZZ_CHECK(word.find_first_of(u"\r\n") == text::npos);
    FUZZ_CHECK(lexor::to_lower(word) == word);
  }
  if (!state.words.empty())
    FUZZ_CHECK(static_cast<std::size_t>(state.word_length) == state.words.back().size());
}

void check_accepted(const game_state& state, const std::vector<text>& loaded) {
  // The words sorted ascending, each once, all of the one length and playable.
  FUZZ_CHECK(!state.words.empty());
  FUZZ_CHECK(std::adjacent_find(state.words.begin(), state.words.end(), std::greater_equal<>()) ==
             state.words.end());
  FUZZ_CHECK(std::is_permutation(state.words.begin(), state.words.end(), loaded.begin(), loaded.end()));
  for (const text& word : state.words) {
    FUZZ_CHECK(static_cast<std::int64_t>(word.size()) == state.word_length);
    FUZZ_CHECK(!lexor::has_repeated_letters(word));
    FUZZ_CHECK(!lexor::has_illegal_chars(word));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto file = lexor::fuzz::scratch_folder() / "words.txt";
  lexor::fuzz::write_file(file, bytes);

  // A dictionary from before, which a refused file must leave as it was.
  game_state state;
  state.dictionary_path = file.u16string();
  state.words = {u"букет", u"дебют"};
  state.candidate = {1, 0};
  state.word_length = 5;
  state.word_count = 2;
  const game_state before = state;

  lexor::load_dictionary(state);
  if (state.status == lexor::status_load_error) {
    FUZZ_CHECK(!state.error_text.empty());
    FUZZ_CHECK(same_dictionary(state, before));
    return 0;
  }
  check_loaded(state, bytes);
  const std::vector<text> loaded = state.words;

  lexor::check_dictionary(state);
  if (state.status == lexor::status_load_error) {
    FUZZ_CHECK(!state.error_text.empty());
    return 0;
  }
  check_accepted(state, loaded);

  // An accepted dictionary written out again, in either code, loads as the
  // same words; but where the UTF-8 bytes also read as Windows-1251 words
  // that the rules accept, that Windows-1251 reading wins.
  for (const bool utf8 : {false, true}) {
    std::string out;
    std::vector<text> as_cp1251;
    for (const text& word : state.words) {
      const std::string stored = utf8 ? lexor::encode_utf8(word) : *lexor::encode_cp1251(word);
      out += stored + "\r\n";
      as_cp1251.push_back(lexor::to_lower(lexor::decode_cp1251(stored)));
    }
    lexor::fuzz::write_file(file, out);
    game_state again;
    again.dictionary_path = file.u16string();
    lexor::load_dictionary(again);
    FUZZ_CHECK(again.status != lexor::status_load_error);
    FUZZ_CHECK(again.words == state.words || (utf8 && again.words == as_cp1251));
    if (again.words == state.words) FUZZ_CHECK(again.word_length == state.word_length);
  }
  return 0;
}
