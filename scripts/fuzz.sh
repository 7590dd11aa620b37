#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ (the zv_add_fuzz lines of fuzz/CMakeLists.txt) with
# clang in its own build folder, every library instrumented, and runs each for a bounded time
# on its own seed folders.
# Usage: scripts/fuzz.sh [seconds per target, default 30]
#        scripts/fuzz.sh --total <seconds shared by all targets, at least 5 each>
# ZV_FUZZ_BUILD names another build folder; ZV_TESTDATA the sample files.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
total=""
if [ "$seconds" = "--total" ]; then
    total="${2:?--total needs a number of seconds}"
fi
build="${ZV_FUZZ_BUILD:-$here/build-fuzz}"
testdata="${ZV_TESTDATA:-$here/../shared/testdata}"
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
    -DZV_BUILD_FUZZ=ON -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF -DZV_TESTDATA="$testdata" >/dev/null
cmake --build "$build" --target zv_fuzz_all

# Qt finds no display and needs none; the readers run headless.
export QT_QPA_PLATFORM=offscreen

list="$build/fuzz/targets.txt"
if [ -n "$total" ]; then
    count="$(grep -c . "$list")"
    seconds=$((total / count))
    if ((seconds < 5)); then seconds=5; fi
fi

# Each corpus grows in a scratch folder; the seed folders are read only.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
while IFS=$'\t' read -r name program seedlist; do
    [ -n "$name" ] || continue
    seeds=()
    IFS=$'\t' read -r -a folders <<<"$seedlist"
    for folder in "${folders[@]}"; do
        if [ -d "$folder" ]; then seeds+=("$folder"); fi
    done
    mkdir -p "$scratch/$name"
    echo "== fuzz_$name for ${seconds}s on ${#seeds[@]} seed folder(s)"
    if ! "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz_$name-" "$scratch/$name" "${seeds[@]}" </dev/null 2>&1; then
        echo "fuzz_$name found a fault; the input is saved as $build/fuzz_$name-*"
        exit 1
    fi
done <"$list"
