#!/usr/bin/env bash
# Renders the application icon src/harvel.svg to the PNG sizes of the desktop
# icon theme (icons/app/harvel_<N>.png). Run after changing the drawing;
# needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" src/harvel.svg -o "app/harvel_${size}.png"
done
