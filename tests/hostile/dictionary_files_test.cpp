// Hostile dictionary files given to the Start button: what the player is told
// (the message, or the game that begins) and that the settings file with the
// statistics comes through untouched.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "engine/dictionary.h"
#include "records/game_settings.h"
#include "tests/engine/game_fixture.h"
#include "tests/hostile/hostile_table.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/utf8.h"

namespace lexor {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::game_fixture;
using testing::read_bytes;
using testing::write_bytes;

// The text must fit Windows-1251 completely, since the encoded value is taken without a fallback.
std::string cp1251(text_view t) { return encode_cp1251(t).value(); }

// Two players and the computer with statistics; the Start below is Анна's at
// level 3, which she played last, so nothing in the file needs to change.
const char16_t* const stored_settings =
    u"[Game]\r\nUserNumber=2\r\nlastuser=Анна\r\nlastlevel=3\r\nWhoStarts=1\r\n"
    u"computer_games=7\r\ncomputer_wins=4\r\ncomputer_rating=57\r\n"
    u"[User1]\r\nusername=Анна\r\nuserrating=33\r\nusergames=3\r\nuserwins=1\r\n"
    u"[User2]\r\nusername=Борис\r\nuserrating=50\r\nusergames=4\r\nuserwins=2\r\n"
    u"[Voc]\r\nVocname=r5.txt\r\n";

// The n-th five-letter word of distinct small Russian letters.
text distinct_word(std::size_t n) {
  // Reads n as a number of mixed base, 32 letters for the first place, then 31, 30, 29 and 28. A
  // letter taken is removed, so none repeats, and different n below 32 × 31 × 30 × 29 × 28 =
  // 24165120 give different words. For n = 33 the first place takes letter 1, "б", and leaves 1;
  // the second takes letter 1 of the rest, "в"; then 0 gives "а", "г", "д": "бвагд".
  text available = u"абвгдежзийклмнопрстуфхцчшщъыьэюя", word;
  for (int k = 0; k < 5; ++k) {
    word.push_back(available[n % available.size()]);
    available.erase(n % available.size(), 1);
    // The erase has already shortened the list, so 1 is added to divide by the base this place was
    // read in.
    n /= available.size() + 1;
  }
  return word;
}

std::string random_bytes(std::size_t size) {
  // The fixed seed gives the same bytes on each run. The garbage row depends on it, because the
  // length 170 in its expected message comes from these very bytes; another seed or size needs
  // another number there.
  std::mt19937 random(20261222);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  return bytes;
}

// One row: how the dictionary is made in the folder, and what the player must see.
struct dictionary_row {
  const char* name;
  const char* input;
  std::function<void(const fs::path& file)> make;
  // A reason takes precedence over a refusal and is wrapped by load_failure into the full message.
  // With both empty the file is expected to play, and words is compared.
  text reason;                   // the load's "Причина:" line, or empty
  text refusal;                  // a check's whole message, or empty
  // Compared with the game's words as a whole, so the order and the small letters must match too.
  // The defaults here and below let a row stop after its refusal.
  std::vector<text> words = {};  // for a file that plays: its sorted words
  bool unprivileged = false;     // needs a user whose rights the file's mode binds
  bool refusal_ends = false;     // refusal is only the message's end, after a word cut short
};

text load_failure(const fs::path& file, text_view reason) {
  // The message is compared character by character, so the space before the first line break and
  // the CR LF pairs belong to it.
  return u"Ошибка обработки данных из файла \r\n" + file.u16string() + u"\r\nПричина:\r\n" + text(reason);
}

void write(const fs::path& file, const std::string& bytes) { write_bytes(file, bytes); }

// The table is built on the first call and shared by later ones; making a file waits until the
// row's own test runs its function.
const std::vector<dictionary_row>& rows() {
  static const std::vector<dictionary_row> table = {
      {"missing", "no file at the path", [](const fs::path&) {}, u"Файл не найден", u""},
      {"a folder", "a folder at the path", [](const fs::path& f) { fs::create_directory(f); },
       u"Указан не файл, а папка", u""},
      {"a FIFO", "a named pipe no one writes to",
       [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, u"Указан не обычный файл", u""},
      {"a symlink loop", "a symbolic link to itself",
       [](const fs::path& f) { fs::create_symlink(f.filename(), f); },
       u"Символические ссылки на файл образуют петлю", u""},
      {"unreadable",
       "mode 000, read as an ordinary user",
       [](const fs::path& f) {
         // The content goes in before the rights are taken away, since an ordinary user could not
         // write it afterwards.
         write(f, cp1251(u"букет\r\nковер\r\n"));
         fs::permissions(f, fs::perms::none);
       },
       u"Нет доступа к файлу",
       u"",
       {},
       true},
      {"binary garbage",
       "4096 random bytes",
       [](const fs::path& f) { write(f, random_bytes(4096)); },
       u"",
       u"\" имеет длину, отличную от 170",
       {},
       false,
       true},
      {"a 20,000-character word", "\"букет\", 20000 × \"я\", \"ковер\"",
       [](const fs::path& f) { write(f, cp1251(u"букет\r\n" + text(20000, u'я') + u"\r\nковер\r\n")); }, u"",
       u"Слово \"" + text(60, u'я') + u"…\" имеет длину, отличную от 5"},
      {"32768 words", "one more than the word limit",
       [](const fs::path& f) {
         std::string bytes;
         // The words are distinct, equally long and without repeated letters, so only their
         // number, one past 32767, can be the cause of the refusal.
         for (std::size_t i = 0; i < 32768; ++i) bytes += cp1251(distinct_word(i)) + "\r\n";
         write(f, bytes);
       },
       u"В файле больше 32767 слов", u""},
      {"a 40,000-character line", "\"букет\", then 40000 × \"я\"",
       [](const fs::path& f) { write(f, cp1251(u"букет\r\n") + std::string(40000, '\xFF')); },
       u"В файле есть слово длиннее 32767 символов", u""},
      {"NUL bytes", "\"ковер\" CR LF, then five NUL bytes",
       [](const fs::path& f) { write(f, cp1251(u"ковер\r\n") + std::string(5, '\0')); }, u"",
       u"Слово \"\0\0\0\0\0\" содержит одинаковые буквы"s},
      {"lone CR endings",
       "Windows-1251, lines ended by CR",
       [](const fs::path& f) { write(f, cp1251(u"ковер\rбукет\rдебют\r")); },
       u"",
       u"",
       {u"букет", u"дебют", u"ковер"}},
      {"LF endings",
       "Windows-1251, lines ended by LF",
       [](const fs::path& f) { write(f, cp1251(u"ковер\nбукет\nдебют\n")); },
       u"",
       u"",
       {u"букет", u"дебют", u"ковер"}},
      {"a UTF-8 file",
       "UTF-8 with a byte-order mark, LF endings",
       [](const fs::path& f) { write(f, "\xEF\xBB\xBF" + encode_utf8(u"Ковёр\nбукет\nДЕБЮТ\n")); },
       u"",
       u"",
       {u"букет", u"дебют", u"ковёр"}},
      {"Windows-1251 that is valid UTF-8",
       "the lines \"ВЁ\", \"ГЁ\" (C2 A8, C3 A8)",
       [](const fs::path& f) { write(f, cp1251(u"ВЁ\r\nГЁ\r\n")); },
       u"",
       u"",
       {u"вё", u"гё"}},
      {"empty file", "0 bytes", [](const fs::path& f) { write(f, ""); }, u"",
       u"Словарь не содержит ни одного слова"},
      {"mixed lengths", "\"букет\", \"кот\", \"ковер\"",
       [](const fs::path& f) { write(f, cp1251(u"букет\r\nкот\r\nковер\r\n")); }, u"",
       u"Слово \"кот\" имеет длину, отличную от 5"},
      {"repeated letters", "\"ковер\", \"Банан\", \"дебют\"",
       [](const fs::path& f) { write(f, cp1251(u"ковер\r\nБанан\r\nдебют\r\n")); }, u"",
       u"Слово \"банан\" содержит одинаковые буквы"},
  };
  return table;
}

// GoogleTest builds a new fixture for each row, so a row gets its own game, folder and settings
// file, and nothing one dictionary does reaches the next.
class hostile_dictionary : public ::testing::TestWithParam<dictionary_row> {
 protected:
  // Gives back the rights that the unreadable row took. It runs after a skipped or failed body as
  // well.
  void TearDown() override {
    std::error_code ec;
    // With no file at the path, or a link that loops, the call fails; the error code takes that
    // failure where the other overload would throw.
    fs::permissions(dictionary(), fs::perms::owner_all, ec);
  }
  fs::path dictionary() const { return g.folder.path() / "words.txt"; }
  game_fixture g;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside dictionary_row. It
// shows a row by its name instead of by its raw bytes.
void PrintTo(const dictionary_row& row, std::ostream* out) { *out << row.name; }

// Runs begin_game and gives it five seconds: a start that blocks (on a pipe,
// say) is failed and set free by opening the pipe's other end.
start_result start_within_seconds(game_fixture& g, const start_request& request, const fs::path& file) {
  // The start runs on a thread of its own so that the wait can time out. The lambda holds g and
  // request by reference, which is sound because both ways out call get and so wait for the thread
  // to finish.
  auto started = std::async(std::launch::async, [&] { return g.game.begin_game(request, {}); });
  if (started.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return started.get();
  // This records the failure without returning, so the blocked thread is still set free below.
  ADD_FAILURE() << "the start blocked on the dictionary";
  // If a reader waits in its open of the pipe, this open succeeds and releases it, and the close
  // then gives it the end of the file. O_NONBLOCK makes the open fail at once when no one is
  // reading, so this thread cannot hang in its turn.
  const int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  return started.get();
}

TEST_P(hostile_dictionary, is_reported_or_played_and_the_settings_file_stays) {
  const dictionary_row& row = GetParam();
  if (row.unprivileged && ::geteuid() == 0)
    GTEST_SKIP() << "root reads any file; the unprivileged run covers this row";
  // The settings are stored and read both ways, as bytes and as records, before the dictionary is
  // made and the game started, so that the comparison at the end covers the whole start.
  testing::write_cp1251(g.folder / "lexor.ini", stored_settings);
  const std::string before = read_bytes(g.folder / "lexor.ini");
  const parameters_record listed_before = load_parameters_data(g.state.settings_path);
  row.make(dictionary());

  const start_request request{u"Анна", u"3", dictionary().u16string(), true};
  const start_result result = start_within_seconds(g, request, dictionary());

  // An empty result means that no message is expected and the game must begin.
  const text expected = !row.reason.empty() ? load_failure(dictionary(), row.reason) : row.refusal;
  if (expected.empty()) {
    EXPECT_EQ(result, start_result::started);
    EXPECT_EQ(g.view.messages, std::vector<text>{});
    EXPECT_EQ(g.state.status, status_playing);
    EXPECT_EQ(g.state.words, row.words);
  } else if (row.refusal_ends) {
    EXPECT_EQ(result, start_result::dictionary_refused);
    // Fatal, because the next line takes the first message.
    ASSERT_EQ(g.view.messages.size(), 1u);
    const text& shown = g.view.messages[0];
    EXPECT_EQ(shown.rfind(u"Слово \"", 0), 0u);
    EXPECT_TRUE(shown.ends_with(u"…" + expected)) << encode_utf8(shown);
    // The opening has 7 characters, then come 60 of the word, the ellipsis and the 30 of the
    // expected end: 98 in all. The garbage itself is not compared, only how much of it is shown.
    EXPECT_EQ(shown.size(), text(u"Слово \"").size() + 60 + 1 + expected.size());
  } else {
    EXPECT_EQ(result, start_result::dictionary_refused);
    // Comparing the whole list also fails a second message box.
    EXPECT_EQ(g.view.messages, std::vector<text>{expected});
  }
  const std::string after = read_bytes(g.folder / "lexor.ini");
  EXPECT_EQ(after, before) << "Анна's start at her last level rewrites nothing";
  // Compares players, ratings and counts as the loader reads them; as texts, a difference is
  // readable in the failure.
  EXPECT_EQ(testing::listed(load_parameters_data(g.state.settings_path)), testing::listed(listed_before));

  // Used for the report only when no message was shown.
  const std::string plays = result == start_result::started
                                ? "plays on: " + std::to_string(g.state.word_count) + " words of " +
                                      std::to_string(g.state.word_length) + " letters"
                                : "no message, and no game";
  // The table names the test's own folder as <folder>.
  std::string seen = testing::seen_messages(g.view.messages, plays);
  const std::string folder = g.folder.path().string();
  // The search resumes where the replacement begins. "<folder>" does not contain the path, so it
  // goes on to the next occurrence and ends.
  for (std::size_t at = seen.find(folder); at != std::string::npos; at = seen.find(folder, at))
    seen.replace(at, folder.size(), "<folder>");
  // The empty list says that no key may be rewritten, so any line lost from the settings would be
  // named in the cell. Failed EXPECT checks above do not keep the row from being reported.
  testing::report_row("Dictionary file", row.name, row.input, seen, testing::kept_cell(before, after, {}));
}

// Makes one test of each row, named after it: "a FIFO" becomes a_FIFO. Row names must still differ
// once other characters have turned into underscores, since GoogleTest takes no duplicates.
INSTANTIATE_TEST_SUITE_P(rows, hostile_dictionary, ::testing::ValuesIn(rows()), testing::by_row_name);

}  // namespace
}  // namespace lexor
