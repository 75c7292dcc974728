#!/usr/bin/env bash
# Renders the application icon (packaging/icons/hicolor/scalable/apps/org.kestrava.Kestrava.svg)
# to the PNG sizes of the hicolor icon theme, beside it. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
theme="$here/../../packaging/icons/hicolor"
svg="$theme/scalable/apps/org.kestrava.Kestrava.svg"

for size in 16 22 24 32 48 64 128 256; do
    out="$theme/${size}x${size}/apps"
    mkdir -p "$out"
    rsvg-convert --width "$size" --height "$size" "$svg" --output "$out/org.kestrava.Kestrava.png"
done
echo "wrote $(ls -d "$theme"/*x*/apps | wc -l) sizes under $theme"
