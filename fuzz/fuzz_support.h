#pragma once
// What the fuzz targets share: a property check that keeps the input, a
// scratch folder for the files a target reads and writes, and texts made
// from the fuzzer's bytes.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "text/code_page.h"
#include "text/text.h"

// A property the input broke: libFuzzer keeps the input when the process aborts.
#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)

namespace lexor::fuzz {

// A folder of this process under the temporary directory ($TMPDIR), removed
// when the process ends normally.
inline const std::filesystem::path& scratch_folder() {
  struct folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("lexor-fuzz-" + std::to_string(::getpid()));
    folder() { std::filesystem::create_directories(path); }
    ~folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const folder f;
  return f.path;
}

inline void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  FUZZ_CHECK(out.good());
}

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A character: mostly one of the code page's, from one byte; after the byte
// 0x98, which the code page leaves undefined, any UTF-16 code unit.
inline char16_t any_char(FuzzedDataProvider& data) {
  const auto byte = data.ConsumeIntegral<unsigned char>();
  return byte == 0x98 ? data.ConsumeIntegral<char16_t>() : decode_cp1251(byte);
}

// A text of up to max_length characters.
inline text any_text(FuzzedDataProvider& data, std::size_t max_length) {
  text t;
  const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, max_length);
  for (std::size_t i = 0; i < length && data.remaining_bytes() > 0; ++i) t += any_char(data);
  return t;
}

}  // namespace lexor::fuzz
