#!/usr/bin/env bash
# Sets up the machine (packages, raylib, build) and runs the demo from assets/.
# Without a display it runs on a virtual one (Xvfb) instead, as it would on a 1280x720 monitor.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" "$root/build"
cd "$root/assets"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$root/build/morvask"
fi

echo "run: no display here, so the demo runs on a virtual display (Xvfb, 1280x720)"
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
status=0
DISPLAY=$display "$root/build/morvask" || status=$?
exit "$status"
