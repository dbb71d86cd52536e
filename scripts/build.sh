#!/usr/bin/env bash
# Configures and builds lexor into build/. Extra arguments go to CMake's
# configure step (scripts/test.sh passes -DLEXOR_WARNINGS_AS_ERRORS=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja "$@"
cmake --build build --parallel
