#!/usr/bin/env bash
# The demo on a Wayland compositor that offers no seat (weston's headless backend: no keyboard,
# no pointer), where an unpatched GLFW 3.4 crashes in its start-up. With nothing to quit it
# by, the demo shows the first scene and runs to its end by itself, with status 0.
# Needs what wayland-session.sh and tools/lib/demo.sh need.
# Usage: weston-no-seat.sh <morvask> <assets folder> <work folder>
set -euo pipefail

program=$(realpath "$1")
assets=$(realpath "$2")
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
source "$here/../../tools/lib/wayland-session.sh"

trap 'demo_stop; wayland_stop' EXIT
wayland_begin "$work" "$program" "$assets"
wayland_start_weston 320x180
! as_user weston-info 2>/dev/null | grep -q "'wl_seat'" || fail "this weston offers a seat: nothing seat-less to test"
ok "weston offers no seat"

demo_start "$wayland_dir/morvask-as-user" "$wayland_dir/demo" "$work/demo.log"
wayland_wait_for_picture wayland_weston_screenshot 25
ok "first scene on the screen (width, height, peak, mean: $wayland_picture)"
demo_wait_exit 120
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status, wanted 0 (log: $work/demo.log)"
ok "ended by itself after $(awk -v a="$demo_launched" -v b="$demo_exited" 'BEGIN { printf "%.1f", b - a }') s with status 0"
grep -q 'GLFW - Wayland' "$work/demo.log" || fail "the demo did not run on Wayland (log: $work/demo.log)"
ok "the demo ran on Wayland"
