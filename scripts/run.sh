#!/usr/bin/env bash
# Builds Harvel and starts it. Usage: bash scripts/run.sh [project.vzt]
# Without a display (no DISPLAY or WAYLAND_DISPLAY) the window cannot open:
# the script says so and sizes the example ball screw with harvel-cli instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Only what is started, with the tables and pictures it reads: the tests and
# the other programs wait for scripts/test.sh or a whole build.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cmake --build build -j2 --target harvel-cli harvel_tables
  echo "harvel: no display here (DISPLAY and WAYLAND_DISPLAY are not set), so the window cannot open." >&2
  echo "harvel: sizing the example ball screw with the command line instead:" >&2
  exec ./build/bin/harvel-cli examples/ballscrew.vzt
fi
cmake --build build -j2 --target harvel harvel_tables harvel_pictures
exec ./build/bin/harvel "$@"
