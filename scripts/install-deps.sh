#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running lexor need,
# only those that are missing. Runs as root, or through sudo otherwise.
#   --checked  also those of the sanitized build and the fuzz targets (clang)
#   --check    installs nothing and prints nothing; fails when one is missing
# Further package names given as arguments are installed as well
# (scripts/package.sh asks for the packaging tools so).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  libsqlite3-dev libfontconfig-dev
  libgtest-dev libbenchmark-dev
  clang-format
  fonts-liberation fonts-croscore fonts-urw-base35 fonts-dejavu-core
  qt6-translations-l10n
  xvfb dbus-daemon at-spi2-core python3-pyatspi
  # the validators of the installed menu entry and metainfo (test install_layout)
  desktop-file-utils appstream
)
checked_packages=(clang libclang-rt-14-dev llvm)

check_only=0
for arg in "$@"; do
  case $arg in
    --check) check_only=1 ;;
    --checked) packages+=("${checked_packages[@]}") ;;
    -*) echo "install-deps.sh: unknown argument $arg" >&2; exit 2 ;;
    *) packages+=("$arg") ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  if [[ $status != *"install ok installed"* ]]; then missing+=("$p"); fi
done

if ((${#missing[@]} == 0)); then exit 0; fi
if ((check_only)); then exit 1; fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
