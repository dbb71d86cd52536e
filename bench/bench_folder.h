#pragma once
// The benchmarks' files live in a folder of their own, made fresh under the
// system's temporary directory with a name no one can foresee, and removed
// with everything in it when the program ends.
#include <filesystem>

#include "tests/support/temp_folder.h"

namespace lexor::bench {

// The program's one folder, made on first use; a process that never asks
// for it makes none.
inline const std::filesystem::path& bench_folder() {
  static const lexor::testing::temp_folder folder;
  return folder.path();
}

}  // namespace lexor::bench
