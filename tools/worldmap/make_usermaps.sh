#!/bin/sh
# Regenerate the sample user maps in data/Maps: a GIF picture and its calibration file per region.
# Needs node/npm (packages from the npm registry, see package-lock.json), rsvg-convert (Debian
# package librsvg2-bin) and convert (Debian package imagemagick). Run from anywhere.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../../data/Maps}

cd "$here"
npm ci --no-audit --no-fund --loglevel=error
mkdir -p "$out"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for region in europe namerica; do
    node make_usermap_svg.mjs "$region" "$tmp/$region.gif.svg" "$out/$region.ini"
    rsvg-convert --format png "$tmp/$region.gif.svg" --output "$tmp/$region.png"
    # A GIF holds 256 colours; without dithering the sea, the land and the grid stay flat.
    convert "$tmp/$region.png" +dither -colors 256 "$out/$region.gif"
    echo "wrote $out/$region.gif and $out/$region.ini"
done
