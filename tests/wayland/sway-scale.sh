#!/usr/bin/env bash
# The demo on a Wayland output with a scale (a high-density screen): headless sway with an output
# of the given physical size and scale. The demo covers the output in full screen and draws every
# physical pixel, with iResolution the physical size: a test scene in place of the first one
# (probe.fs) colours each pixel by where it is, and a screenshot at the output's physical
# resolution must match it pixel for pixel. Escape ends the run with status 0.
# Needs what tools/lib/wayland-session.sh and demo.sh need, python3-numpy.
# Usage: sway-scale.sh <scale> <width>x<height> <morvask> <assets folder> <work folder>
set -euo pipefail

scale=$1
output_size=$2
program=$(realpath "$3")
assets=$(realpath "$4")
work=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
source "$here/../../tools/lib/wayland-session.sh"
readonly settle_seconds=10  # for the window to take the output's scale and size

trap 'demo_stop; wayland_stop' EXIT
wayland_begin "$work" "$program" "$assets"
install -m 644 "$here/probe.fs" "$wayland_dir/demo/beam2.fs"
wayland_start_sway "$output_size"
as_user swaymsg output HEADLESS-1 scale "$scale" >/dev/null
logical=$(as_user swaymsg -t get_outputs -r | /usr/bin/python3 -c '
import json, sys
output = json.load(sys.stdin)[0]
print("%dx%d scale %g" % (output["rect"]["width"], output["rect"]["height"], output["scale"]))')
ok "sway's output: $output_size physical, $logical"

demo_start "$wayland_dir/morvask-as-user" "$wayland_dir/demo" "$work/demo.log"
wayland_wait_for_picture wayland_grim 25

# Screenshots at the output's physical resolution until one matches the test scene at that size.
started=$(now)
while true; do
    png=$(wayland_grim) || fail "no screenshot"
    cp "$png" "$work/screen.png"
    size=$(identify -format '%wx%h' "$work/screen.png")
    verdict=$(convert "$work/screen.png" -depth 8 rgb:- | /usr/bin/python3 "$here/probe-check.py" "${size%x*}" "${size#*x}") &&
        [ "$size" = "$output_size" ] && break
    at_most "$(seconds_since "$started")" "$settle_seconds" ||
        fail "the screen ($size, wanted $output_size) does not show the test scene drawn at it: $verdict ($work/screen.png)"
    sleep 0.5
done
ok "every one of the output's $size physical pixels drawn, iResolution $size: $verdict ($work/screen.png)"

window=$(wayland_sway_window "$demo_title")
[[ $window == *" fullscreen=1" ]] || fail "window \"$demo_title\" is \"$window\", wanted it full screen"
ok "window \"$demo_title\" is full screen ($window)"

as_user wtype -s 500 -k Escape
demo_ended_by Escape run
