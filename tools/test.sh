#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build), makes the sanitizer build whose programs the
# "sanitize" tests run and the web version the "web" tests run, and runs every test through CTest.
# Extra arguments go to ctest, e.g. tools/test.sh -L unit
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build"
"$root/tools/setup.sh" --sanitizers "$root/build-asan"
"$root/tools/build-web.sh" "$root/build-web"
ctest --test-dir "$root/build" --output-on-failure "$@"
