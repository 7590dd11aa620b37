#!/usr/bin/env bash
# Checks the C++ formatting against .clang-format: every file of the control and its tests,
# and every C++ file changed since this branch left main (committed or not). Lists the files
# that differ and fails; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

files=$(
    find control tests/control -name '*.h' -o -name '*.cpp'
    if base=$(git merge-base HEAD main 2>/dev/null); then
        git diff --name-only --diff-filter=AMR "$base" -- '*.h' '*.cpp'
        git ls-files --others --exclude-standard -- '*.h' '*.cpp'
    fi
)
files=$(sort -u <<<"$files" | while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done)
[ -z "$files" ] && exit 0

unformatted=$(xargs -d '\n' clang-format --dry-run <<<"$files" 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    echo "These files differ from .clang-format (clang-format -i FILE mends them):" >&2
    echo "$unformatted" >&2
    exit 1
fi
