#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build) and runs every test through CTest.
# Extra arguments go to ctest, e.g. tools/test.sh -L unit
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure "$@"
