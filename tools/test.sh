#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build), then makes the other builds the tests run: the
# sanitizer build ("sanitize", "fuzz"), the fuzzing build ("fuzz"), the Windows program
# ("windows") and the web version ("web"); then runs every test through CTest.
# Extra arguments go to ctest, e.g. tools/test.sh -L unit
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build"
"$root/tools/setup.sh" --sanitizers "$root/build-asan"
"$root/tools/fuzz.sh" --build-only -b "$root/build-fuzz"
"$root/tools/build-web.sh" "$root/build-web"
"$root/tools/build-windows.sh" "$root/build-windows"
ctest --test-dir "$root/build" --output-on-failure "$@"
