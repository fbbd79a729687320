#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build) and runs the demo from assets/.
# Without a display it records a run on a virtual one instead: a video and a contact sheet in out/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build"
cd "$root/assets"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$root/build/morvask"
fi

# No display: record the run on a virtual one instead; record.sh lists the files it wrote.
echo "run: no display here, so the demo is recorded on a virtual one (tools/record.sh)"
exec "$root/tools/record.sh" -o "$root/out"
