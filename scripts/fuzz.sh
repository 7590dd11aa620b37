#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ (the zv_add_fuzz lines of fuzz/CMakeLists.txt) with
# clang in its own build folder, every library instrumented, and runs them.
# Usage: scripts/fuzz.sh [--full]
#            The test command's run, one answer for one commit: each target replays every
#            input of its regression folder (fuzz/regressions/<target>, inputs that once found
#            a fault, in name order), then loads its seed folders and fuzzes with a fixed seed
#            for a tenth of its number of runs (RUNS in fuzz/CMakeLists.txt; with --full, all
#            of them), with the address space laid out the same each run (setarch -R, an
#            environment of its own, short names), so that each run explores the same inputs
#            and ends with the same coverage. A tenth keeps the test command's fuzzing within a
#            few minutes of one processor even on a slow or shared machine: the regressions
#            and seeds, what the sanitizers must see every time, are replayed whole; longer
#            fixed runs are --full's, random ones --explore's.
#        scripts/fuzz.sh --explore MINUTES [TARGET...]
#            Longer fuzzing with random seeds, MINUTES per target (all targets, or those
#            named). An input that finds a fault is saved into the target's regression folder
#            and the target goes on with a new seed until its time is up; the exit status is 1
#            when anything was found. A regression input that still fails is named and left
#            out of the exploration (it would only be found again at once).
# ZV_FUZZ_BUILD names another build folder. The fixed run prints a line a target and keeps
# each fuzzer's own output in <build>/logs/<target>.log; a failure prints the end of it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="fixed"
minutes=0
only=()
share=10
case "${1:-}" in
"") ;;
--full) share=1 ;;
--explore)
    mode="explore"
    minutes="${2:?--explore needs a number of minutes}"
    shift 2
    only=("$@")
    ;;
*)
    echo "usage: $0 [--full | --explore MINUTES [TARGET...]]" >&2
    exit 2
    ;;
esac
build="${ZV_FUZZ_BUILD:-$here/build-fuzz}"
regressions="$here/fuzz/regressions"
instrument="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$instrument" -DCMAKE_CXX_FLAGS="$instrument" \
    -DZV_BUILD_FUZZ=ON -DZV_BUILD_TESTS=OFF -DZV_BUILD_BENCH=OFF >/dev/null
# Only the targets named are built for an exploring run of a few.
targets=(zv_fuzz_all)
if ((${#only[@]})); then targets=("${only[@]/#/fuzz_}"); fi
echo "== building the fuzz targets in $build"
cmake --build "$build" --target "${targets[@]}"

# Qt finds no display and needs none; the readers run headless. A fixed hash seed keeps Qt's
# hash order, and with it what the fuzzer sees, the same from run to run.
export QT_QPA_PLATFORM=offscreen
export QT_HASH_SEED=0
# No periodic reload of the corpus folder: it would make a run depend on the clock.
options=(-reload=0 -print_final_stats=1)
# A process over 2 GB, or one allocation over it, is a fault.
memory=(-rss_limit_mb=2048)
# libFuzzer's time limit is wall-clock. Exploring keeps it strict, to find slow inputs. The
# fixed run must give one answer on a loaded machine, where a process can stand still for
# many seconds: its limit is generous, and a unit that still times out is replayed alone
# before it counts (a real hang repeats; a pause of the machine does not).
strict=(-timeout=10)
generous=(-timeout=120)
# The fixed run's mutations follow the values the program compares (-use_cmp), among them
# addresses of the stack and the heap: the inputs explored are the same every run only when
# memory is laid out the same. So the address space is not randomised (the personality
# setarch -R asks for), and the new process's stack, which starts with its arguments and
# environment, holds the same bytes whoever calls it and wherever the clone is: an
# environment of its own (with the time zone and locale its readers follow), and short names
# in a folder of its own for the program, its seed folders, corpus and artifacts. The loader
# also keeps the program's real path (it resolves $ORIGIN from it), and a path longer by a few
# bytes moved later allocations and changed what was explored: the program and the libraries
# it loads run from copies under a path of one length (/tmp/zvfuzz.XXXXXXXX), whatever the
# clone's path. The heap, and with it the addresses compared, must also be used in one order
# however slow the machine is: the allocator gives freed memory back to the system every few
# seconds and libFuzzer empties its caches and quarantine every second once the process is
# large (both off here), and libFuzzer's thread that watches the process's size maps memory
# of its own as it starts, racing the program's first allocations: the fixed run has no such
# thread, so only an allocation over 2 GB is caught as too much memory, not a process that
# grows past it (each input's leaks are still found). Where the kernel refuses setarch -R,
# comparisons are not followed, which is the same every run too.
fixed_env=(env -i PATH=/usr/bin:/bin HOME=/nonexistent TMPDIR=/tmp TZ=UTC LC_ALL=C.UTF-8
    QT_QPA_PLATFORM=offscreen QT_HASH_SEED=0 ASAN_OPTIONS=allocator_release_to_os_interval_ms=-1)
fixed_launch=("${fixed_env[@]}" setarch -R)
fixed_options=(-purge_allocator_interval=-1 -rss_limit_mb=0 -malloc_limit_mb=2048)
if ! setarch -R true 2>/dev/null; then
    echo "== setarch -R is refused here: the fixed runs do not follow compared values (-use_cmp=0)"
    fixed_launch=("${fixed_env[@]}")
    fixed_options+=(-use_cmp=0)
fi

# Each corpus grows in a scratch folder; the seed and regression folders are only read. Its
# name has one length on every machine (see above), so it ignores TMPDIR.
scratch="$(mktemp -d /tmp/zvfuzz.XXXXXXXX)"
trap 'rm -rf "$scratch"' EXIT
found=0

# Explore: fuzzes one target with random seeds for the minutes given; each fault's input is
# kept in the target's regression folder under the name of its kind and its content's hash.
explore() {
    local name="$1" program="$2"
    shift 2
    local deadline=$((SECONDS + minutes * 60))
    mkdir -p "$regressions/$name" "$scratch/$name-artifacts" "$scratch/$name"
    # The regression inputs that pass start the corpus; one that still fails is named and
    # left out: the fuzzer would stop on it at once, every time, and explore nothing.
    local input
    for input in "${inputs[@]}"; do
        if "$program" "${generous[@]}" "${options[@]}" "${memory[@]}" "$input" </dev/null >/dev/null 2>&1; then
            cp "$input" "$scratch/$name/"
        else
            echo "fuzz_$name: $input still fails; it is left out of this exploration"
            found=1
        fi
    done
    while ((SECONDS < deadline)); do
        local left=$((deadline - SECONDS))
        echo "== fuzz_$name for ${left}s, random seed"
        if "$program" -seed=0 -max_total_time="$left" "${strict[@]}" "${options[@]}" "${memory[@]}" \
            -artifact_prefix="$scratch/$name-artifacts/" "$scratch/$name" "$@" </dev/null 2>&1; then
            break
        fi
        local saved=0
        for artifact in "$scratch/$name-artifacts"/*; do
            [ -f "$artifact" ] || continue
            local kind
            kind="$(basename "$artifact" | cut -d- -f1)"
            local target
            target="$regressions/$name/$(date -u +%Y%m%d)-$kind-$(sha1sum "$artifact" | cut -c1-16)"
            mv "$artifact" "$target"
            echo "fuzz_$name found a fault; its input is saved as $target"
            saved=1
        done
        found=1
        # A fault that left no input (the fuzzer itself failed) would repeat: stop here.
        ((saved)) || break
    done
}

# The fixed runs' copies of the build's shared libraries, in the build's own layout (the
# programs find them by a path relative to their own); each program is copied beside them.
copies="$scratch/build"
copy_libraries() {
    local library
    while IFS= read -r library; do
        mkdir -p "$copies/$(dirname "$library")"
        cp "$build/$library" "$copies/$library"
    done < <(cd "$build" && find . -name 'lib*.so*' -not -path '*/CMakeFiles/*' \( -type f -o -type l \) | LC_ALL=C sort)
}

# Fixed run: one target's fuzzing with a fixed seed, its output kept in its log, run in a
# folder of its own by short names, from a copy of the program and of its seed folders (each
# copied file by file in name order, so the order a folder lists them in follows the scratch
# folder's file system, not the clone's). A run that stopped on a timeout is tried again once
# when the unit that timed out finishes alone.
fixed_run() {
    local name="$1" program="$2" runs="$3" log="$4"
    shift 4
    local work="$scratch/$name-fixed"
    local copy
    copy="$copies/$(realpath --relative-to="$build" "$program")"
    mkdir -p "$(dirname "$copy")"
    cp "$program" "$copy"
    local attempt
    for attempt in 1 2; do
        rm -rf "$work"
        mkdir -p "$work/corpus" "$work/artifacts"
        ln -s "$copy" "$work/fuzzer"
        local seeds=() folder file
        for folder in "$@"; do
            seeds+=("seeds${#seeds[@]}")
            mkdir "$work/${seeds[-1]}"
            while IFS= read -r file; do
                cp "$folder/$file" "$work/${seeds[-1]}/"
            done < <(cd "$folder" && find . -maxdepth 1 -type f | LC_ALL=C sort)
        done
        if (cd "$work" && exec "${fixed_launch[@]}" ./fuzzer -seed=1 -runs="$runs" "${generous[@]}" "${options[@]}" \
            ${fixed_options[@]+"${fixed_options[@]}"} -artifact_prefix=artifacts/ corpus ${seeds[@]+"${seeds[@]}"}) \
            </dev/null >>"$log" 2>&1; then
            return 0
        fi
        local timedout=("$work"/artifacts/timeout-*)
        if [ "$attempt" = 2 ] || [ ! -f "${timedout[0]}" ]; then break; fi
        if ! "${fixed_env[@]}" "$program" "${generous[@]}" "${options[@]}" "${memory[@]}" "${timedout[0]}" </dev/null >>"$log" 2>&1; then
            break
        fi
        echo "   fuzz_$name: a unit timed out in the run but not alone (the machine stood still); running again"
    done
    cp "$work"/artifacts/* "$build/" 2>/dev/null || true
    return 1
}

# The fixed run of one target: its regression inputs, then its fixed fuzzing. Its status is
# the run's answer; what it prints goes to the test command's output.
fixed_target() {
    local name="$1" program="$2" runs="$3"
    shift 3
    local log="$logs/$name.log" started=$SECONDS
    : >"$log"
    if ((${#inputs[@]})); then
        echo "== fuzz_$name replays ${#inputs[@]} regression input(s)"
        if ! "${fixed_env[@]}" "$program" "${generous[@]}" "${options[@]}" "${memory[@]}" "${inputs[@]}" </dev/null >>"$log" 2>&1; then
            tail -n 40 "$log"
            echo "fuzz_$name fails on a regression input of $regressions/$name"
            return 1
        fi
    fi
    runs=$(((runs + share - 1) / share))
    echo "== fuzz_$name for $runs runs on $# seed folder(s), seed 1"
    if ! fixed_run "$name" "$program" "$runs" "$log" "$@"; then
        tail -n 40 "$log"
        echo "fuzz_$name found a fault; the input is saved as $build/<kind>-<hash> (its log: $log)"
        return 1
    fi
    # What the run reached, the same every run of a commit: its runs, coverage and corpus.
    grep -E '^#[0-9]+[[:space:]]+DONE ' "$log" | tail -n 1 |
        sed -E 's/^#([0-9]+)[[:space:]]+DONE[[:space:]]+/   fuzz_'"$name"': \1 runs, /; s/ (lim|exec\/s|rss):.*//' || true
    echo "   fuzz_$name passed in $((SECONDS - started)) s"
}

# The targets' fixed runs are single processes, independent of each other and of their order:
# they run side by side, one a processor, and each one's lines are printed together, in the
# list's order, as soon as it and those before it are done.
processors="$(nproc)"
names=()
reported=0
report_done() {
    while ((reported < ${#names[@]})) && [ -f "$scratch/${names[$reported]}.status" ]; do
        cat "$scratch/${names[$reported]}.out"
        [ "$(cat "$scratch/${names[$reported]}.status")" = 0 ] || found=1
        reported=$((reported + 1))
    done
}

if [ "$mode" = "fixed" ]; then copy_libraries; fi
list="$build/fuzz/targets.txt"
logs="$build/logs"
mkdir -p "$logs"
while IFS=$'\t' read -r name program runs seedlist; do
    [ -n "$name" ] || continue
    if ((${#only[@]})) && [[ ! " ${only[*]} " == *" $name "* ]]; then
        continue
    fi
    seeds=()
    IFS=$'\t' read -r -a folders <<<"$seedlist"
    for folder in "${folders[@]}"; do
        # A seed folder that is not there would change what the run tests without a word.
        if [ ! -d "$folder" ]; then
            echo "fuzz_$name: its seed folder $folder is missing" >&2
            exit 1
        fi
        seeds+=("$folder")
    done
    mkdir -p "$scratch/$name"
    inputs=()
    if [ -d "$regressions/$name" ]; then
        mapfile -t inputs < <(find "$regressions/$name" -maxdepth 1 -type f ! -name '.*' | LC_ALL=C sort)
    fi
    if [ "$mode" = "explore" ]; then
        explore "$name" "$program" ${seeds[@]+"${seeds[@]}"}
        continue
    fi
    names+=("$name")
    (
        if fixed_target "$name" "$program" "$runs" ${seeds[@]+"${seeds[@]}"}; then status=0; else status=1; fi
        echo "$status" >"$scratch/$name.status"
    ) >"$scratch/$name.out" 2>&1 &
    while (($(jobs -rp | wc -l) >= processors)); do
        wait -n || true
        report_done
    done
done <"$list"
wait
report_done
exit "$found"
