#!/usr/bin/env bash
# Builds Harvel and starts it. Usage: bash scripts/run.sh [arguments for the program]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
if [ $# -eq 0 ]; then
  set -- examples/ballscrew.vzt
fi
exec ./build/bin/harvel-cli "$@"
