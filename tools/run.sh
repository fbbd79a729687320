#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build) for the demo alone and runs it from assets/.
# Without a display (neither X11 nor Wayland) it records a run on a virtual one instead: a video
# and a contact sheet (tools/record.sh). It installs only what building, running and recording
# the demo need (tools/lib/packages.sh); tools/test.sh installs the rest.
# Usage: tools/run.sh [-p PRESET] [-o FOLDER] | --packages
#   -p          the build to set up and run: default (the default) or ci, into the folder its
#               preset in CMakePresets.json names
#   -o          where a recording goes (default out/)
#   --packages  print the Debian packages it would install, one a line, and do nothing else
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/packages.sh"
if [ "${1:-}" = --packages ]; then
    [ $# -eq 1 ] || { usage >&2; exit 2; }
    packages_of "${packages_demo_groups[@]}"
    exit 0
fi
preset=default
out=$root/out
while getopts "p:o:" option; do
    case $option in
    p) preset=$OPTARG ;;
    o) out=$OPTARG ;;
    *) usage >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || bad_argument "unexpected argument \"$1\""
case $preset in
default | ci) ;;
*) usage >&2; exit 2 ;;
esac
"$root/tools/setup.sh" -d -p "$preset"
build=$(preset_folder "$preset")

if [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
    cd "$root/assets"
    exec "$build/morvask"
fi

# No display: record the run on a virtual one instead; record.sh lists the files it wrote.
echo "run: no display here, so the demo is recorded on a virtual one (tools/record.sh)"
exec "$root/tools/record.sh" -p "$preset" -o "$out"
