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
# Then the motor x gearbox search, `--gearboxes` with the 1,000 gearbox rows
# of bench/LargeGearboxes.h (20 frame sizes x 10 ratios x 5 input bores,
# every row a gearhead point of its own) on the same 10,000 motors: 10
# million pairs, with the JSON's default listing of 100,000 pairs and with
# --max-pairs 0 (the counts alone), GEARBOX_RUNS runs each (default 3).
# Targets: 5 s of processor time, a peak within 64 MiB over both
# catalogues' size.
#
# BUILD_DIR picks the build folder (default build/); HARVEL_CLI another
# program (an earlier version's, for figures before and after); PARTS the
# parts to run ("catalogue gearboxes" by default).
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

parts=${PARTS:-catalogue gearboxes}
fail=0
if [[ " $parts " == *" catalogue "* ]]; then
printf 'catalogue: 10,000 motors, %d KiB; %d runs each, medians\n' "$catalogue_kib" "$runs"
printf '%-20s %14s %14s %12s   %14s %14s\n' example "cpu ms (10k)" "peak MiB" "JSON MiB" "cpu ms (90)" "peak MiB (90)"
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
fi

if [[ " $parts " == *" gearboxes "* ]]; then
# The 1,000 gearbox rows as LargeGearboxes.h makes them.
awk 'BEGIN {
  print "model;series;ratio [-];efficiency [-];inputInertia [kg*m^2];nominalOutputTorque [N*m];" \
        "accelerationOutputTorque [N*m];emergencyStopOutputTorque [N*m];nominalInputSpeed [rpm];" \
        "maxInputSpeed [rpm]"
  split("3 4 5 7 10 15 20 25 50 100", ratios, " ")
  for (size = 0; size < 20; ++size) {
    grow = 500 ^ (size / 19)
    series = "PG" (40 + 10 * size)
    for (r = 1; r <= 10; ++r) {
      ratio = ratios[r]
      two = ratio > 10
      for (bore = 0; bore < 5; ++bore) {
        inertia = 1e-6 * grow ^ 1.3 * (1 + 0.15 * bore) * (two ? 0.6 : 1) * (1 + 3 / ratio)
        t2n = 6 * grow
        n1n = 4000 / grow ^ 0.15
        printf "%s-%d-B%d;%s;%d;%s;%.17g;%.17g;%.17g;%.17g;%.17g;%.17g\n", series, ratio, bore, series,
               ratio, (two ? "0.94" : "0.97"), inertia, t2n, 1.6 * t2n, 3 * t2n, n1n, 2 * n1n
      }
    }
  }
}' >"$work/gearboxes.csv"
gearbox_kib=$(($(stat -c %s "$work/gearboxes.csv") / 1024))
both_kib=$((catalogue_kib + gearbox_kib))
runs=${GEARBOX_RUNS:-3}
printf '\n--gearboxes: 10,000 motors x 1,000 gearbox rows (%d KiB of catalogues); %d runs each, medians\n' \
  "$both_kib" "$runs"
printf '%-20s %14s %14s %12s   %14s %14s %12s\n' example "cpu ms" "peak MiB" "JSON MiB" \
  "cpu ms (0)" "peak MiB (0)" "JSON MiB (0)"
gfail=0
for example in ballscrew rotarytable conveyor elevator; do
  read -r tl ml bl < <(median_of "examples/$example.vzt" --catalogue "$work/large.csv" \
    --gearboxes "$work/gearboxes.csv")
  read -r t0 m0 b0 < <(median_of "examples/$example.vzt" --catalogue "$work/large.csv" \
    --gearboxes "$work/gearboxes.csv" --max-pairs 0)
  printf '%-20s %14d %14.1f %12.1f   %14d %14.1f %12.1f\n' "$example" "$tl" "$(echo "$ml / 1024" | bc -l)" \
    "$(echo "$bl / 1048576" | bc -l)" "$t0" "$(echo "$m0 / 1024" | bc -l)" "$(echo "$b0 / 1048576" | bc -l)"
  for pair in "$tl $ml" "$t0 $m0"; do
    read -r t m <<<"$pair"
    if [ "$t" -gt 5000 ] || [ "$m" -gt $((64 * 1024 + both_kib)) ]; then
      gfail=1
    fi
  done
done
if [ "$gfail" = 0 ]; then
  echo "targets met: <= 5 s processor, peak <= 64 MiB + the catalogues' $both_kib KiB"
else
  echo "a target is missed: <= 5 s processor, peak <= 64 MiB + the catalogues' $both_kib KiB"
  fail=1
fi
fi
