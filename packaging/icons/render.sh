#!/usr/bin/env bash
# Renders the application icon from its SVG into the PNG sizes of the hicolor icon theme.
# Needs rsvg-convert (Debian package librsvg2-bin). Run from anywhere; writes quellin-SIZE.png
# beside this script.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --output "quellin-$size.png" quellin.svg
done
