#!/usr/bin/env bash
# Runs a timing program once on a tiny input, so that a bench the code no longer lets run is
# seen by the test command. Each run has a home and a temporary folder of its own, removed after.
# Usage: smoke.sh PROGRAM [ARG...] [--then PROGRAM [ARG...]]...  (--then: the next command runs
# in the same folders, for a bench that reads what another one made)
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/albumtemp.sh"
scratch="$(mktemp -d -p "$(album_temp_base)")"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" TMPDIR="$scratch/tmp"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
command=()
run() {
    echo "+ ${command[*]}"
    "${command[@]}"
}
for word in "$@"; do
    if [ "$word" = --then ]; then
        run
        command=()
    else
        command+=("$word")
    fi
done
run
