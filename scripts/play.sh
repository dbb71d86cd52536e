#!/usr/bin/env bash
# Builds lexor and starts it. On the first start the standard dictionary
# beside the program is chosen, so a game can begin at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ ! -f build/lexor.ini ]; then
  printf '[Voc]\r\nVocname=%s\r\n' "$(pwd)/build/r5.txt" > build/lexor.ini
fi
exec build/lexor
