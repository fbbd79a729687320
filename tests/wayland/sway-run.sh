#!/usr/bin/env bash
# The demo on a Wayland-only desktop: sway, headless, with no X server. The demo finds Wayland
# by itself, covers the output in full screen, shows the first scene, and quits with status 0
# soon after Escape or a close request from the compositor.
# Needs what wayland-session.sh and tools/lib/demo.sh need.
# Usage: sway-run.sh <escape|close-request> <morvask> <assets folder> <work folder>
set -euo pipefail

how=$1
program=$(realpath "$2")
assets=$(realpath "$3")
work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
source "$here/../../tools/lib/wayland-session.sh"
readonly output_size=640x360

trap 'demo_stop; wayland_stop' EXIT
wayland_begin "$work" "$program" "$assets"
wayland_start_sway "$output_size"

demo_start "$wayland_dir/morvask-as-user" "$wayland_dir/demo" "$work/demo.log"
wayland_wait_for_picture wayland_grim 25
cp "$wayland_dir/shots/screen.png" "$work/first-scene.png"
ok "first scene on the screen (width, height, peak, mean: $wayland_picture; $work/first-scene.png)"

# The demo's window, as sway sees it: its size and place, and whether it is full screen.
window=$(wayland_sway_window "$demo_title")
[ "$window" = "$output_size+0+0 fullscreen=1" ] ||
    fail "window \"$demo_title\" is \"$window\", wanted it full screen on the output ($output_size+0+0 fullscreen=1)"
ok "window \"$demo_title\" is full screen on the output ($window)"

case $how in
escape)
    # wtype's pause before the key lets the virtual keyboard reach the window first.
    as_user wtype -s 500 -k Escape
    ;;
close-request) as_user swaymsg "[title=\"^Morvask\"] kill" >/dev/null ;;
*) fail "unknown way to quit: $how" ;;
esac
demo_ended_by "$how" run
# raylib's log names the window system; it is complete once the demo has ended.
grep -q 'GLFW - Wayland' "$work/demo.log" || fail "the demo did not run on Wayland (log: $work/demo.log)"
ok "the demo ran on Wayland"
