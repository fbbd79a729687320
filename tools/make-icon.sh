#!/usr/bin/env bash
# Makes the demo's icon, platform/linux/morvask.png: a square frame of the first scene at
# 16 seconds (sunlight through the window onto the floor), rendered by the still renderer and
# scaled to 256x256. Sets up what it needs first where it is missing (tools/lib/ready.sh): the
# scenes group of the package list (ImageMagick) and the preset's build, with the still renderer.
# Usage: tools/make-icon.sh [-p PRESET]
#   -p  the build whose scene_still renders, by its preset in CMakePresets.json (default: default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -eq 0 ] || bad_argument "unexpected argument \"$1\""
ready_packages scenes
ready_build "$preset" scene_still
scene_still=$build/scene_still
icon=$root/platform/linux/morvask.png

# A virtual display of its own, stopped on exit.
source "$root/tools/lib/session.sh"
session_begin
trap session_stop EXIT
session_start_display 640x480

"$scene_still" "$root/assets/beam2.fs" 768 768 16 "$session_dir/frame.png" >/dev/null
convert "$session_dir/frame.png" -resize 256x256 -strip "$icon"
echo "$icon"
