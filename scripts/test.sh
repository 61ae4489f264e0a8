#!/usr/bin/env bash
# Builds Harvel and runs every test: every shell script parsed (the
# benchmarks' too), the core, command line and window tests,
# the Debian package (built, checked and its program run from the unpacked tree),
# the core, command line and main window and file window tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the format check and a
# short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# A comma-decimal locale of our own, for the number-text tests.
mkdir -p build/locale
localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 2>/dev/null || true
export LOCPATH="$PWD/build/locale"

echo "== shell scripts parse"
# A script that does not parse fails only when someone runs it (the
# benchmarks are not run here): every one is parsed on each run.
for script in $(git ls-files '*.sh'); do
  bash -n "$script" || { echo "$script does not parse" >&2; exit 1; }
done

echo "== build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
(cd build && ctest --output-on-failure -j2)

echo "== Debian package"
bash tests/install/deb.sh build

echo "== core, command line and window tests under the sanitizers"
# The window tests that drive files and saving (every hostile target) and
# the main window's whole start; the other window tests add build time
# for code these two already run.
asan_ui_tests="FilesWindowTest MainWindowTest"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHARVEL_SANITIZE=ON -DHARVEL_BUILD_UI=ON >/dev/null
# shellcheck disable=SC2086
cmake --build build-asan -j2 --target harvel_tables harvel_core_tests harvel_cli_tests harvel-cli $asan_ui_tests
(
  cd build-asan
  export LC_ALL=C
  # The property test's sequences cost most under the sanitizers; the main
  # run above plays all 2,000 of them.
  HARVEL_PROPERTY_SEQUENCES=200 ./bin/harvel_core_tests --gtest_brief=1
  ./bin/harvel_cli_tests --gtest_brief=1
  # Qt's own start-up allocations live as long as the process: leaks are
  # not looked for in the window tests, everything else is.
  for t in $asan_ui_tests; do
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "./bin/$t" -silent
  done
)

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
