#!/usr/bin/env bash
# Renders the result pictures from their drawings in pictures/ into data/:
# NAME.gif at the size of the result dialog's picture box (145 x 193 pixels)
# and NAME@2x.png at twice that size for screens of device pixel ratio 2.
# Needs rsvg-convert (librsvg2-bin), ImageMagick and the Liberation fonts.
# The rendered files are committed, so building needs none of these.
set -euo pipefail
cd "$(dirname "$0")/.."

width=145
height=193
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for name in cmpwin plrwin draw; do
  rsvg-convert --width "$width" --height "$height" "pictures/$name.svg" --output "$work/$name.png"
  # Flat colours: a palette without dithering keeps the edges clean.
  convert "$work/$name.png" -alpha off +dither -colors 128 "data/$name.gif"
  rsvg-convert --width $((2 * width)) --height $((2 * height)) "pictures/$name.svg" --output "$work/$name@2x.png"
  convert "$work/$name@2x.png" -alpha off -strip "data/$name@2x.png"
done
