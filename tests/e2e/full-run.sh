#!/usr/bin/env bash
# One whole run of the demo on a virtual display and sound device, left to end by itself: its
# window, its exit status, and a capture of screen and sound checked by check-capture.py.
# Cases: assets (the scenes and the ambient track), empty-folder (white scenes, no sound),
# no-sound-server (the scenes, silent). Needs what tools/lib/session.sh and demo.sh need.
# Usage: full-run.sh <case> <morvask> <assets folder> <work folder>
set -euo pipefail

case_name=$1
program=$(realpath "$2")
assets=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"

# The session, the capture and the run, up to the demo's end.
run_demo_captured() {
    demo_session_begin "$work"
    folder=$assets
    scenes=pictures
    sound=(--track "$assets/sfx/ambient.mp3")
    case $case_name in
    assets) session_start_sound ;;
    empty-folder)
        folder=$work/empty
        mkdir -p "$folder"
        scenes=white
        sound=(--silence)
        session_start_sound
        ;;
    no-sound-server)
        session_without_sound
        ! pactl info >/dev/null 2>&1 || fail "a sound server answers in a session meant to have none"
        sound=()
        ;;
    *) fail "unknown case $case_name" ;;
    esac

    # Ten frames a second, losslessly: enough to place each phase within a tenth of a second.
    session_start_capture "$work/capture.mkv" 10 -c:v ffv1 -c:a pcm_s16le
    demo_start "$program" "$folder" "$work/demo.log"
    window=$(demo_window)
    check_window "$window"
    demo_wait_exit 120
    session_stop_capture
}

# The capture is stamped by the wall clock: where the system clock was set during the run, its
# times are not the run's, and the run is made once more.
run_demo_captured
if ! demo_wall_clock_steady; then
    echo "      the system clock was set by $demo_clock_shift s during the run: once more"
    session_stop
    run_demo_captured
    demo_wall_clock_steady || fail "the system clock was set by $demo_clock_shift s during the run again"
fi
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status, wanted 0 (log: $work/demo.log)"
run_seconds=$(awk -v a="$demo_launched" -v b="$demo_exited" 'BEGIN { printf "%.1f", b - a }')
ok "ended by itself after $run_seconds s with status 0"

check=(/usr/bin/python3 "$here/check-capture.py" "$work/capture.mkv" --launched "$demo_launched"
    --exited "$demo_exited" --scenes "$scenes" "${sound[@]}" --stills "$work")
printf '%q ' "${check[@]}" >"$work/check-again.sh"
"${check[@]}"
