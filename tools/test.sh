#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build), then makes the other builds the tests run: the
# sanitizer build (preset sanitize), the Windows program (windows) and the web version (web);
# then runs every test through CTest.
# Usage: tools/test.sh [-p PRESET] [CTEST ARGUMENTS...]
#   -p  the build to test: default (build/, the default) or ci (build-ci/, warnings as errors)
#   CTest's own arguments pick tests, e.g. tools/test.sh -L unit
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
preset=default
if [ "${1:-}" = -p ]; then
    preset=${2:-}
    shift 2 || true
fi
case $preset in
default | ci) ;;
*) usage >&2; exit 2 ;;
esac

"$root/tools/setup.sh" -p "$preset"
"$root/tools/setup.sh" -p sanitize
"$root/tools/fuzz.sh" --build-only
"$root/tools/build-web.sh"
"$root/tools/build-windows.sh"
ctest --preset "$preset" "$@"
