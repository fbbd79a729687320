#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build) and runs the demo from assets/. Without a display
# (neither X11 nor Wayland) it records a run on a virtual one instead: a video and a contact
# sheet (tools/record.sh).
# Usage: tools/run.sh [-p PRESET] [-o FOLDER]
#   -p  the build to set up and run: default (build/, the default) or ci (build-ci/)
#   -o  where a recording goes (default out/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
preset=default
out=$root/out
while getopts "p:o:" option; do
    case $option in
    p) preset=$OPTARG ;;
    o) out=$OPTARG ;;
    *) usage >&2; exit 2 ;;
    esac
done
case $preset in
default) build=$root/build ;;
ci) build=$root/build-ci ;;
*) usage >&2; exit 2 ;;
esac
"$root/tools/setup.sh" -p "$preset"

if [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
    cd "$root/assets"
    exec "$build/morvask"
fi

# No display: record the run on a virtual one instead; record.sh lists the files it wrote.
echo "run: no display here, so the demo is recorded on a virtual one (tools/record.sh)"
exec "$root/tools/record.sh" -b "$build" -o "$out"
