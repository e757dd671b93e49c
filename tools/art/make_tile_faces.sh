#!/usr/bin/env bash
# Converts the Twemoji picture chosen for each tile type into textures/tiles/<TileType>.png.
#   make_tile_faces.sh LIST SVG_DIR OUT_DIR [SIZE]
# Missing inputs (npm packages not installed, no rsvg-convert) are reported and skipped, so a build
# without them still succeeds; scripts/setup.sh installs both.
set -euo pipefail
list=$1 svg_dir=$2 out=$3 size=${4:-160}
if ! command -v rsvg-convert >/dev/null; then
  echo "tile faces: rsvg-convert missing (Debian librsvg2-bin); run scripts/setup.sh" >&2
  exit 0
fi
if [ ! -d "$svg_dir" ]; then
  echo "tile faces: $svg_dir missing (npm @twemoji/svg); run scripts/setup.sh" >&2
  exit 0
fi
mkdir -p "$out"
while read -r name code; do
  case "$name" in '' | '#'*) continue ;; esac
  rsvg-convert -w "$size" -h "$size" -o "$out/$name.png.tmp" "$svg_dir/$code.svg"
  mv "$out/$name.png.tmp" "$out/$name.png"
done <"$list"
