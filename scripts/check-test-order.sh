#!/usr/bin/env bash
# Shows the tests that depend on their order, their neighbours or repeats: runs every
# GoogleTest program of a build three times over in a shuffled order, then every test alone
# in a process of its own, four at a time. The test command itself keeps the fixed order.
# Usage: scripts/check-test-order.sh [BUILD] [SEED]   (BUILD: build, SEED: 7)
# Each run has three times its program's ctest time limit. Prints the failing programs and
# tests with the end of their output; the exit status is 1 when any failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seed="${2:-7}"
tests="$(mktemp)"
trap 'rm -f "$tests"' EXIT
(cd "$build" && ctest --show-only=json-v1) >"$tests"
exec python3 - "$tests" "$seed" <<'PY'
import json, os, subprocess, sys
from concurrent.futures import ThreadPoolExecutor

seed = sys.argv[2]
programs = []
for t in json.load(open(sys.argv[1]))["tests"]:
    cmd = t.get("command") or []
    if not cmd or os.path.basename(cmd[0]) in ("bash", "sh"):
        continue
    props = {p["name"]: p["value"] for p in t.get("properties", [])}
    env = dict(os.environ)
    env.update(e.split("=", 1) for e in props.get("ENVIRONMENT", []))
    programs.append((t["name"], cmd, env, props.get("WORKING_DIRECTORY"), 3 * float(props.get("TIMEOUT", 600))))

def run(name, cmd, env, cwd, limit):
    try:
        done = subprocess.run(cmd, env=env, cwd=cwd, capture_output=True, text=True, timeout=limit)
        return None if done.returncode == 0 else (name, done.stdout[-2500:])
    except subprocess.TimeoutExpired:
        return (name, "timed out after %d s" % limit)

def report(title, failures):
    for name, tail in failures:
        print("FAILED %s: %s\n%s\n" % (title, name, tail), flush=True)

print("== %d programs, shuffled (seed %s), three times" % (len(programs), seed), flush=True)
shuffled = []
for name, cmd, env, cwd, limit in programs:
    env = dict(env, GTEST_SHUFFLE="1", GTEST_REPEAT="3", GTEST_RANDOM_SEED=seed)
    shuffled.append((name, cmd, env, cwd, limit))
failures = [f for f in ThreadPoolExecutor(4).map(lambda p: run(*p), shuffled) if f]
report("shuffled", failures)

alone = []
for name, cmd, env, cwd, limit in programs:
    env = dict(env)
    gfilter = env.pop("GTEST_FILTER", "*")
    gfilter = next((a.split("=", 1)[1] for a in cmd if a.startswith("--gtest_filter=")), gfilter)
    cmd = [a for a in cmd if not a.startswith("--gtest_filter=")]
    listing = subprocess.run(cmd + ["--gtest_list_tests", "--gtest_filter=" + gfilter], env=env, cwd=cwd,
                             capture_output=True, text=True).stdout
    suite = ""
    for line in listing.splitlines():
        if line.strip() and not line.startswith(" "):
            suite = line.split()[0]
        elif line.strip():
            test = suite + line.split()[0]
            alone.append(("%s (%s)" % (test, name), cmd + ["--gtest_filter=" + test], env, cwd, limit / 3))
print("== %d tests, each alone" % len(alone), flush=True)
lonely = [f for f in ThreadPoolExecutor(4).map(lambda p: run(*p), alone) if f]
report("alone", lonely)
print("== %s" % ("no test depends on its order" if not failures and not lonely else
                 "%d programs failed shuffled, %d tests alone" % (len(failures), len(lonely))))
sys.exit(1 if failures or lonely else 0)
PY
