#!/usr/bin/env bash
# Builds Harvel and runs every test: the core and window tests, the core tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, the format check
# and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# A comma-decimal locale of our own, for the number-text tests.
mkdir -p build/locale
localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 2>/dev/null || true
export LOCPATH="$PWD/build/locale"

echo "== build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
(cd build && ctest --output-on-failure -j2)

echo "== core tests under the sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHARVEL_SANITIZE=ON -DHARVEL_BUILD_UI=OFF >/dev/null
cmake --build build-asan -j2 --target harvel_core_tests
(cd build-asan && LC_ALL=C ./bin/harvel_core_tests --gtest_brief=1)

echo "== format"
files=$(git ls-files '*.cpp' '*.h')
if [ -n "$files" ]; then
  clang-format --dry-run --Werror $files
fi

if [ -x fuzz/run.sh ] || [ -f fuzz/run.sh ]; then
  echo "== fuzz"
  bash fuzz/run.sh
fi
echo "== all tests passed"
