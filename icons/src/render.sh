#!/bin/sh
# Renders the inertia calculator's shape drawings (SVG) to the JPEG files that
# ship beside the program, at the size the dialog shows them.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's convert.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")
for n in 1 2 3 4 5 6 7; do
    svg="$here/Inertia00$n.svg"
    if [ "$n" -le 4 ]; then size="340 200"; else size="250 280"; fi
    set -- $size
    rsvg-convert -w "$1" -h "$2" -b white "$svg" |
        convert png:- -background white -flatten -strip -quality 93 -sampling-factor 1x1 "$out/Inertia00$n.jpg"
    echo "Inertia00$n.jpg ${1}x$2"
done
