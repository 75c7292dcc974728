#!/bin/sh
# Regenerate data/worldmap.png, the locator map's built-in world map.
# Needs node/npm (packages from the npm registry, see package-lock.json) and
# rsvg-convert (Debian package librsvg2-bin). Run from anywhere.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data/worldmap.png}

cd "$here"
npm ci --no-audit --no-fund --loglevel=error

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

node make_worldmap_svg.mjs "$tmp/worldmap.svg"
rsvg-convert --width 794 --height 407 --format png "$tmp/worldmap.svg" --output "$tmp/worldmap.png"
mv "$tmp/worldmap.png" "$out"
echo "wrote $out"
