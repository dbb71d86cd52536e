#!/usr/bin/env bash
# Configures and builds lexor into build/. Extra arguments go to CMake's
# configure step (scripts/test.sh passes -DLEXOR_WARNINGS_AS_ERRORS=ON).
# With --checked first, builds the sanitized tree instead: build-asan/, with
# clang, AddressSanitizer, UndefinedBehaviorSanitizer and the fuzz targets,
# without the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
deps=()
config=()
if [ "${1:-}" = --checked ]; then
  shift
  dir=build-asan
  deps=(--checked)
  config=(-DCMAKE_CXX_COMPILER=clang++ -DLEXOR_SANITIZE=ON -DLEXOR_BUILD_FUZZ=ON
          -DLEXOR_BUILD_BENCH=OFF)
fi
# The package step runs only when a package is missing, and says so then.
if ! bash scripts/install-deps.sh --check "${deps[@]}"; then
  bash scripts/install-deps.sh "${deps[@]}"
fi
cmake -S . -B "$dir" -G Ninja "${config[@]}" "$@"
cmake --build "$dir" --parallel
