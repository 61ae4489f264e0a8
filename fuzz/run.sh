#!/bin/sh
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a short budget on its seed
# corpus. New inputs go to a scratch folder; an input that crashes or hangs a
# target is kept under <build>/fuzz-artifacts and the script fails.
#
#   fuzz/run.sh [seconds per target]        (default 45: five targets, under four minutes)
#   HARVEL_FUZZ_BUILD_DIR=...               build folder (default build-fuzz)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
budget=${1:-45}
build=${HARVEL_FUZZ_BUILD_DIR:-$root/build-fuzz}

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHARVEL_BUILD_FUZZ=ON -DHARVEL_BUILD_UI=OFF -DHARVEL_BUILD_TESTS=OFF -DHARVEL_BUILD_BENCH=OFF
cmake --build "$build" -j2 --target fuzz_ini fuzz_project fuzz_catalogue fuzz_catalogue_sizing \
    fuzz_gearbox_catalogue

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
mkdir -p "$build/fuzz-artifacts"

status=0
for target in ini project catalogue catalogue_sizing gearbox_catalogue; do
    echo "== fuzz_$target for ${budget}s"
    mkdir -p "$scratch/$target"
    seeds="$root/fuzz/corpus/$target"
    case $target in
    project) seeds="$seeds $root/examples" ;;
    # The exported built-in catalogue and the small ones beside it; the
    # sizing target reads its first byte as the mechanism.
    catalogue_sizing) seeds="$seeds $root/fuzz/corpus/catalogue" ;;
    esac
    # shellcheck disable=SC2086 # the seed folders are separate arguments
    if ! "$build/bin/fuzz_$target" -max_total_time="$budget" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" \
        "$scratch/$target" $seeds; then
        echo "fuzz_$target failed; the input is in $build/fuzz-artifacts" >&2
        status=1
    fi
done
exit $status
