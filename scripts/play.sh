#!/usr/bin/env bash
# Builds lexor and starts it from the build tree (build/game/, where the
# program stands with its dictionaries and pictures). On the first start the
# program chooses the standard dictionary r5.txt, so a game can begin at once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/game/lexor
