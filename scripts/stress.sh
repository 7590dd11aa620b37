#!/usr/bin/env bash
# Runs tests as a contributor's busy machine runs them: beside processes that keep every
# processor busy, each in a session of its own, ended with the run however it ends.
#
#   scripts/stress.sh [--busy N] [--copies C] [--build DIR] ENTRY [ARGS...]
#       C copies (default 8) of the program of ctest entry ENTRY at once, with the entry's
#       environment and arguments followed by ARGS (--gtest_filter=..., --gtest_repeat=16),
#       beside N busy processes (default four for each processor). Prints each copy's runs
#       passed and failed and the output of each failing copy; exit 1 when any run failed.
#   scripts/stress.sh [--busy N] -- COMMAND [ARGS...]
#       COMMAND beside N busy processes (default two for each processor); its exit status.
#
# The load (from /proc/loadavg) is printed at the start and every five minutes.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build"
busy=""
copies=8
command=0
while (($#)); do
    case "$1" in
    --busy) busy="$2"; shift 2 ;;
    --copies) copies="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --) shift; command=1; break ;;
    -*) echo "stress.sh: unknown option $1" >&2; exit 2 ;;
    *) break ;;
    esac
done
(($#)) || { sed -n '2,13p' "${BASH_SOURCE[0]}" >&2; exit 2; }

pids=()
stop_busy() {
    ((${#pids[@]})) && kill -- "${pids[@]/#/-}" 2>/dev/null || true
    [ -n "${watch:-}" ] && kill -- "-$watch" 2>/dev/null || true
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
start_busy() {
    local i
    for ((i = 0; i < $1; ++i)); do
        setsid bash -c 'while :; do :; done' </dev/null >/dev/null 2>&1 &
        pids+=("$!")
    done
    echo "stress.sh: $1 busy processes on $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
    # In a session of its own too, so that its sleep goes with it.
    setsid bash -c 'while sleep 300; do echo "stress.sh: load $(cut -d" " -f1-3 /proc/loadavg) at $(date +%T)"; done' &
    watch=$!
}

if ((command)); then
    start_busy "${busy:-$((2 * $(nproc)))}"
    set +e
    "$@"
    status=$?
    echo "stress.sh: exit $status, load $(cut -d' ' -f1-3 /proc/loadavg)"
    exit "$status"
fi

entry="$1"
shift
listing="$(mktemp)"
logs="$(mktemp -d)"
(cd "$build" && ctest --show-only=json-v1 -R "^$entry\$") >"$listing"
start_busy "${busy:-$((4 * $(nproc)))}"
set +e
python3 - "$listing" "$logs" "$copies" "$@" <<'PY'
import json, os, re, subprocess, sys

listing, logs, copies, extra = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
test = json.load(open(listing))["tests"][0]
props = {p["name"]: p["value"] for p in test.get("properties", [])}
env = dict(os.environ)
env.update(e.split("=", 1) for e in props.get("ENVIRONMENT", []))
for change in props.get("ENVIRONMENT_MODIFICATION", []):
    name, op, value = re.match(r"([^=]+)=([a-z_]+):(.*)", change).groups()
    if op == "set":
        env[name] = value
# A filter given here replaces the entry's own.
if any(a.startswith("--gtest_filter") for a in extra):
    env.pop("GTEST_FILTER", None)
cmd = test["command"] + extra
procs = []
for i in range(copies):
    out = open(os.path.join(logs, f"copy{i}.log"), "w")
    procs.append((subprocess.Popen(cmd, env=env, cwd=props.get("WORKING_DIRECTORY"), stdout=out,
                                   stderr=subprocess.STDOUT), out))
passed = failed = 0
bad = []
for i, (p, out) in enumerate(procs):
    p.wait()
    out.close()
    text = open(out.name, errors="replace").read()
    ok = len(re.findall(r"^\[  PASSED  \]", text, re.M)) - len(re.findall(r"^\[  FAILED  \] \d+ tests?, listed", text, re.M))
    runs = len(re.findall(r"^\[==========\] \d+ tests? from .* ran\.", text, re.M))
    passed += max(ok, 0)
    failed += runs - max(ok, 0)
    print(f"copy {i}: exit {p.returncode}, {runs} runs, {runs - max(ok, 0)} failed")
    if p.returncode != 0 or runs - ok:
        bad.append(out.name)
for name in bad:
    print(f"===== {name}")
    lines = open(name, errors="replace").read().splitlines()
    print("\n".join(l for l in lines if "Failure" in l or "FAILED" in l or "error" in l.lower())[-6000:])
print(f"{passed} passed, {failed} failed")
sys.exit(1 if bad or failed else 0)
PY
status=$?
echo "stress.sh: load $(cut -d' ' -f1-3 /proc/loadavg); logs in $logs"
rm -f "$listing"
exit "$status"
