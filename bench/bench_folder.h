#pragma once
// The benchmarks' files live in a folder of their own: made fresh under the
// system's temporary directory with a name no one can foresee and access for
// this user only, and removed with everything in it when the program ends.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lexor::bench {

class private_folder {
 public:
  private_folder() {
    std::string name = (std::filesystem::temp_directory_path() / "lexor-bench-XXXXXX").string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
      std::perror("lexor benchmark: no temporary folder");
      std::exit(1);
    }
    path_ = buffer.data();
  }
  ~private_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  private_folder(const private_folder&) = delete;
  private_folder& operator=(const private_folder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The program's one folder, made on first use; a process that never asks
// for it makes none.
inline const std::filesystem::path& bench_folder() {
  static const private_folder folder;
  return folder.path();
}

}  // namespace lexor::bench
