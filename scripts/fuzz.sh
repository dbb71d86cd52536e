#!/usr/bin/env bash
# Runs the libFuzzer targets of fuzz/, all at once, each for SECONDS_PER_TARGET
# seconds (default 60), from its committed seeds and the corpus it has grown
# so far in build-asan/fuzz-corpus/, and prints a table of the runs.
#   SECONDS_PER_TARGET=600 bash scripts/fuzz.sh              # every target
#   SECONDS_PER_TARGET=30 bash scripts/fuzz.sh numbers rtf_reader
# Builds build-asan/ first unless FUZZ_NO_BUILD=1. Fails when a target
# reports a crash, a sanitizer error, a broken property, a leak or a timeout;
# the input that did it is kept in build-asan/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${SECONDS_PER_TARGET:-60}
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(dictionary settings_file player_registry rtf_reader numbers text_codes)
fi
if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then bash scripts/build.sh --checked; fi

bin=build-asan/fuzz
corpora=build-asan/fuzz-corpus
artifacts=build-asan/fuzz-artifacts
logs=build-asan/fuzz-logs
mkdir -p "$corpora" "$artifacts" "$logs"
# The files the targets write go to memory when the system has a place for it.
scratch_parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch_parent=/dev/shm; fi
scratch=$(mktemp -d "$scratch_parent/lexor-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

dictionary_of() {
  case $1 in
    settings_file | player_registry) echo fuzz/ini.dict ;;
    rtf_reader) echo fuzz/rtf.dict ;;
  esac
}

pids=()
for t in "${targets[@]}"; do
  [ -x "$bin/${t}_fuzz" ] || { echo "no fuzz target $t" >&2; exit 2; }
  mkdir -p "$corpora/$t" "$scratch/$t"
  rm -f "$artifacts/$t-"*
  options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1
           -artifact_prefix="$artifacts/$t-")
  dict=$(dictionary_of "$t")
  if [ -n "$dict" ]; then options+=(-dict="$dict"); fi
  TMPDIR="$scratch/$t" "$bin/${t}_fuzz" "${options[@]}" "$corpora/$t" "fuzz/corpus/$t" \
    >"$logs/$t.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then status=1; fi
done

final_stat() { sed -n "s/^stat::$2: *//p" "$logs/$1.log" | tail -1; }
printf '%-16s %10s %9s %7s %7s %8s %8s\n' target runs execs/s cov ft corpus crashes
for t in "${targets[@]}"; do
  last=$(grep -E '^#[0-9]+' "$logs/$t.log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corpus=$(find "$corpora/$t" -type f | wc -l)
  crashes=$(find "$artifacts" -name "$t-*" -type f | wc -l)
  printf '%-16s %10s %9s %7s %7s %8s %8s\n' "$t" "$(final_stat "$t" number_of_executed_units)" \
    "$(final_stat "$t" average_exec_per_sec)" "${cov:-?}" "${ft:-?}" "$corpus" "$crashes"
  if ((crashes > 0)) || ! grep -q '^stat::number_of_executed_units' "$logs/$t.log"; then
    status=1
    echo "--- $t: see $logs/$t.log" >&2
    grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$logs/$t.log" | head -5 >&2 || true
  fi
done
exit "$status"
