#!/bin/sh
# Renders ugf2sgf.svg into the PNG sizes of the hicolor icon theme that the program installs,
# one file per size beside the SVG (ugf2sgf-48.png). Run it after changing the SVG; the PNGs are
# kept in the repository so that a build needs no renderer. Needs rsvg-convert (librsvg2-bin).
set -eu
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "ugf2sgf-$size.png" ugf2sgf.svg
done
