// The settings file survives a writer killed at any moment. A writer stores
// a game's statistics in a loop and is killed with SIGKILL at a random point
// of a loop; after each kill the file must be, byte for byte, the file
// before that loop's game or after the whole of it (never half a game), so
// every other line is as it was; and once the next write has been made, no
// temporary file may remain beside it.
//   settings_crash_test [--allow-stray-temp]
//   LEXOR_CRASH_KILLS=200 settings_crash_test     (20 kills unless told)
//   LEXOR_CRASH_SEED=N                            (repeats a run)
// --allow-stray-temp counts the temporary files left behind instead of failing.
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/crash/game_end_writes.h"
#include "tests/crash/killed_writer.h"
#include "tests/support/temp_folder.h"
#include "text/code_page.h"
#include "text/number_text.h"

namespace {

using lexor::text;
using lexor::crash::game_end_values;
using clock_type = std::chrono::steady_clock;

constexpr std::size_t value_count = game_end_values.size();

// The file as the program keeps it, with the six statistics given.
std::string settings_file(const std::array<std::int16_t, value_count>& v) {
  const auto n = [&](std::size_t i) { return lexor::decimal_text(v[i]); };
  const text content =
      u"[Game]\r\nUserNumber=2\r\nlastuser=Анна\r\nlastlevel=3\r\nWhoStarts=1\r\n"
      u"computer_rating=" +
      n(3) + u"\r\ncomputer_games=" + n(4) + u"\r\ncomputer_wins=" + n(5) +
      u"\r\n[User1]\r\nusername=Анна\r\nuserrating=" + n(0) + u"\r\nusergames=" + n(1) + u"\r\nuserwins=" +
      n(2) +
      u"\r\n[User2]\r\nusername=Иван\r\nuserrating=57\r\nusergames=7\r\nuserwins=4\r\n"
      u"[Voc]\r\nVocname=/home/anna/словари/r5.txt\r\n";
  return *lexor::encode_cp1251(content);
}

// The file once loop `done` is complete and the first `written` writes of the next one.
std::string file_after(std::int64_t done, std::size_t written) {
  std::array<std::int16_t, value_count> v{};
  for (std::size_t i = 0; i < value_count; ++i) v[i] = lexor::crash::value(i < written ? done + 1 : done, i);
  return settings_file(v);
}

using lexor::crash::fail;
using lexor::crash::writer;

writer start_writer(const std::filesystem::path& file, std::int64_t first_loop) {
  return lexor::crash::start_writer(LEXOR_STATISTICS_WRITER, {file.string(), std::to_string(first_loop)});
}

// Reads what the writer has reported, waiting up to `wait`; the last loop
// reported, if any. Nothing more to read once the writer has gone.
std::optional<std::int64_t> read_reports(writer& w, std::chrono::milliseconds wait) {
  std::optional<std::int64_t> last;
  lexor::crash::read_lines(w, wait, [&last](const std::string& line) { last = std::atoll(line.c_str()); });
  return last;
}

std::vector<std::string> other_files(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != "lexor.ini") names.push_back(entry.path().filename().string());
  return names;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool allow_stray = argc > 1 && std::strcmp(argv[1], "--allow-stray-temp") == 0;
  const auto [kills, seed] = lexor::crash::crash_run_of_environment();
  std::mt19937_64 random(seed);

  lexor::testing::temp_folder folder;
  const auto file = folder / "lexor.ini";
  const text file_text = file.u16string();
  std::int64_t done = 0;  // the last loop whose writes are all in the file
  lexor::testing::write_bytes(file, file_after(done, 0));

  std::array<int, value_count + 1> interrupted_after{};  // kills by writes of the loop in the file
  int kills_leaving_temp = 0;
  auto loop_time = std::chrono::microseconds(20000);
  const auto started = clock_type::now();

  for (int kill = 1; kill <= kills; ++kill) {
    const std::size_t files_before = other_files(folder.path()).size();
    writer w = start_writer(file, done + 1);
    // Let one or two loops pass, then kill at a random point of the next.
    const int loops = std::uniform_int_distribution<int>(1, 2)(random);
    auto loop_started = clock_type::now();
    for (int seen = 0; seen < loops;) {
      const auto reported = read_reports(w, std::chrono::milliseconds(20000));
      if (!reported) fail("the writer reports no loop");
      const auto now = clock_type::now();
      loop_time =
          (loop_time * 3 + std::chrono::duration_cast<std::chrono::microseconds>(now - loop_started)) / 4;
      loop_started = now;
      seen += static_cast<int>(*reported - done);
      done = *reported;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, loop_time.count())(random)));
    lexor::crash::kill_writer(w, [&] {
      const auto reported = read_reports(w, std::chrono::milliseconds(0));
      if (reported) done = *reported;
      return reported.has_value();
    });

    // The file holds loop `done`, and a first part of the next loop's writes.
    const std::string bytes = lexor::testing::read_bytes(file);
    std::optional<std::size_t> written;
    for (std::size_t i = 0; i <= value_count && !written; ++i)
      if (bytes == file_after(done, i)) written = i;
    if (!written) {
      std::fprintf(stderr, "after loop %lld the file holds:\n%s\n", static_cast<long long>(done),
                   bytes.c_str());
      fail("kill " + std::to_string(kill) + " left a file that is neither the old nor the new one");
    }
    if (*written != 0 && *written != value_count)
      fail("kill " + std::to_string(kill) + " left half a game in the file");
    ++interrupted_after[*written];
    if (*written == value_count) ++done;  // complete, only not reported

    // The next write of the program: a value as it stands, which leaves
    // the file as it was and no temporary file beside it.
    if (other_files(folder.path()).size() > files_before) ++kills_leaving_temp;
    lexor::write_setting(file_text, lexor::section::game, lexor::key::who_starts, u"1");
    if (lexor::testing::read_bytes(file) != bytes) fail("a write of an unchanged value changed the file");
    const std::vector<std::string> left = other_files(folder.path());
    if (!left.empty() && !allow_stray) fail("after the next write a file remains: " + left.front());
  }

  const double seconds = std::chrono::duration<double>(clock_type::now() - started).count();
  std::printf("%d kills in %.1f s, %lld games stored; the interrupted game in the file: none %d, whole %d",
              kills, seconds, static_cast<long long>(done), interrupted_after[0],
              interrupted_after[value_count]);
  std::printf("\nkills that left a temporary file: %d; files beside the settings file now: %zu\n",
              kills_leaving_temp, other_files(folder.path()).size());
  return 0;
}
