#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build), then makes the other builds the tests run: the
# sanitizer build (preset sanitize), the fuzzing build (fuzz), the Windows program (windows) and
# the web version (web, with the benchmarks' baseline of it); then runs every test through
# CTest. It installs every package the tests need (tools/lib/packages.sh): tools/run.sh's and
# the rest.
# Usage: tools/test.sh [-p PRESET] [CTEST ARGUMENTS...] | --packages
#   -p          the build to test: default (the default) or ci (warnings as errors)
#   --packages  print the Debian packages it would install, one a line, and do nothing else
#   CTest's own arguments pick tests, e.g. tools/test.sh -L unit
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/packages.sh"
if [ "${1:-}" = --packages ]; then
    [ $# -eq 1 ] || { usage >&2; exit 2; }
    packages_needed "${packages_demo_groups[@]}" "${packages_test_groups[@]}"
    exit 0
fi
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
"$root/tools/build-web.sh" -b
"$root/tools/build-windows.sh"
ctest --preset "$preset" "$@"
