#!/usr/bin/env bash
# The window-gap bench: the longest time the window went unanswered while long work ran beside
# it, on a machine whose every processor is busy. Runs the test cases that measure it (names
# holding OnABusyMachine, in the programs zv_split_busy_machine_cases lists) with as many busy
# processes as this process may use processors (ZV_BUSY_MACHINE=1), and prints each case's
# longest gap, less the window thread's own wait for a processor, against the aim of 250 ms.
# The test command runs the same cases without the load and checks only what is not a time.
# Usage: bench/windowgap/windowgap.sh [--quiet] [BUILD]   (default build/; run it on a machine
# otherwise quiet: the busy processes are the load it means). With --quiet the same cases run
# without the busy processes, for the figures of a quiet machine beside those of a busy one.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
busy=1
if [ "${1:-}" = "--quiet" ]; then
    busy=0
    shift
fi
build="${1:-$here/build}"
list="$build/bench/windowgap-programs.txt"
if [ ! -f "$list" ]; then
    echo "no $list: build the tests first (scripts/setup.sh)" >&2
    exit 2
fi
export QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 ZV_TESTDATA="$here/tests/data" ZV_BUSY_MACHINE="$busy"
aim=250
status=0
while IFS= read -r program; do
    [ -n "$program" ] || continue
    echo "== $(basename "$program")"
    log="$(mktemp)"
    if ! "$program" --gtest_filter='*OnABusyMachine*' >"$log" 2>&1; then
        status=1
        grep -E '^\[  FAILED  \]' "$log" || tail -n 20 "$log"
    fi
    awk -v aim="$aim" '
        /^\[ RUN      \]/ { name = $4 }
        /^\[window gap\] longest/ {
            gap = $4
            printf "%-70s %5d ms (aim %d ms, %s)", name, gap, aim, (gap <= aim ? "within" : "over")
            rest = $0; sub(/^[^(]*\(/, "", rest); sub(/\).*$/, "", rest)
            printf "; %s\n", rest
        }' "$log"
    rm -f "$log"
done <"$list"
exit "$status"
