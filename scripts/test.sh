#!/usr/bin/env bash
# Builds lexor and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DLEXOR_WARNINGS_AS_ERRORS=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
