#!/usr/bin/env bash
# Runs tests of a GoogleTest program as the unprivileged user "nobody", for
# the tests of access rights that root would pass by its rights alone; the
# arguments after the program select them (--gtest_filter=...).
# Fails when the selection names no test, and when a selected test does not
# run to its end (one that skips has not tested anything). Exit code 77 marks
# the run as skipped: when not root (the ordinary run already covers them),
# or when nobody cannot reach the build folder.
set -u
program=$1
shift
selected=$("$program" --gtest_list_tests "$@" | grep -c '^  ')
if [ "$selected" -eq 0 ]; then
  echo "run-unprivileged.sh: $* selects no test of $program" >&2
  exit 1
fi
if [ "$(id -u)" -ne 0 ] || ! command -v runuser >/dev/null; then exit 77; fi
if ! runuser -u nobody -- test -x "$program"; then exit 77; fi
cd /tmp || exit 77
output=$(runuser -u nobody -- "$program" "$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then exit "$status"; fi
passed=$(grep -c '^\[       OK \] ' <<<"$output")
if [ "$passed" -ne "$selected" ]; then
  echo "run-unprivileged.sh: $passed of the $selected selected tests ran to their end" >&2
  exit 1
fi
