#!/usr/bin/env bash
# Makes data/r4.txt, data/r5.txt and data/r6.txt again from their sources:
# the npm package az (pinned in package-lock.json) and Debian's hunspell-ru.
# Only this tool needs Node and npm; the game's build uses the committed files.
set -euo pipefail
cd "$(dirname "$0")"

if [ ! -f /usr/share/hunspell/ru_RU.dic ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends hunspell-ru
fi

# The lists were made with this version; another one may change a few words.
made_with='1:7.5.0-1'
have=$(dpkg-query -W -f='${Version}' hunspell-ru 2>/dev/null || echo unknown)
if [ "$have" != "$made_with" ]; then
  echo "warning: hunspell-ru is $have, the committed lists were made with $made_with" >&2
fi

npm ci --no-audit --no-fund
LC_ALL=C TZ=UTC node make-dictionaries.js --out ../data "$@"
