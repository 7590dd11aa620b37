#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in their own build folder and runs each for a
# bounded time on its seed files. Usage: scripts/fuzz.sh [seconds per target, default 30]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
build="$here/build-fuzz"
seeds="${ZV_TESTDATA:-$here/../shared/testdata}/exif"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZV_BUILD_FUZZ=ON -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_exifreader

# The corpus grows in a scratch folder; the seed folder is read only.
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
"$build/fuzz/fuzz_exifreader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/" "$corpus" "$seeds"

# The shooting-date writer, from the same seeds.
cmake --build "$build" --target fuzz_exifdatewriter
writercorpus="$(mktemp -d)"
trap 'rm -rf "$corpus" "$writercorpus"' EXIT
"$build/fuzz/fuzz_exifdatewriter" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/" "$writercorpus" "$seeds"
