#!/usr/bin/env bash
# The demo started as a careless or hostile user might start it: an asset that is a FIFO without
# a writer, a pipe or a device, or a standard stream closed or its reader gone. Each run must
# show its window and a picture, end on Escape with status 0, and show the fallback for a
# spoilt asset: a white scene, or silence in a capture of the sound.
# Needs what tools/lib/session.sh and tools/lib/demo.sh need, and mkfifo.
# Usage: hostile.sh <case> <morvask> <assets folder> <work folder>
#   case: track-fifo | track-device | first-scene-fifo | first-scene-device | first-scene-pipe |
#         second-scene-fifo | second-scene-device | stdout-closed | stdout-reader-gone | stdin-closed
set -euo pipefail

case_name=$1
program=$(realpath "$2")
assets=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
# The track fades in: a few seconds after its start it is well above this; a null sink that
# receives nothing stays at digital silence, far below.
readonly audible_db=-40
readonly silent_db=-60

demo_session_begin "$work"
session_start_sound

# A copy of the assets to spoil, and what the viewer must get from it.
folder=$work/assets
cp -r "$assets" "$folder"
first_scene=lit    # or white
second_scene=""    # white: wait for the cut and see it
track=""           # audible or silent: capture the sound and check it
spoil() {
    rm -f "$folder/$1"
    case $2 in
    fifo) mkfifo "$folder/$1" ;;
    device) ln -s /dev/zero "$folder/$1" ;;
    pipe) ln -s /dev/stdin "$folder/$1" ;;
    esac
}
case $case_name in
track-fifo | track-device) spoil sfx/ambient.mp3 "${case_name#track-}" && track=silent ;;
first-scene-*) spoil beam2.fs "${case_name#first-scene-}" && first_scene=white track=audible ;;
second-scene-*) spoil beam3.fs "${case_name#second-scene-}" && second_scene=white track=audible ;;
stdout-closed | stdout-reader-gone | stdin-closed) ;;
*) fail "unknown case $case_name" ;;
esac

# Started as demo_start does, with the case's standard streams, once the capture is running.
log=$work/demo.log
demo_log=$log
reader_pid=""
trap '[ -z "$reader_pid" ] || kill "$reader_pid" 2>/dev/null || true; demo_stop; session_stop' EXIT
[ -z "$track" ] || session_start_capture "$work/capture.mkv" 10 -c:v ffv1 -c:a pcm_s16le
demo_launched=$(now)
case $case_name in
first-scene-pipe) (cd "$folder" && exec "$program") < <(cat "$assets/beam2.fs") >"$log" 2>"$log.stderr" & ;;
stdout-closed) (cd "$folder" && exec "$program") >&- 2>"$log.stderr" & ;;
stdout-reader-gone)
    mkfifo "$work/stdout"
    head -c 1 <"$work/stdout" >"$work/first-byte" &
    reader_pid=$!
    (cd "$folder" && exec "$program") >"$work/stdout" 2>"$log.stderr" &
    ;;
stdin-closed) (cd "$folder" && exec "$program") <&- >"$log" 2>"$log.stderr" & ;;
*) (cd "$folder" && exec "$program") >"$log" 2>"$log.stderr" & ;;
esac
demo_pid=$!

window=$(demo_window)
check_window "$window"
wait_for_screen "$first_scene" 20
ok "the first scene shows $first_scene (peak and mean: $screen_seen)"
if [ -n "$second_scene" ]; then
    wait_for_screen black 40
    wait_for_screen "$second_scene" 10
    ok "the second scene shows $second_scene (peak and mean: $screen_seen)"
fi
# A moment of the run; where the sound is checked, long enough for the track to come up out of
# its fade-in.
if [ -n "$track" ] && [ -z "$second_scene" ]; then sleep 4; else sleep 1; fi
if [ -n "$reader_pid" ]; then
    wait "$reader_pid" || fail "the reader of standard output failed"
    reader_pid=""
    [ -s "$work/first-byte" ] || fail "the reader of standard output got nothing"
    ok "the reader of standard output is gone after the first byte"
fi

demo_quit_with_escape run

[ -n "$track" ] || exit 0
session_stop_capture
peak_db=$(ffmpeg -nostdin -hide_banner -i "$work/capture.mkv" -map 0:a:0 -af volumedetect -f null - 2>&1 |
    awk '/max_volume:/ { print $5 }')
[ -n "$peak_db" ] || fail "no sound in the capture $work/capture.mkv"
case $track in
audible) at_most "$audible_db" "$peak_db" || fail "the track was not heard: peak $peak_db dB" ;;
silent) at_most "$peak_db" "$silent_db" || fail "sound where the track was withheld: peak $peak_db dB" ;;
esac
ok "the sound is $track (peak $peak_db dB)"
