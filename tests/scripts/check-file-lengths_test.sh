#!/bin/bash
# The length check of the C++ sources: the tree passes, and a copy of it with one file past
# 1,000 lines fails and names that file, unless the file is a test or a build's.
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$src/scripts/check-file-lengths.sh" || fail "the tree itself has a C++ source past the limit"

mkdir -p "$work/scripts"
cp "$src/scripts/check-file-lengths.sh" "$work/scripts/"

# lines N: N lines of code, each ended by a newline.
lines() { seq "$1" | sed 's/.*/int v&;/'; }

# The program's own sources, once: each case adds one file beside them and takes it away again.
cp -r "$src/app" "$work/app"

# Each case: a file, the text written to it, and whether the check must refuse it (naming it).
check() {
    local file=$1 text=$2 refused=$3
    mkdir -p "$(dirname "$work/$file")"
    # A folder of a build, whatever its name, is known by its CMakeCache.txt.
    [[ $file == build-x/* ]] && touch "$work/build-x/CMakeCache.txt"
    printf '%s' "$text" >"$work/$file"
    out=$("$work/scripts/check-file-lengths.sh" 2>&1)
    rc=$?
    rm -f "$work/$file"
    if [ "$refused" = yes ]; then
        [ $rc -eq 1 ] || fail "$file passed ($out)"
        grep -qF "$file:" <<<"$out" || fail "$file was not named: $out"
    else
        [ $rc -eq 0 ] || fail "$file was refused: $out"
    fi
}

check app/foundation/longpart.cpp "$(lines 1001)"$'\n' yes
check app/foundation/longpart.h "$(lines 1001)"$'\n' yes
check app/foundation/longpart.cpp "$(lines 1000)"$'\n' no
# The last line has no newline: an editor shows it as line 1,001 all the same.
check app/foundation/longpart.cpp "$(lines 1001)" yes
check "app/dialogs/a part with spaces.cpp" "$(lines 1200)"$'\n' yes
check bench/longbench/longbench.cpp "$(lines 1001)"$'\n' yes
check tests/app/foundation/long_test.cpp "$(lines 5000)"$'\n' no
check tests/longsupport.h "$(lines 5000)"$'\n' no
# What a build generates is no source of the tree.
check build-x/app/moc_generated.cpp "$(lines 3000)"$'\n' no
echo "the length check passes the tree and refuses each C++ source past 1,000 lines outside tests/"
