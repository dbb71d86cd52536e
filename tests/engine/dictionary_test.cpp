/*
 * Writes small and very large dictionary files into a temporary folder, runs load_dictionary and
 * then check_dictionary on them, and compares the game_state they leave behind. The load takes its
 * path from the state, fills in the words in file order and sets the length to that of the last
 * word. The check follows only if the load was not refused, and it is expected to sort the words
 * or to name the first offending one. The two refusals read differently: the load's quotes the
 * path and a reason, the check's quotes a word. Texts are compared exactly, so a change of wording
 * in the engine has to be made here too.
 */
#include "engine/dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/letter_case.h"
#include "text/utf8.h"

namespace lexor {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// The result is unwrapped without a test, so text passed here must keep to characters that
// Windows-1251 has.
std::string cp1251(text_view t) { return encode_cp1251(t).value(); }

// Works on its own copy of the text. The search resumes behind the inserted piece, so a match
// formed by a replacement stays: with CR LF turned into LF, CR CR LF becomes CR LF and is left at
// that. An empty `from` would match forever.
text replace_all(text t, text_view from, text_view to) {
  for (std::size_t at = t.find(from); at != text::npos; at = t.find(from, at + to.size())) {
    t.replace(at, from.size(), to);
  }
  return t;
}

// The `count`-th five-letter word of distinct small Russian letters, counting from 0.
text distinct_word(std::size_t count) {
  // The count is read as a number whose digits have the bases 32, 31, 30, 29 and 28, one digit for
  // each letter, so different counts below their product give different words. Count 33 picks
  // index 1 (б), then index 1 of the remaining letters (в), then index 0 three times: "бвагд".
  static const text letters = u"абвгдежзийклмнопрстуфхцчшщъыьэюя";
  text available = letters, word;
  for (int k = 0; k < 5; ++k) {
    const std::size_t base = available.size();
    word.push_back(available[count % base]);
    // Taking the used letter out keeps it from coming up again, so these words pass the check for
    // repeated letters.
    available.erase(count % base, 1);
    count /= base;
  }
  return word;
}

// A dictionary file in Windows-1251 with CR LF, one distinct word a line.
std::string distinct_words_file(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += cp1251(distinct_word(i)) + "\r\n";
  return bytes;
}

class DictionaryFiles : public ::testing::Test {
 protected:
  // Runs after a skipped or failed test too, so locked.txt gets its permissions back in each case.
  // The error code overload keeps this quiet for tests that never made that file.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(folder_ / "locked.txt", fs::perms::owner_all, ec);
  }

  text write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the line ends exactly as given. The stream is a temporary that closes at
    // the end of this statement, so the bytes are written out before a test loads the file. A file
    // of the same name is replaced.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return path_of(name);
  }
  // The file need not exist; tests for missing files and folders build their paths here as well.
  text path_of(const std::string& name) const { return decode_utf8((folder_ / name).string()).value(); }

  // The caller's part of a game start: load, and check when the load went through.
  game_state load_and_check(const std::string& bytes) {
    game_state state;
    state.dictionary_path = write("words.txt", bytes);
    load_and_check(state);
    return state;
  }
  static void load_and_check(game_state& state) {
    // A state may be used for a second load, and the status of the first must not decide whether
    // the check runs.
    state.status = status_idle;
    load_dictionary(state);
    // After a refused load the check is left out, so the load's own message is what the test sees.
    if (state.status != status_load_error) check_dictionary(state);
  }

  // `reason` is only the last line of the message. The space before the first CR LF is part of the
  // expected text.
  static text load_failure(const text& path, text_view reason) {
    return u"Ошибка обработки данных из файла \r\n" + path + u"\r\nПричина:\r\n" + text(reason);
  }

  lexor::testing::temp_folder folder_;
};

// What a file gives: the sorted words and their length, or the refusal.
struct dictionary_case {
  const char* name;
  text content;  // written in Windows-1251
  std::vector<text> words;
  std::int16_t word_length;
  // Empty means the file is accepted. Otherwise words and word_length are not compared, and the
  // cases leave them empty and 0.
  text error;
};

// Has to stand above `cases`: both are initialised at run time in the order of their definition,
// and `cases` copies this list.
const std::vector<text> three_words = {u"букет", u"дебют", u"ковер"};

// Test listings name a case by its name, not by its bytes.
void PrintTo(const dictionary_case& c, std::ostream* out) { *out << c.name; }

// The expected order is by character code, so Latin letters come before Russian ones and ё comes
// after я. Refused words are quoted in small letters. Spaces around a word are dropped but a tab
// counts as a character: "\tковр" has five and passes the length check, then fails on its letters,
// while "бук\tет" has six and fails on length. The checks run as length, repeated letters, illegal
// letters, duplicates. Texts with NUL characters need the s suffix, without which they would end
// at the first NUL.
const dictionary_case cases[] = {
    {"plain", u"букет\r\nковер\r\nдебют", three_words, 5, u""},
    {"final_line_break", u"букет\r\nковер\r\nдебют\r\n", three_words, 5, u""},
    {"lone_cr", u"букет\rковер\rдебют\r", three_words, 5, u""},
    {"lone_lf", u"букет\nковер\nдебют\n", three_words, 5, u""},
    {"mixed_line_ends", u"букет\r\n\nковер\r\r\nдебют\n\r", three_words, 5, u""},
    {"blank_lines_anywhere", u"\r\n   \r\nбукет\r\n\r\n  \r\nковер\r\nдебют\r\n   \r\n\r\n  ", three_words, 5,
     u""},
    {"spaces_around", u"   букет  \r\n ковер\r\nдебют     ", three_words, 5, u""},
    {"capitals", u"БУКЕТ\r\nКовер\r\nдебюТ", three_words, 5, u""},
    {"yo_and_latin", u"ЁЖИК\r\nWORD\r\nёлка\r\nабвг", {u"word", u"абвг", u"ёжик", u"ёлка"}, 4, u""},
    {"one_letter", u"я\r\nа\r\nZ", {u"z", u"а", u"я"}, 1, u""},
    {"nothing", u"", {}, 0, u"Словарь не содержит ни одного слова"},
    {"blank_lines_only", u"\r\n   \r\n\r\n\n\r", {}, 0, u"Словарь не содержит ни одного слова"},
    {"tab_changes_length",
     u"букет\r\nбук\tет\r\nковер",
     {},
     0,
     u"Слово \"бук\tет\" имеет длину, отличную от 5"},
    {"tab_is_illegal", u"букет\r\n\tковр\r\nковер", {}, 0, u"Слово \"\tковр\" содержит незаконные символы"},
    {"capital_duplicate",
     u"Книга\r\nбукет\r\nкнига",
     {},
     0,
     u"Слово \"книга\" имеется не менее, чем в двух экземплярах"},
    {"last_word_sets_length",
     u"букет\r\nкот\r\nслон\r\nковер",
     {},
     0,
     u"Слово \"кот\" имеет длину, отличную от 5"},
    {"last_word_is_the_odd_one",
     u"букет\r\nковер\r\nкот\r\n\r\n",
     {},
     0,
     u"Слово \"букет\" имеет длину, отличную от 3"},
    {"repeated_letters", u"ковер\r\nБанан\r\nдебют", {}, 0, u"Слово \"банан\" содержит одинаковые буквы"},
    {"hyphen", u"ковер\r\nбу-ет\r\nдебют", {}, 0, u"Слово \"бу-ет\" содержит незаконные символы"},
    {"digit", u"ковер\r\nбук1т", {}, 0, u"Слово \"бук1т\" содержит незаконные символы"},
    {"other_cyrillic", u"ковер\r\nЂурак", {}, 0, u"Слово \"ђурак\" содержит незаконные символы"},
    {"inner_space", u"ковер\r\nбу ет", {}, 0, u"Слово \"бу ет\" содержит незаконные символы"},
    // Each check runs over the whole list before the next one starts.
    {"length_before_repeats",
     u"ковер\r\nбанан\r\nкни-г\r\nбукетт\r\nдебют",
     {},
     0,
     u"Слово \"букетт\" имеет длину, отличную от 5"},
    {"repeats_before_letters",
     u"кни-г\r\nбанан\r\nдебют",
     {},
     0,
     u"Слово \"банан\" содержит одинаковые буквы"},
    {"letters_before_duplicates",
     u"ковер\r\nковер\r\nкни-г",
     {},
     0,
     u"Слово \"кни-г\" содержит незаконные символы"},
    {"first_duplicate_in_order",
     u"ягода\r\nягода\r\nбукет\r\nдебют\r\nбукет",
     {},
     0,
     u"Слово \"букет\" имеется не менее, чем в двух экземплярах"},
    {"nul_bytes", u"ковер\r\n\0\0\0\0\0"s, {}, 0, u"Слово \"\0\0\0\0\0\" содержит одинаковые буквы"s},
    {"nul_in_word", u"ковер\r\nбу\0ет"s, {}, 0, u"Слово \"бу\0ет\" содержит незаконные символы"s},
};

// Runs each entry of `cases` through four ways of saving the same text, all held to one expected
// result.
class DictionaryCases : public DictionaryFiles, public ::testing::WithParamInterface<dictionary_case> {
 protected:
  void expect_result(const game_state& state) {
    const dictionary_case& c = GetParam();
    if (c.error.empty()) {
      EXPECT_EQ(state.status, status_idle);
      EXPECT_EQ(state.error_text, u"");
      EXPECT_EQ(state.words, c.words);
      EXPECT_EQ(state.word_count, static_cast<std::int16_t>(c.words.size()));
      EXPECT_EQ(state.word_length, c.word_length);
      // One flag for each word, all set after a fresh load.
      EXPECT_EQ(state.candidate, std::vector<std::int16_t>(c.words.size(), 1));
    } else {
      EXPECT_EQ(state.status, status_load_error);
      EXPECT_EQ(state.error_text, c.error);
    }
  }
};

TEST_P(DictionaryCases, Windows1251) { expect_result(load_and_check(cp1251(GetParam().content))); }

// The same file as a Linux editor would save it gives the same result.
TEST_P(DictionaryCases, Utf8WithLineFeeds) {
  // Only whole CR LF pairs are changed; a lone CR or LF in a case stays and is tested as it is.
  const text content = replace_all(GetParam().content, u"\r\n", u"\n");
  expect_result(load_and_check(encode_utf8(content)));
}

TEST_P(DictionaryCases, Utf8WithByteOrderMark) {
  // The mark must not count as part of the first word, which would otherwise be too long or hold
  // an illegal character.
  expect_result(load_and_check("\xEF\xBB\xBF" + encode_utf8(GetParam().content)));
}

TEST_P(DictionaryCases, Windows1251WithLineFeeds) {
  const text content = replace_all(GetParam().content, u"\r\n", u"\n");
  expect_result(load_and_check(cp1251(content)));
}

// The case name becomes part of the test name, so it must be unique and keep to letters, digits
// and underscores, as Google Test requires.
INSTANTIATE_TEST_SUITE_P(Files, DictionaryCases, ::testing::ValuesIn(cases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(DictionaryFiles, WordLengthIsThatOfTheLastWordRead) {
  game_state state;
  // A value that no word in this test has, so an unwanted reset would show.
  state.word_length = 7;
  state.dictionary_path = write("empty.txt", "\r\n  \r\n");
  load_dictionary(state);
  EXPECT_EQ(state.status, status_idle);
  EXPECT_EQ(state.word_count, 0);
  EXPECT_EQ(state.word_length, 7);  // a file without words leaves it

  // The blank lines at the end give no word, so кот sets the length to 3. Words of unequal length
  // still load, as comparing them is left to the check.
  state.dictionary_path = write("mixed.txt", cp1251(u"букет\r\nкот\r\n\r\n   \r\n"));
  load_dictionary(state);
  EXPECT_EQ(state.word_length, 3);
  EXPECT_EQ(state.words, (std::vector<text>{u"букет", u"кот"}));  // file order until checked
}

TEST_F(DictionaryFiles, CandidatesStayPutWhenTheWordsAreSorted) {
  game_state state;
  state.dictionary_path = write("words.txt", cp1251(u"ковер\r\nбукет\r\nдебют\r\n"));
  load_and_check(state);
  ASSERT_EQ(state.status, status_idle);
  EXPECT_EQ(state.candidate, (std::vector<std::int16_t>{1, 1, 1}));

  // A new load gives every word back its flag.
  state.candidate = {0, 1, 0};
  load_and_check(state);
  EXPECT_EQ(state.candidate, (std::vector<std::int16_t>{1, 1, 1}));
}

TEST_F(DictionaryFiles, DuplicatesFarApartAreFoundAfterSorting) {
  std::string bytes = distinct_words_file(3000);
  bytes = cp1251(distinct_word(2500)) + "\r\n" + bytes;  // first line and line 2502
  bytes += cp1251(distinct_word(2999)) + "\r\n";         // a later pair of its own
  game_state state = load_and_check(bytes);
  // Sorting brings equal words together and the smaller pair is met first. Here that is "дсваб"
  // (2500) before "чадбв" (2999), although both pairs are in the file.
  const text expected = std::min(distinct_word(2500), distinct_word(2999));
  EXPECT_EQ(state.error_text, u"Слово \"" + expected + u"\" имеется не менее, чем в двух экземплярах");
}

TEST_F(DictionaryFiles, TheLargestDictionaryLoadsSorted) {
  // 32767 is the highest value of the 16-bit word_count. The first letter starts over every 32
  // words, so the file is far from sorted.
  game_state state = load_and_check(distinct_words_file(32767));
  ASSERT_EQ(state.status, status_idle) << encode_utf8(state.error_text);
  EXPECT_EQ(state.word_count, 32767);
  EXPECT_TRUE(std::is_sorted(state.words.begin(), state.words.end()));
  EXPECT_EQ(state.candidate.size(), 32767u);
}

// `reason` is the part that load_failure puts after the path.
struct failure_case {
  const char* name;
  std::string bytes;
  text reason;
};

TEST_F(DictionaryFiles, OversizedFilesAreRefusedByTheLoad) {
  // Each limit is passed in several ways. Inner spaces belong to the word, so the one with 40000
  // of them has 40002 characters. The giant UTF-8 line is too long in either encoding, with 40000
  // characters in one and 80000 in the other.
  const failure_case failures[] = {
      {"32768 words", distinct_words_file(32768), u"В файле больше 32767 слов"},
      {"100000 short lines",
       [] {
         std::string lines;
         for (int i = 0; i < 100000; ++i) lines += "x\n";
         return lines;
       }(),
       u"В файле больше 32767 слов"},
      {"word of 32768", std::string(32768, 'x'), u"В файле есть слово длиннее 32767 символов"},
      {"inner spaces make it long", "x" + std::string(40000, ' ') + "y",
       u"В файле есть слово длиннее 32767 символов"},
      {"giant line", std::string(20'000'000, '\xE0'), u"В файле есть слово длиннее 32767 символов"},
      {"giant utf8 line", encode_utf8(text(40000, u'я')), u"В файле есть слово длиннее 32767 символов"},
      {"giant nul line", std::string(5'000'000, '\0'), u"В файле есть слово длиннее 32767 символов"},
  };
  for (const auto& f : failures) {
    game_state state;
    // A mark from an earlier dictionary, which a refused load must leave alone.
    state.word_count = 3;
    state.dictionary_path = write("big.txt", f.bytes);
    load_dictionary(state);
    EXPECT_EQ(state.status, status_load_error) << f.name;
    EXPECT_EQ(state.error_text, load_failure(state.dictionary_path, f.reason)) << f.name;
    EXPECT_EQ(state.word_count, 3) << f.name;
  }
}

TEST_F(DictionaryFiles, LinesUpToTheLimitsLoad) {
  // The limit holds for the word without its surrounding spaces, so lines far longer than this
  // still load. Only the load runs here; the check would refuse these words for their repeated
  // letters.
  const std::string x32767(32767, 'x');
  const struct {
    const char* name;
    std::string bytes;
    std::int16_t word_length;
  } fits[] = {
      {"word of 32767", x32767 + "\r\n", 32767},
      {"spaces around it do not count", std::string(50000, ' ') + x32767 + std::string(50000, ' '), 32767},
      {"many leading spaces", std::string(100000, ' ') + "abc", 3},
      {"many trailing spaces", "abc" + std::string(100000, ' ') + "\r\nde", 2},
      // 40000 bytes, 20000 characters: too long in Windows-1251, fine as UTF-8.
      {"long utf8 word", encode_utf8(text(20000, u'я')), 20000},
  };
  for (const auto& f : fits) {
    game_state state;
    state.dictionary_path = write("long.txt", f.bytes);
    load_dictionary(state);
    EXPECT_EQ(state.status, status_idle) << f.name << ": " << encode_utf8(state.error_text);
    EXPECT_EQ(state.word_length, f.word_length) << f.name;
  }
}

TEST_F(DictionaryFiles, FilesThatCannotBeReadAreRefusedByTheLoad) {
  // A folder with the name of a text file, so that the refusal has to come from what it is and not
  // from its name.
  fs::create_directories(folder_ / "folder.txt");
  // Must exist for the case with a NUL in the path: a path cut off at the NUL would open this file
  // instead of being reported as not found.
  write("words.txt", "abc");
  // The device /dev/zero yields bytes without end, so it has to be refused before anything tries
  // to read it to its end.
  const struct {
    text path;
    text reason;
  } failures[] = {
      {path_of("missing.txt"), u"Файл не найден"},
      {path_of("no/such/folder.txt"), u"Файл не найден"},
      {u"", u"Файл не найден"},
      {path_of("words.txt") + u"\0.txt"s, u"Файл не найден"},
      {path_of("folder.txt"), u"Указан не файл, а папка"},
      {u"/dev/zero", u"Указан не обычный файл"},
  };
  for (const auto& f : failures) {
    game_state state;
    state.word_count = 3;
    state.word_length = 5;
    state.dictionary_path = f.path;
    load_dictionary(state);
    EXPECT_EQ(state.status, status_load_error) << encode_utf8(f.path);
    EXPECT_EQ(state.error_text, load_failure(f.path, f.reason));
    EXPECT_EQ(state.word_count, 3);
    EXPECT_EQ(state.word_length, 5);
  }
}

TEST_F(DictionaryFiles, AFileWithoutReadAccessIsRefused) {
  game_state state;
  state.dictionary_path = write("locked.txt", "abc\r\n");
  fs::permissions(folder_ / "locked.txt", fs::perms::none);
  // The root user can open the file in spite of its permissions, and then there is no refusal to
  // test. Trying to open it covers any other such privilege as well.
  if (std::ifstream(folder_ / "locked.txt").is_open()) GTEST_SKIP() << "running with full access";
  load_dictionary(state);
  EXPECT_EQ(state.status, status_load_error);
  EXPECT_EQ(state.error_text, load_failure(state.dictionary_path, u"Нет доступа к файлу"));
}

TEST_F(DictionaryFiles, ARefusedLoadKeepsTheDictionaryBefore) {
  game_state state;
  state.dictionary_path = write("good.txt", cp1251(u"букет\r\nковер\r\nдебют"));
  load_and_check(state);
  ASSERT_EQ(state.status, status_idle);
  const game_state before = state;

  // One word above the limit and otherwise well formed, so a load that stored words as it read
  // them would show in the comparison with `before`.
  state.dictionary_path = write("bad.txt", distinct_words_file(32768));
  load_dictionary(state);
  EXPECT_EQ(state.status, status_load_error);
  EXPECT_EQ(state.words, before.words);
  EXPECT_EQ(state.candidate, before.candidate);
  EXPECT_EQ(state.word_count, before.word_count);
  EXPECT_EQ(state.word_length, before.word_length);
}

TEST_F(DictionaryFiles, PathsWithCyrillicAndSpacesAreFound) {
  game_state state;
  // The name goes to the file system as UTF-8 but into the state as UTF-16, so the load has to
  // convert it back to find the file.
  state.dictionary_path = write("мой словарь.txt", cp1251(u"букет\r\nковер"));
  load_and_check(state);
  EXPECT_EQ(state.status, status_idle) << encode_utf8(state.error_text);
  EXPECT_EQ(state.word_count, 2);
}

// A file that is no UTF-8 throughout is read in Windows-1251 alone.
TEST_F(DictionaryFiles, EncodingIsTakenFromTheWholeFile) {
  // In the first case the marked word is the only one and so sets its own length, leaving the
  // letter check to refuse it. In the second, ковер takes ten bytes in UTF-8 and so reads as ten
  // characters against the five of дебют. In the third, the four-byte character becomes a single
  // U+FFFD, which keeps the word at five characters and brings it as far as the letter check.
  const struct {
    const char* name;
    std::string bytes;
    text error;
  } encodings[] = {
      // A byte-order mark in a file that is no UTF-8 stays three characters of the word.
      {"mark before Windows-1251", "\xEF\xBB\xBF" + cp1251(u"ковер"),
       u"Слово \"п»їковер\" содержит незаконные символы"},
      // UTF-8 up to the last line, then a Windows-1251 word: all of it is Windows-1251.
      {"late Windows-1251 byte", encode_utf8(u"ковер\r\n") + cp1251(u"\r\nдебют"),
       u"Слово \"" + to_lower(decode_cp1251(encode_utf8(u"ковер"))) + u"\" имеет длину, отличную от 5"},
      // A character beyond the 16-bit range cannot be held and is refused as a letter.
      {"beyond the basic plane", encode_utf8(u"ковер\nбук") + "\xF0\x9F\x98\x80" + "т",
       u"Слово \"бук\uFFFDт\" содержит незаконные символы"},
  };
  for (const auto& c : encodings) {
    const game_state state = load_and_check(c.bytes);
    EXPECT_EQ(state.status, status_load_error) << c.name;
    EXPECT_EQ(state.error_text, c.error) << c.name;
  }
}

// Bytes that are UTF-8 as well are read in Windows-1251 unless that reading
// is refused and the UTF-8 one is not.
TEST_F(DictionaryFiles, Windows1251WinsWhereItAccepts) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<text> words;
    std::int16_t word_length;
  } readings[] = {
      // C2 A8 and C3 A8 are also UTF-8, for the illegal ¨ and è.
      {"ВЁ and ГЁ in Windows-1251", cp1251(u"ВЁ\r\nГЁ\r\n"), {u"вё", u"гё"}, 2},
      // UTF-8 и (D0 B8) reads as рё in Windows-1251, which the checks accept.
      {"both readings accepted", encode_utf8(u"и\n"), {u"рё"}, 2},
      // и and Ш (D0 A8) both read as рё: a duplicate, refused only when sorted.
      {"Windows-1251 refused by the duplicate check", encode_utf8(u"и\nШ\n"), {u"и", u"ш"}, 1},
      {"Windows-1251 refused by the letter check", encode_utf8(u"ковер\nдебют"), {u"дебют", u"ковер"}, 5},
  };
  for (const auto& c : readings) {
    // Guards the premise of the test: bytes that are not valid UTF-8 would be read in Windows-1251
    // anyway, and the case would show nothing about the choice.
    ASSERT_TRUE(is_valid_utf8(c.bytes)) << c.name;
    const game_state state = load_and_check(c.bytes);
    EXPECT_EQ(state.status, status_idle) << c.name << ": " << encode_utf8(state.error_text);
    EXPECT_EQ(state.words, c.words) << c.name;
    EXPECT_EQ(state.word_length, c.word_length) << c.name;
  }
}

TEST_F(DictionaryFiles, BinaryFilesAreRefusedWithoutHarm) {
  // A fixed seed gives the same bytes in each run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (std::size_t size : {1000u, 300000u, 3000000u}) {
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    const game_state state = load_and_check(bytes);
    EXPECT_EQ(state.status, status_load_error) << size;
    // Random bytes may be refused by the load or by the check, so only the presence of a message
    // is tested, not its wording.
    EXPECT_FALSE(state.error_text.empty()) << size;
  }
}

// A long refused word (the length asked for is the last word's) is named by
// its first 60 characters and an ellipsis; one of 60 is named whole.
TEST_F(DictionaryFiles, ALongRefusedWordIsNamedByItsBeginning) {
  const struct {
    text word, named;
  } named[] = {
      {text(70, u'я'), text(60, u'я') + u"…"},
      {text(60, u'я'), text(60, u'я')},
  };
  for (const auto& c : named) {
    // The word also repeats its letter, but the length check comes first, and букет as the last
    // word makes the required length 5.
    const game_state state = load_and_check(encode_utf8(c.word + u"\nбукет\n"));
    EXPECT_EQ(state.error_text, u"Слово \"" + c.named + u"\" имеет длину, отличную от 5") << c.word.size();
  }
}

}  // namespace
}  // namespace lexor
