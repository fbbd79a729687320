#!/usr/bin/env bash
# The demo on a Wayland compositor that offers no seat (weston's headless backend: no keyboard,
# no pointer), where an unpatched GLFW 3.4 crashes in its start-up. With nothing to quit it
# by, the demo shows the first scene and runs its whole timeline: the cover is black on the
# screen after the second scene, and it ends by itself, with status 0, no sooner than the
# timeline's 59 counted seconds (each lasts a frame longer than a second) after its launch.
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
# The cover: black from 50 counted seconds to the end at 59; looked for from 53 s after the launch.
readonly cover_seconds=53 timeline_seconds=59
sleep "$(awk -v a="$demo_launched" -v now="$(now)" -v c="$cover_seconds" 'BEGIN { s = a + c - now; print (s > 0 ? s : 0) }')"
cover_started=$(now)
until level=$(wayland_screen_level "$(wayland_weston_screenshot)") &&
    awk -v level="$level" 'BEGIN { split(level, l, " "); exit !(l[3] <= 0.01) }'; do
    kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended before the screen was black with its cover (last width, height, peak, mean: $level)"
    at_most "$(seconds_since "$cover_started")" 60 || fail "no black cover on the screen (last width, height, peak, mean: $level)"
    sleep 0.5
done
ok "the cover on the screen $(seconds_since "$demo_launched") s after the launch (width, height, peak, mean: $level)"
demo_wait_exit 120
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status, wanted 0 (log: $work/demo.log)"
ran=$(awk -v a="$demo_launched" -v b="$demo_exited" 'BEGIN { printf "%.1f", b - a }')
at_most "$timeline_seconds" "$ran" || fail "ended after $ran s, before the timeline's $timeline_seconds s"
ok "ended by itself after $ran s with status 0"
grep -q 'GLFW - Wayland' "$work/demo.log" || fail "the demo did not run on Wayland (log: $work/demo.log)"
ok "the demo ran on Wayland"
