#!/usr/bin/env bash
# Builds lexor and runs every test: the suite built with g++ into build/, the
# same suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/, and a short run of each fuzz target from its corpus.
#   FUZZ_SECONDS=N  seconds for each fuzz target (5 unless told; 0 runs none)
set -euo pipefail
cd "$(dirname "$0")/.."
fuzz_seconds=${FUZZ_SECONDS:-5}
export QT_QPA_PLATFORM=offscreen
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

start=$SECONDS
stage() { printf '== %-34s %4d s\n' "$1" $((SECONDS - start)); }

# The packages once, before the two builds would both look for them.
if ! bash scripts/install-deps.sh --check --checked; then bash scripts/install-deps.sh --checked; fi

# Both trees are built side by side; the g++ suite runs as soon as its tree
# is built. A failed build shows its log.
bash scripts/build.sh -DLEXOR_WARNINGS_AS_ERRORS=ON >"$logs/build" 2>&1 &
plain=$!
bash scripts/build.sh --checked -DLEXOR_WARNINGS_AS_ERRORS=ON >"$logs/build-asan" 2>&1 &
checked=$!
status=0
if wait "$plain"; then
  stage "built build/"
  ctest --test-dir build --output-on-failure --parallel "$(nproc)" || status=1
  stage "tests"
else
  cat "$logs/build"
  status=1
fi
if ! wait "$checked"; then
  cat "$logs/build-asan"
  exit 1
fi
stage "built build-asan/"

# The sanitized suite, and the fuzz targets beside it.
if ((fuzz_seconds > 0)); then
  SECONDS_PER_TARGET=$fuzz_seconds FUZZ_NO_BUILD=1 bash scripts/fuzz.sh >"$logs/fuzz" 2>&1 &
  fuzz=$!
fi
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" || status=1
stage "tests under the sanitizers"
if ((fuzz_seconds > 0)); then
  wait "$fuzz" || status=1
  cat "$logs/fuzz"
  stage "fuzz targets, ${fuzz_seconds} s each"
fi
exit "$status"
