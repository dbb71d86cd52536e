#!/usr/bin/env bash
# Builds lexor and starts it from the build tree (build/game/, where the
# program stands with its dictionaries and pictures). On the first start the
# standard dictionary beside the program is chosen, so a game can begin at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ ! -f build/game/lexor.ini ]; then
  printf '[Voc]\r\nVocname=%s\r\n' "$(pwd)/build/game/r5.txt" > build/game/lexor.ini
fi
exec build/game/lexor
