#!/usr/bin/env bash
# Renders the program's icon (data/icons/swt4410.svg) into the PNG sizes the desktop
# looks for. The PNGs are kept in the repository; run this after changing the SVG.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 24 32 48 64 128 256; do
    mkdir -p "data/icons/$size"
    rsvg-convert -w "$size" -h "$size" data/icons/swt4410.svg -o "data/icons/$size/swt4410.png"
done
echo "== rendered data/icons/*/swt4410.png"
