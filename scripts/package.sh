#!/usr/bin/env bash
# Builds lexor, makes the Debian package build/lexor_<version>_<arch>.deb with
# CPack and checks it with lintian (which must report no error).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh dpkg-dev lintian
bash scripts/build.sh "$@"
(cd build && cpack -G DEB)
deb=$(ls -t build/lexor_*.deb | head -n 1)
echo "lintian $deb:"
lintian --display-info "$deb"
