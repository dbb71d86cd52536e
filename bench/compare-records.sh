#!/usr/bin/env bash
# Runs the settings file benchmark of bench/records_bench.cpp on this tree and
# on an older commit of it, one benchmark after the other, and prints the
# times side by side (milliseconds per run, and before / after).
#
#   bash bench/compare-records.sh [commit]     # the commit defaults to 6159f99
#
# The older tree is taken from git into a temporary folder, given the same
# benchmark source and its folder helpers (built with
# LEXOR_BENCH_PRIMITIVES_ONLY when the older tree has no records_bench of its
# own) and built in Release, as is this tree.
set -euo pipefail
cd "$(dirname "$0")/.."
base=${1:-6159f99}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/before-src"
git archive "$base" | tar -x -C "$work/before-src"
cp bench/records_bench.cpp bench/settings_folder.h bench/bench_folder.h bench/quiet_view.h "$work/before-src/bench/"
mkdir -p "$work/before-src/tests/support"
cp tests/support/temp_folder.h "$work/before-src/tests/support/"
# A tree that has records_bench already builds it with the dialog's own
# operation, which came with it; an older one is given the target, reading the
# dialog's data key by key.
if ! grep -q 'add_executable(records_bench' "$work/before-src/bench/CMakeLists.txt"; then
  cat >>"$work/before-src/bench/CMakeLists.txt" <<'CMAKE'
add_executable(records_bench records_bench.cpp)
target_link_libraries(records_bench PRIVATE lexor_engine benchmark::benchmark)
target_compile_definitions(records_bench PRIVATE LEXOR_BENCH_PRIMITIVES_ONLY)
CMAKE
fi

options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DLEXOR_BUILD_UI=OFF -DLEXOR_BUILD_TESTS=OFF)
cmake -S "$work/before-src" -B "$work/before" "${options[@]}" >/dev/null
cmake --build "$work/before" --target records_bench >/dev/null
cmake -S . -B "$work/after" "${options[@]}" >/dev/null
cmake --build "$work/after" --target records_bench >/dev/null

for name in dialog_data game_end ratings_rows; do
  for side in before after; do
    "$work/$side/bench/records_bench" --benchmark_filter="^$name/" --benchmark_format=csv \
      --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
      awk -F, -v side="$side" '$1 ~ /_median"?$/ { gsub(/"/, "", $1); sub(/_median$/, "", $1); print side, $1, $3 }'
  done
done | awk -v base="$base" '
  { t[$1 " " $2] = $3; if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 } }
  END {
    printf "%-22s %14s %14s %9s\n", "benchmark/players", base " ms", "now ms", "before/now"
    for (i = 1; i <= n; i++) {
      b = t["before " order[i]]; a = t["after " order[i]]
      printf "%-22s %14.3f %14.3f %9.1f\n", order[i], b, a, (a > 0 ? b / a : 0)
    }
  }'
