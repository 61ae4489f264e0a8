#!/usr/bin/env bash
# harvel-cli as a whole process, on the largest catalogue a file may hold
# (10,000 motors: the built-in motors over and over, each round scaled a
# little, in series of 100, as bench/LargeCatalogue.h makes it): for each
# example project the processor time (user + system) and the peak memory of
# `harvel-cli EXAMPLE --catalogue large.csv --json OUT`, the median of RUNS
# runs, beside the same run on the built-in catalogue. Targets: 150 ms of
# processor time, and a peak within 40 MiB over the catalogue's own size.
#
#   bash bench/cli-bench.sh [RUNS]     # default 7 runs of each
#
# BUILD_DIR picks the build folder (default build/); HARVEL_CLI another
# program (an earlier version's, for figures before and after).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
build=${BUILD_DIR:-build}
cli=${HARVEL_CLI:-$build/bin/harvel-cli}
if [ -z "${HARVEL_CLI:-}" ]; then
  [ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j2 --target harvel-cli harvel_tables >/dev/null
fi
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time (package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The 10,000-motor catalogue from the exported built-in one.
"$cli" --export-catalogue "$work/builtin.csv"
awk -F';' -v OFS=';' '
  NR == 1 { print; next }
  { row[n++] = $0 }
  END {
    for (k = 0; k < 10000; ++k) {
      split(row[k % n], f, ";")
      scale = 0.5 + 0.015 * int(k / n)
      f[1] = "G-" k
      f[2] = "Series " int(k / 100)
      for (c = 3; c <= 6; ++c) f[c] = sprintf("%.17g", f[c] * scale)
      line = f[1]
      for (c = 2; c <= 9; ++c) line = line OFS f[c]
      print line
    }
  }' "$work/builtin.csv" >"$work/large.csv"
catalogue_kib=$(($(stat -c %s "$work/large.csv") / 1024))

# One measured run: "<user+system ms> <peak KiB> <output bytes>".
measure() {
  local out=$work/out.json
  rm -f "$out"
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$cli" "$@" --json "$out" >/dev/null 2>"$work/stderr" || true
  read -r user system peak <"$work/time"
  awk -v u="$user" -v s="$system" -v p="$peak" -v b="$(stat -c %s "$out" 2>/dev/null || echo 0)" \
    'BEGIN { printf "%d %d %d\n", (u + s) * 1000 + 0.5, p, b }'
}

# The median of RUNS runs of each figure (the output's size is the last's).
median_of() {
  local i
  for ((i = 0; i < runs; ++i)); do measure "$@"; done >"$work/runs"
  local k=$(((runs + 1) / 2))
  echo "$(cut -d' ' -f1 "$work/runs" | sort -n | sed -n "${k}p")" \
    "$(cut -d' ' -f2 "$work/runs" | sort -n | sed -n "${k}p")" "$(tail -1 "$work/runs" | cut -d' ' -f3)"
}

printf 'catalogue: 10,000 motors, %d KiB; %d runs each, medians\n' "$catalogue_kib" "$runs"
printf '%-20s %14s %14s %12s   %14s %14s\n' example "cpu ms (10k)" "peak MiB" "JSON MiB" "cpu ms (90)" "peak MiB (90)"
fail=0
for example in ballscrew rackpinion rollfeed rotarytable wheelcart conveyor elevator elevator-imperial; do
  read -r t10 m10 b10 < <(median_of "examples/$example.vzt" --catalogue "$work/large.csv")
  read -r t90 m90 _ < <(median_of "examples/$example.vzt")
  printf '%-20s %14d %14.1f %12.1f   %14d %14.1f\n' "$example" "$t10" "$(echo "$m10 / 1024" | bc -l)" \
    "$(echo "$b10 / 1048576" | bc -l)" "$t90" "$(echo "$m90 / 1024" | bc -l)"
  if [ "$t10" -gt 150 ] || [ "$m10" -gt $((40 * 1024 + catalogue_kib)) ]; then
    fail=1
  fi
done
if [ "$fail" = 0 ]; then
  echo "targets met: <= 150 ms processor, peak <= 40 MiB + the catalogue's $catalogue_kib KiB"
else
  echo "a target is missed: <= 150 ms processor, peak <= 40 MiB + the catalogue's $catalogue_kib KiB"
fi
