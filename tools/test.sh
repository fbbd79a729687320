#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build), cross-builds the Windows program and runs every
# test through CTest.
# Extra arguments go to ctest, e.g. tools/test.sh -L unit
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build"
"$root/tools/build-windows.sh" "$root/build-windows" ||
    echo "test: no Windows program; the windows tests will fail" >&2
ctest --test-dir "$root/build" --output-on-failure "$@"
