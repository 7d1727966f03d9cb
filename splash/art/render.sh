#!/usr/bin/env bash
# Renders the About window's picture from its SVG into the 256-colour PNG the window shows.
# Needs ImageMagick's convert. Run from anywhere; writes cheering_figure.png beside this script.
set -euo pipefail
cd "$(dirname "$0")"
convert -background white cheering_figure.svg -flatten PNG8:cheering_figure.png
