#!/usr/bin/env bash
# Checks the C++ formatting against .clang-format: every file of the control and its tests
# whole, and elsewhere the lines changed since this branch left main (committed or not) and
# new files. Lists what differs and fails; `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

whole=$(
    find control tests/control -name '*.h' -o -name '*.cpp'
    if git rev-parse --verify -q main >/dev/null; then
        git ls-files --others --exclude-standard -- '*.h' '*.cpp'
    fi
)
unformatted=$(sort -u <<<"$whole" | xargs -d '\n' clang-format --dry-run 2>&1 |
    sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)

changed=""
if base=$(git merge-base HEAD main 2>/dev/null); then
    changed=$(git diff -U0 --no-color "$base" -- '*.h' '*.cpp' ':!control' ':!tests/control' |
        clang-format-diff -p1 | sed -n 's/^+++ \(.*\)\t(after formatting)$/\1/p')
fi

if [ -n "$unformatted$changed" ]; then
    echo "These files differ from .clang-format (clang-format -i FILE mends them):" >&2
    printf '%s\n' $unformatted $changed | sort -u >&2
    exit 1
fi
