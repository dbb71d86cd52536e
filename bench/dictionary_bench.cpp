// Loading and checking the largest dictionary the game accepts, beside a
// plain reading of the same file that does the same work with the standard
// library: one read of the whole file, the same decoding, the same three
// word checks, std::sort and std::adjacent_find. Each is also timed as the
// first call in a fresh process, where nothing of the program is warm yet.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/largest_word_list.h"
#include "engine/dictionary.h"
#include "engine/word_rules.h"
#include "text/code_page.h"
#include "text/letter_case.h"
#include "text/utf8.h"

extern char** environ;

namespace {

using namespace lexor;
namespace fs = std::filesystem;

fs::path bench_file(const char* name) { return bench::bench_folder() / name; }

// 32767 distinct five-letter words of distinct letters, shuffled.
std::vector<text> shuffled_largest_list() {
  std::vector<text> words = bench::largest_word_list(20261222);
  std::shuffle(words.begin(), words.end(), std::mt19937(20261222));
  return words;
}

// The list in Windows-1251 with CR LF, as the Windows-1251 word list format has it.
const fs::path& largest_dictionary() {
  static const fs::path path = [] {
    std::string bytes;
    for (const text& w : shuffled_largest_list()) bytes += *encode_cp1251(w) + "\r\n";
    const fs::path p = bench_file("r5-largest.txt");
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }();
  return path;
}

// The same list in UTF-8 with LF, as an editor on this system writes it.
const fs::path& largest_utf8_dictionary() {
  static const fs::path path = [] {
    std::string bytes;
    for (const text& w : shuffled_largest_list()) bytes += encode_utf8(w) + "\n";
    const fs::path p = bench_file("r5-largest-utf8.txt");
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }();
  return path;
}

const fs::path& oversized_file(const char* name, const std::string& line, std::size_t bytes) {
  static std::vector<std::pair<std::string, fs::path>> made;
  for (const auto& [n, p] : made) {
    if (n == name) return p;
  }
  const fs::path p = bench_file(name);
  std::ofstream out(p, std::ios::binary);
  std::string block;
  while (block.size() < (1u << 20)) block += line;
  for (std::size_t written = 0; written < bytes; written += block.size()) out << block;
  made.emplace_back(name, p);
  return made.back().second;
}

// What the Start button does with the file; true when it is accepted.
bool load_and_check(game_state& state) {
  state.status = status_idle;
  load_dictionary(state);
  if (state.status != status_load_error) check_dictionary(state);
  return state.status != status_load_error;
}

// The plain way: one read, lines split and trimmed as the game does,
// Windows-1251 decoded and lower-cased, the length, repeated-letter and
// letter checks, then sorting and the duplicate search. True when accepted.
bool reference_load_and_check(const std::string& path, std::size_t& count) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  std::vector<text> words;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    std::size_t first = start, last = end;
    while (first < last && bytes[first] == ' ') ++first;
    while (last > first && bytes[last - 1] == ' ') --last;
    if (first < last) {
      text word(last - first, u'\0');
      for (std::size_t k = 0; k < word.size(); ++k)
        word[k] = to_lower(decode_cp1251(static_cast<unsigned char>(bytes[first + k])));
      words.push_back(std::move(word));
    }
    start = end + 1;
    if (start < bytes.size() && bytes[end] == '\r' && bytes[start] == '\n') ++start;
  }
  count = words.size();
  if (words.empty()) return false;
  const std::size_t length = words.back().size();
  const auto wrong_length = [length](const text& w) { return w.size() != length; };
  if (std::any_of(words.begin(), words.end(), wrong_length)) return false;
  if (std::any_of(words.begin(), words.end(), [](const text& w) { return has_repeated_letters(w); }))
    return false;
  if (std::any_of(words.begin(), words.end(), [](const text& w) { return has_illegal_chars(w); }))
    return false;
  std::sort(words.begin(), words.end());
  return std::adjacent_find(words.begin(), words.end()) == words.end();
}

void run_load_and_check(benchmark::State& bench, const fs::path& path) {
  game_state state;
  state.dictionary_path = decode_utf8(path.string()).value_or(text());
  for (auto _ : bench) {
    load_and_check(state);
    benchmark::DoNotOptimize(state.words.data());
  }
  bench.counters["words"] = state.word_count;
  bench.counters["refused"] = state.status == status_load_error;
}

void BM_load_and_check_largest(benchmark::State& bench) {
  run_load_and_check(bench, largest_dictionary());
  if (bench.counters["refused"] != 0) bench.SkipWithError("the largest dictionary was refused");
}
BENCHMARK(BM_load_and_check_largest)->Unit(benchmark::kMillisecond);

void BM_load_and_check_largest_utf8(benchmark::State& bench) {
  run_load_and_check(bench, largest_utf8_dictionary());
  if (bench.counters["refused"] != 0) bench.SkipWithError("the largest dictionary was refused");
}
BENCHMARK(BM_load_and_check_largest_utf8)->Unit(benchmark::kMillisecond);

void BM_reference_std_sort(benchmark::State& bench) {
  const std::string path = largest_dictionary().string();
  std::size_t count = 0;
  for (auto _ : bench) {
    const bool accepted = reference_load_and_check(path, count);
    benchmark::DoNotOptimize(accepted);
  }
  bench.counters["words"] = static_cast<double>(count);
}
BENCHMARK(BM_reference_std_sort)->Unit(benchmark::kMillisecond);

constexpr const char* cold_call_flag = "--cold-call";

// Runs this program again to make one call, `what`, on the file, and returns
// the seconds that call took there; negative when the run failed. The program
// is started directly, without a shell, with the path as one argument.
double cold_call_in_fresh_process(const char* what, const std::string& path) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string self = "/proc/self/exe", flag = cold_call_flag, call = what, file = path;
  char* argv[] = {self.data(), flag.data(), call.data(), file.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string reported;
  char buffer[64];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
    reported.append(buffer, static_cast<std::size_t>(got));
  ::close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::strtod(reported.c_str(), nullptr);
}

// The child's side: one call, timed, the seconds on standard output.
int cold_call(std::string_view what, const std::string& path) {
  const auto started = std::chrono::steady_clock::now();
  bool accepted = false;
  if (what == "load") {
    game_state state;
    state.dictionary_path = decode_utf8(path).value_or(text());
    accepted = load_and_check(state);
  } else if (what == "reference") {
    std::size_t count = 0;
    accepted = reference_load_and_check(path, count);
  } else {
    return 2;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  if (!accepted) return 1;
  std::printf("%.9f\n", took.count());
  return 0;
}

void BM_cold_first_call(benchmark::State& bench, const char* what) {
  const std::string path = largest_dictionary().string();
  for (auto _ : bench) {
    const double seconds = cold_call_in_fresh_process(what, path);
    if (seconds < 0) {
      bench.SkipWithError("the fresh process failed");
      break;
    }
    bench.SetIterationTime(seconds);
  }
}
BENCHMARK_CAPTURE(BM_cold_first_call, load_and_check, "load")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_cold_first_call, reference, "reference")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Files far beyond the limits are refused after reading what the limits allow.
void BM_refuse_100mb_one_line(benchmark::State& bench) {
  run_load_and_check(bench, oversized_file("one-line.txt", std::string(4096, '\xE0'), 100u << 20));
}
BENCHMARK(BM_refuse_100mb_one_line)->Unit(benchmark::kMillisecond);

void BM_refuse_100mb_short_lines(benchmark::State& bench) {
  run_load_and_check(bench, oversized_file("short-lines.txt", "\xEA\xEE\xE2\xE5\xF0\r\n", 100u << 20));
}
BENCHMARK(BM_refuse_100mb_short_lines)->Unit(benchmark::kMillisecond);

// Nothing stops the reading early here: 100 MB of blank lines hold no word.
void BM_refuse_100mb_blank_lines(benchmark::State& bench) {
  run_load_and_check(bench, oversized_file("blank-lines.txt", "   \r\n", 100u << 20));
}
BENCHMARK(BM_refuse_100mb_blank_lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == cold_call_flag) return cold_call(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
