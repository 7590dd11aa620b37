#!/bin/bash
# No C++ source of the program, its benchmarks or its fuzz targets passes 1,000 lines: a file
# that long holds two things, and is split along its seam before it gets there. The tests have
# no such limit and are not looked at, nor is anything a build made (a folder with a
# CMakeCache.txt). Prints every file past the limit with its length and fails when there is one.
# Run from anywhere; the tree checked is the one this script lies in.
cd "$(dirname "$0")/.." || exit 2
limit=1000

# The build trees below this one: a folder holding a CMakeCache.txt, wherever it is and whatever
# its name.
builds=()
while IFS= read -r -d '' cache; do
    builds+=(-o -path "$(dirname "$cache")")
done < <(find . -path ./.git -prune -o -name CMakeCache.txt -type f -print0)

# Every C++ source outside tests/, the build trees and git's own, counted by one awk; a last
# line without its newline counts too, as an editor shows it.
found=$(
    find . \( -path ./tests -o -path ./.git -o -path ./.cache "${builds[@]}" \) -prune \
        -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.c' \) \
        -print0 |
        xargs -0 -r awk -v limit="$limit" '
            FNR == 1 && NR > 1 { report() }
            { file = FILENAME; lines = FNR }
            END { if (NR) report() }
            function report() { if (lines > limit) { sub(/^\.\//, "", file); print file ": " lines " lines" } }'
) || { echo "The C++ sources could not all be read." >&2; exit 2; }

if [ -n "$found" ]; then
    echo "C++ sources past $limit lines (split each along a seam it has; tests/ has no limit):" >&2
    echo "$found" >&2
    exit 1
fi
exit 0
