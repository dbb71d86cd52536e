#!/usr/bin/env bash
# Prints the hostile-input table as markdown: the tests labelled "hostile"
# are run (those that need an ordinary user's rights as nobody, when run as
# root) and each case reports its row: case | input | what the user sees |
# stored data kept. Fails when any of those tests fails.
#   --no-build  use build/ as it is
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --no-build ]; then bash scripts/build.sh >/dev/null; fi
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
QT_QPA_PLATFORM=offscreen LEXOR_HOSTILE_TABLE=1 ctest --test-dir build -L hostile -V >"$output" 2>&1 || status=1
rows=$(grep -a -o $'@@row\t.*' "$output" || true)
for area in "Dictionary file" "Settings file" "Settings place" "Journal file" "Player name"; do
  printf '\n### %s\n\n| case | input | what the user sees | stored data kept |\n|---|---|---|---|\n' "$area"
  awk -F '\t' -v area="$area" '$2 == area { printf "| %s | %s | %s | %s |\n", $3, $4, $5, $6 }' <<<"$rows"
done
if [ "$status" -ne 0 ]; then
  echo >&2
  grep -a -E 'FAILED|Failure|FAIL!' "$output" >&2 || true
  echo "hostile-table.sh: some hostile tests failed" >&2
fi
exit "$status"
