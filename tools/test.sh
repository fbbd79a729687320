#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build), makes the sanitizer build whose programs the
# "sanitize" tests run, and runs every test through CTest.
# Extra arguments go to ctest, e.g. tools/test.sh -L unit
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build"
"$root/tools/setup.sh" --sanitizers "$root/build-asan"
ctest --test-dir "$root/build" --output-on-failure "$@"
