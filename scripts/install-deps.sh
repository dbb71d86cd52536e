#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running lexor need,
# only those that are missing. Runs as root, or through sudo otherwise.
# Further package names given as arguments are installed as well
# (scripts/package.sh asks for the packaging tools so).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libbenchmark-dev
  clang-format
  fonts-liberation fonts-croscore fonts-urw-base35 fonts-dejavu-core
  qt6-translations-l10n
  xvfb dbus-daemon at-spi2-core python3-pyatspi
  # the validators of the installed menu entry and metainfo (test install_layout)
  desktop-file-utils appstream
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
