#!/usr/bin/env bash
# Shows the tests that depend on their order, their neighbours or repeats: runs every test
# program of a build three times over in a shuffled order, then every GoogleTest test alone
# in a process of its own, four at a time. The test command itself runs the fixed order.
# Usage: scripts/check-test-order.sh [BUILD] [SEED]   (BUILD: build, SEED: 7)
# Prints the failing programs and tests; the exit status is 1 when any failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seed="${2:-7}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
status=0

echo "== every program, shuffled (seed $seed), three times"
if ! (cd "$build" && GTEST_SHUFFLE=1 GTEST_REPEAT=3 GTEST_RANDOM_SEED="$seed" \
    ctest -j 4 --timeout 1800 --output-on-failure >"$out/shuffled.log" 2>&1); then
    grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' "$out/shuffled.log" || true
    status=1
fi
tail -n 3 "$out/shuffled.log"

echo "== every test alone"
(cd "$build" && ctest --show-only=json-v1) >"$out/tests.json"
python3 - "$out/tests.json" <<'PY' || status=1
import json, os, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

runs = []
for t in json.load(open(sys.argv[1]))["tests"]:
    cmd = t.get("command") or []
    if not cmd or os.path.basename(cmd[0]) in ("bash", "sh"):
        continue
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    env = dict(os.environ)
    env.update(e.split("=", 1) for e in props.get("ENVIRONMENT", []))
    gfilter = env.pop("GTEST_FILTER", "*")
    gfilter = next((a.split("=", 1)[1] for a in cmd if a.startswith("--gtest_filter=")), gfilter)
    cmd = [a for a in cmd if not a.startswith("--gtest_filter=")]
    cwd = props.get("WORKING_DIRECTORY")
    listing = subprocess.run(cmd + ["--gtest_list_tests", "--gtest_filter=" + gfilter], env=env, cwd=cwd,
                             capture_output=True, text=True).stdout
    suite = ""
    for line in listing.splitlines():
        if line.strip() and not line.startswith(" "):
            suite = line.split()[0]
        elif line.strip():
            runs.append((t["name"], cmd + ["--gtest_filter=" + suite + line.split()[0]], env, cwd))
print("   %d tests" % len(runs), flush=True)

def run(r):
    name, cmd, env, cwd = r
    try:
        done = subprocess.run(cmd, env=env, cwd=cwd, capture_output=True, text=True, timeout=1800)
        return None if done.returncode == 0 else (name, cmd[-1], done.stdout[-2000:])
    except subprocess.TimeoutExpired:
        return (name, cmd[-1], "timed out")

failed = [f for f in ThreadPoolExecutor(4).map(run, runs) if f]
for name, test, tail in failed:
    print("FAILED alone: %s (%s)\n%s" % (test.split("=", 1)[1], name, tail))
sys.exit(1 if failed else 0)
PY
echo "== done: $([ "$status" = 0 ] && echo "no test depends on its order" || echo "failures above")"
exit "$status"
