// Loading and checking the largest dictionary the game accepts, beside a
// plain reading of the same file sorted with std::sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/largest_word_list.h"
#include "engine/dictionary.h"
#include "text/code_page.h"
#include "text/letter_case.h"
#include "text/utf8.h"

namespace {

using namespace lexor;
namespace fs = std::filesystem;

fs::path bench_file(const char* name) {
  return fs::temp_directory_path() / (std::string("lexor-bench-") + name);
}

// 32767 distinct five-letter words of distinct letters, shuffled, in
// Windows-1251 with CR LF.
const fs::path& largest_dictionary() {
  static const fs::path path = [] {
    std::vector<text> words = bench::largest_word_list(20261222);
    std::shuffle(words.begin(), words.end(), std::mt19937(20261222));
    std::string bytes;
    for (const text& w : words) bytes += *encode_cp1251(w) + "\r\n";
    const fs::path p = bench_file("r5-largest.txt");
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

void run_load_and_check(benchmark::State& bench, const fs::path& path) {
  game_state state;
  state.dictionary_path = *decode_utf8(path.string());
  for (auto _ : bench) {
    state.status = status_idle;
    load_dictionary(state);
    if (state.status != status_load_error) check_dictionary(state);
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

// The same reading, decoding, sorting and duplicate search done the plain way.
void BM_reference_std_sort(benchmark::State& bench) {
  const std::string path = largest_dictionary().string();
  std::size_t count = 0;
  for (auto _ : bench) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<text> words;
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = bytes.find_first_of("\r\n", start);
      if (end == std::string::npos) end = bytes.size();
      std::size_t first = start, last = end;
      while (first < last && bytes[first] == ' ') ++first;
      while (last > first && bytes[last - 1] == ' ') --last;
      if (first < last) {
        text word = decode_cp1251(std::string_view(bytes).substr(first, last - first));
        for (char16_t& ch : word) ch = to_lower(ch);
        words.push_back(std::move(word));
      }
      start = end + 1;
      if (start < bytes.size() && bytes[end] == '\r' && bytes[start] == '\n') ++start;
    }
    std::sort(words.begin(), words.end());
    const bool duplicate = std::adjacent_find(words.begin(), words.end()) != words.end();
    benchmark::DoNotOptimize(duplicate);
    count = words.size();
  }
  bench.counters["words"] = static_cast<double>(count);
}
BENCHMARK(BM_reference_std_sort)->Unit(benchmark::kMillisecond);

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
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  for (const char* name : {"r5-largest.txt", "one-line.txt", "short-lines.txt", "blank-lines.txt"}) {
    fs::remove(bench_file(name), ec);
  }
  return 0;
}
