#!/usr/bin/env bash
# Makes the demo's icon, platform/linux/morvask.png: a square frame of the first scene at
# 16 seconds (sunlight through the window onto the floor), rendered by the still renderer and
# scaled to 256x256. Needs a build with the tests (for scene_still), Xvfb and ImageMagick.
# Usage: tools/make-icon.sh   (build folder: $MORVASK_BUILD, default build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
scene_still=${MORVASK_BUILD:-"$root/build"}/tests/shaders/scene_still
icon=$root/platform/linux/morvask.png

# A virtual display of its own, stopped on exit.
source "$root/tools/virtual-session.sh"
session_begin
trap session_stop EXIT
session_start_display 640x480

"$scene_still" "$root/assets/beam2.fs" 768 768 16 "$session_dir/frame.png" >/dev/null
convert "$session_dir/frame.png" -resize 256x256 -strip "$icon"
echo "$icon"
