#!/usr/bin/env bash
# Takes the pictures of docs/screenshots again from the installed program:
# builds lexor, installs it into /opt/lexor (cmake --install) and runs
# scripts/screenshots.py on it, for the looks given (plain, dejavu, dark,
# scale2; all four when none is named). docs/screenshots/README.md tells what
# each picture shows.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh openbox xdotool imagemagick optipng qt6ct x11-utils
bash scripts/build.sh
# A plain folder of installed programs, since the dictionary's path shows in
# the parameters dialog; it is removed again at the end.
prefix=${LEXOR_SCREENSHOTS_PREFIX:-/opt/lexor}
if [ -e "$prefix" ]; then
  echo "screenshots.sh: $prefix exists; name another folder in LEXOR_SCREENSHOTS_PREFIX" >&2
  exit 1
fi
trap 'rm -rf "$prefix"' EXIT
cmake --install build --prefix "$prefix" > /dev/null
# python3-pyatspi belongs to the Debian interpreter.
/usr/bin/python3 scripts/screenshots.py "$prefix/bin/lexor" docs/screenshots "$@"
