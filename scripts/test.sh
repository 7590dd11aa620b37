#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: the length, include and
# formatting checks, a short bounded fuzzing run of every fuzz target (fuzz/), then
# the GoogleTest suites under ctest.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# No C++ source outside tests/ passes 1,000 lines: checked first, as it needs no build.
"$here/scripts/check-file-lengths.sh"

"$here/scripts/setup.sh" "$here/build"
export QT_QPA_PLATFORM=offscreen

# The control's floors, the program's layers and the main window's rooms include only
# downwards, the C++ files follow .clang-format, and the files of a batch (cmake/unitybuild.cmake)
# keep their own names to themselves.
"$here/scripts/check-control-floors.sh"
"$here/scripts/check-app-rooms.sh"
"$here/scripts/check-format.sh"
python3 "$here/scripts/check-unity-batches.py" "$here" "$here/build"

# Fuzzing: every target's regression and seed inputs under the sanitizers, then a short fixed
# number of runs with a fixed seed, so one commit gives one answer. It prints a line a target
# as it goes. Longer fixed runs are scripts/fuzz.sh --full, random ones --explore.
if ! "$here/scripts/fuzz.sh"; then
    echo "fuzzing failed"
    exit 1
fi

cd "$here/build"
ctest --output-on-failure -j "$(nproc)"
