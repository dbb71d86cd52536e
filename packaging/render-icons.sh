#!/usr/bin/env bash
# Renders the icon drawing icons/lexor.svg into the PNG sizes of the hicolor
# theme (icons/<size>/lexor.png) and into the window icon compiled into the
# program in the sizes a window icon is drawn at (resources/icons/). The PNGs are kept in the repository, so a
# build needs no SVG renderer; run this after changing the drawing.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
svg=packaging/icons/lexor.svg
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "packaging/icons/$size"
  rsvg-convert --width "$size" --height "$size" "$svg" --output "packaging/icons/$size/lexor.png"
done
for size in 16 24 32 48 64; do cp "packaging/icons/$size/lexor.png" "resources/icons/lexor-$size.png"; done
