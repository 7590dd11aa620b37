#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program; an optional argument
# names an album folder (or a picture in it) to open at start.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Only the program and what it loads at run time; the tests and benchmarks wait for test.sh.
"$here/scripts/setup.sh" "$here/build" zendravolist
exec "$here/build/zendravolist" "$@"
