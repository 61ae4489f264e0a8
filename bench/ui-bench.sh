#!/usr/bin/env bash
# Speed and memory of the main window against a bare QMainWindow program, on
# this machine in one run:
#   (a) start-up to the first painted main window      target <= 1.5 x bare
#       (wall time, and the processor time until then)
#   (b) Calculate click to repainted results           target <= 8 ms
#   (c) a language change (German and back)            target < 100 ms
#   (d) peak memory after start-up                     target <= 2 x bare
#   (e) a user catalogue of 10,000 motors: opening it, Calculate, the explorer
#       (figures only; the core's Calculate is timed in bench/CatalogueBench)
#
# Usage: bash bench/ui-bench.sh [RUNS]      (default 21 start-ups of each program)
# BUILD_DIR picks the build folder (default build); UI_BENCH_PLATFORM=offscreen
# runs without an X server. The programs run on their own Xvfb, so nothing
# shows on the desktop and the numbers do not depend on a compositor.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-21}"
build="${BUILD_DIR:-build}"
bin="$build/bin"

if [ -z "${HARVEL_UI_BENCH_INNER:-}" ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S . -B "$build" -G Ninja "${launcher[@]}" -DHARVEL_BUILD_BENCH=ON >/dev/null
  elif ! grep -q '^HARVEL_BUILD_BENCH:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake -B "$build" -DHARVEL_BUILD_BENCH=ON >/dev/null
  fi
  if grep -qE '^CMAKE_BUILD_TYPE:STRING=Debug$|^HARVEL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "warning: $build is not an optimised build; the figures say little" >&2
  fi
  cmake --build "$build" -j2 --target harvel_bench_bare harvel_bench_startup harvel_bench_window
  if [ "${UI_BENCH_PLATFORM:-xcb}" != offscreen ] && command -v xvfb-run >/dev/null; then
    exec env HARVEL_UI_BENCH_INNER=xcb QT_QPA_PLATFORM=xcb \
      xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
  fi
  [ "${UI_BENCH_PLATFORM:-xcb}" = offscreen ] || echo "xvfb-run not found: running offscreen" >&2
  exec env HARVEL_UI_BENCH_INNER=offscreen QT_QPA_PLATFORM=offscreen bash "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/settings" "$work/runtime"
chmod 700 "$work/runtime"
export LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$work/runtime"

# The programs' own warnings go to a log, shown when one of them fails.
failed() {
  echo "$1 failed:" >&2
  tail -n 20 "$work/programs.log" >&2
  exit 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One start-up: prints the launch-to-paint and main-to-paint times, the time
# until the program has exited and the processor time until the first paint,
# in microseconds.
startup() {
  local start end out
  start=${EPOCHREALTIME/./}
  out="$(HARVEL_BENCH_LAUNCH_US=$start "$@" 2>>"$work/programs.log")" || failed "$1"
  end=${EPOCHREALTIME/./}
  awk -v exit_us=$((end - start)) '
    $1 == "launch_to_paint_us" { l = $2 } $1 == "main_to_paint_us" { m = $2 } $1 == "cpu_to_paint_us" { c = $2 }
    END { if (l == "" || m == "" || c == "") exit 1; print l, m, exit_us, c }' <<<"$out"
}

# One start-up under /usr/bin/time: the peak resident memory in KiB.
peak() {
  /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>>"$work/programs.log" || failed "$1"
  cat "$work/rss"
}

bare=("$bin/harvel_bench_bare")
main=("$bin/harvel_bench_startup" "$work/settings")

# Warm the file and font caches, then take turns so drift hits both alike.
for _ in 1 2 3; do startup "${bare[@]}" >/dev/null; startup "${main[@]}" >/dev/null; done
: >"$work/bare.txt"
: >"$work/main.txt"
for ((i = 0; i < runs; i++)); do
  startup "${bare[@]}" >>"$work/bare.txt"
  startup "${main[@]}" >>"$work/main.txt"
done
: >"$work/bare.rss"
: >"$work/main.rss"
for _ in 1 2 3 4 5; do
  peak "${bare[@]}" >>"$work/bare.rss"
  peak "${main[@]}" >>"$work/main.rss"
done

column() { awk -v c="$2" '{ print $c }' "$1" | median; }
bare_paint=$(column "$work/bare.txt" 1)
main_paint=$(column "$work/main.txt" 1)
bare_main_paint=$(column "$work/bare.txt" 2)
main_main_paint=$(column "$work/main.txt" 2)
bare_exit=$(column "$work/bare.txt" 3)
main_exit=$(column "$work/main.txt" 3)
bare_cpu=$(column "$work/bare.txt" 4)
main_cpu=$(column "$work/main.txt" 4)
bare_rss=$(median <"$work/bare.rss")
main_rss=$(median <"$work/main.rss")

"$bin/harvel_bench_window" "$work/settings" "$runs" >"$work/window.txt" 2>>"$work/programs.log" ||
  failed "$bin/harvel_bench_window"

awk -v platform="$HARVEL_UI_BENCH_INNER" -v runs="$runs" \
  -v bp="$bare_paint" -v mp="$main_paint" -v bmp="$bare_main_paint" -v mmp="$main_main_paint" \
  -v be="$bare_exit" -v me="$main_exit" -v br="$bare_rss" -v mr="$main_rss" -v bc="$bare_cpu" -v mc="$main_cpu" '
  function ms(us) { return sprintf("%.1f", us / 1000) }
  function mib(kib) { return sprintf("%.1f", kib / 1024) }
  function verdict(ok) { if (!ok) missed++; return ok ? "met" : "MISSED" }
  function row(name, harvel, bare, ratio, target, ok) {
    printf "%-46s %9s %9s %7s %9s  %s\n", name, harvel, bare, ratio, target, ok == "" ? "" : verdict(ok == 1)
  }
  function median_of(name) { split(line[name], f, " "); return f[3] }
  function cpu_of(name) { split(line[name], f, " "); return f[8] }
  NF == 8 { line[$1] = $0; order[++count] = $1 }
  $1 ~ /^calculate_/ && $1 !~ /_whole$/ && NF == 8 && $3 > worst { worst = $3; wname = $1 }
  $1 == "peak_rss_kib" { window_rss = $2 }
  END {
    mech = wname
    sub(/^calculate_/, "", mech)
    de = median_of("language_german"); en = median_of("language_english")
    printf "Harvel window benchmark: %s, %d runs, medians\n\n", \
      (platform == "xcb" ? "xcb on Xvfb 1920x1080" : "offscreen"), runs
    row("measure", "Harvel", "bare", "ratio", "target", "")
    row("(a) start-up to first paint (ms)", ms(mp), ms(bp), sprintf("%.2fx", mp / bp), "<= 1.5x", mp <= 1.5 * bp)
    row("    main() to first paint (ms)", ms(mmp), ms(bmp), sprintf("%.2fx", mmp / bmp), "", "")
    row("    launch to exit (ms)", ms(me), ms(be), sprintf("%.2fx", me / be), "", "")
    row("    processor time to first paint (ms)", ms(mc), ms(bc), sprintf("%.2fx", mc / bc), "<= 1.5x", mc <= 1.5 * bc)
    row("(b) Calculate to repainted results (ms)", ms(worst), "", "", "<= 8 ms", worst <= 8000)
    row("    slowest mechanism: " mech, "", "", "", "", "")
    row("    processor time (ms)", ms(cpu_of(wname)), "", "", "", "")
    row("    whole window repainted (ms)", ms(median_of(wname "_whole")), "", "", "", "")
    row("(c) language change to German (ms)", ms(de), "", "", "< 100 ms", de < 100000)
    row("    and back to English (ms)", ms(en), "", "", "< 100 ms", en < 100000)
    row("    processor time, German (ms)", ms(cpu_of("language_german")), "", "", "", "")
    row("    whole window repainted, German (ms)", ms(median_of("language_german_whole")), "", "", "", "")
    row("    whole window repainted, English (ms)", ms(median_of("language_english_whole")), "", "", "", "")
    row("(d) peak memory at start-up (MiB)", mib(mr), mib(br), sprintf("%.2fx", mr / br), "<= 2x", mr <= 2 * br)
    row("    after the runs, 10,000-motor catalogue too (MiB)", mib(window_rss), "", "", "", "")
    row("(e) 10,000-motor catalogue: opening it (ms)", ms(median_of("large_catalogue_open")), "", "", "", "")
    row("    Calculate to repainted results (ms)", ms(median_of("large_catalogue_calculate")), "", "", "", "")
    row("    search of the explorer to its shown page (ms)", ms(median_of("large_catalogue_explorer")), "", "", "", "")
    printf "\nSteps in ms: the first run, the median and the slowest of the others, and the\n"
    printf "medians of the step itself, the layout work it posted, the painting and the\n"
    printf "processor time; \"whole\" repaints the whole window, the others let the event\n"
    printf "loop paint what changed, \"paint_\" repaints one widget alone\n"
    printf "  %-28s %8s %8s %8s %8s %8s %8s %8s\n", "", "first", "median", "slowest", "step", "layout", "paint", "cpu"
    for (i = 1; i <= count; i++) {
      split(line[order[i]], f, " ")
      printf "  %-28s %8s %8s %8s %8s %8s %8s %8s\n", order[i], ms(f[2]), ms(f[3]), ms(f[4]), ms(f[5]), ms(f[6]), \
        ms(f[7]), ms(f[8])
    }
    if (missed) printf "\n%d target(s) missed\n", missed
  }' "$work/window.txt"
