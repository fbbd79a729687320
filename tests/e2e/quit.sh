#!/usr/bin/env bash
# Quitting: Escape in each phase of the timeline, or a close request through a window manager,
# ends the run with status 0, well before the timeline would end it (tools/lib/demo.sh's bound).
# The phase is read off the screen before quitting.
# Needs what tools/lib/session.sh and tools/lib/demo.sh need.
# Usage: quit.sh <how> <morvask> <assets folder> <work folder>
#   how: escape-first-scene | escape-fade | escape-second-scene | escape-cover | close-request
set -euo pipefail

how=$1
program=$(realpath "$2")
assets=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"

demo_session_begin "$work"
session_start_sound
[ "$how" != close-request ] || session_start_window_manager

demo_start "$program" "$assets" "$work/demo.log"
window=$(demo_window)
check_window "$window"
wait_for_screen lit 20

# Brings the run to the phase to quit in; the scenes' times are generous, the screen decides.
case $how in
escape-first-scene | close-request)
    sleep 3
    wait_for_screen lit 1
    ;;
escape-fade)
    # The fade starts 25 counted seconds in; the scene's own level just before it is the reference.
    sleep 21
    reference=$(screen_level)
    wait_for_screen dimmer-than "${reference#* }" 15
    ;;
escape-second-scene)
    wait_for_screen black 40
    wait_for_screen lit 10
    sleep 3
    wait_for_screen lit 1
    ;;
escape-cover)
    wait_for_screen black 40
    wait_for_screen lit 10
    wait_for_screen black 30
    sleep 1
    wait_for_screen black 1
    ;;
*) fail "unknown way to quit: $how" ;;
esac

echo "the screen before $how, peak and mean: $screen_seen"
if [ "$how" = close-request ]; then
    wmctrl -c "$demo_title"
else
    xdotool key Escape
fi
demo_ended_by "$how" run
