#!/usr/bin/env bash
# Screenshots of the main window under Xvfb, for looking at it as a user does:
# every mechanism after Calculate, in English, Traditional Chinese, German and
# Thai, SI and MI, at 1366x768 and 1920x1080, and at 1366x768 with twice the
# scale; and the detail of the first match (bars and torque-speed chart) in
# English and Japanese at both scales; the inertia calculator's shapes and the
# density table; stale results and refused inputs in English and German. Usage: bash scripts/screenshots.sh [output folder] (default build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/screenshots}"
tool=build/bin/harvel_screenshots
if [ ! -x "$tool" ]; then
  cmake --build build -j2 --target harvel_screenshots
fi
shoot() {  # screen size, scale, arguments of the tool
  local screen="$1" scale="$2"
  shift 2
  QT_SCALE_FACTOR="$scale" xvfb-run -a -s "-screen 0 ${screen}x24" "$tool" "$@"
}
shoot 1366x768 1 "$out" 1366x768 0,1,6,5 SI,MI 1,2,3,4,5,6,7 matches
shoot 1920x1080 1 "$out" 1920x1080 0,1,6,5 SI,MI 1,2,3,4,5,6,7 matches
shoot 2732x1536 2 "$out" 1366x768 0,5 SI 1,7 process
shoot 1366x768 1 "$out" 1366x768 0,7 SI,MI 1,7 detail
shoot 2732x1536 2 "$out" 1366x768 0,7 SI 1,7 detail
# The inertia calculator's seven shapes and the density table.
shoot 1366x768 1 "$out" 1366x768 0,1,6,5 SI 1,2,3,4,5,6,7 inertia
shoot 2732x1536 2 "$out" 1366x768 0,5 SI 1,6 inertia
shoot 1366x768 1 "$out" 1366x768 0,1,6,5 SI,MI 1 density
# Results of earlier inputs, and a Calculate with refused inputs.
shoot 1366x768 1 "$out" 1366x768 0,6 SI 1,6 stale
shoot 1366x768 1 "$out" 1366x768 0,6 SI 1 refused
# The ratio explorer after Calculate, in English and Japanese.
shoot 1366x768 1 "$out" 1366x768 0,7 SI 1 explorer
echo "screenshots in $out"
