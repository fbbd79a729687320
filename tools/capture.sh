#!/usr/bin/env bash
# Renders the demo offline into a video, frame by frame, on a virtual display of the video's size
# (Xvfb with Mesa's software renderer: no GPU, any size) with morvask-capture: every frame exactly
# 1/RATE s, H.264 High at CRF 16 (4:2:0, BT.709, tagged) and the ambient track in AAC 256 kbit/s.
# Prints the file, its size and how long the render took; progress goes to standard error.
# Every argument is checked before the display starts. A scene that is missing, not a regular
# file or does not compile stops the capture before it renders, unless -f is given. The output
# path may hold only an earlier video, never one of the folder's files nor anything else; the
# video is written beside it, checked whole and renamed over it, so a failed or interrupted render
# leaves the older video as it was, and no partial or intermediate file.
# Where the preset has no build yet, it is set up first (tools/lib/ready.sh), with the packages
# tools/run.sh installs.
# Usage: tools/capture.sh [-p PRESET] [-a FOLDER] [-s WIDTHxHEIGHT] [-r RATE] [-o FILE] [-f]
#   -p  the build whose morvask-capture renders, by its preset in CMakePresets.json (default:
#       default)
#   -a  the folder of scenes and track it renders, beam2.fs, beam3.fs and sfx/ambient.mp3, as
#       the demo finds them in the folder it runs from (default: assets/)
#   -s  the video's size (default 1920x1080), each side even (H.264 in 4:2:0) and from 2 to
#       8192; the display is made this size, as the demo opens full screen at the monitor's size
#   -r  frames per second, a whole number from 1 to 1000 (default 60)
#   -o  the MP4 to write (default out/morvask-<HEIGHT>p<RATE>.mp4); raylib's log goes beside it
#   -f  render even a scene that is missing or does not compile, as the demo would show it
#       (white or black)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/files.sh"
source "$root/tools/lib/ready.sh"
source "$root/tools/lib/scene_check.sh"
size=1920x1080
rate=60
output=""
read_run_options "s:size r:rate o:output" "$@"
is_size_in "$size" 2 8192 even || bad_argument "the size \"$size\" is not WIDTHxHEIGHT, each side even and from 2 to 8192"
size=$(plain_size "$size")
is_whole_in "$rate" 1 1000 || bad_argument "the rate \"$rate\" is not a whole number of frames a second from 1 to 1000"
rate=$((10#$rate))
read_run_folder
program=$build/morvask-capture
ready_build "$preset" morvask-capture scene_still
program=$(realpath "$program")
scene_still=$build/scene_still
[ "$anyway" = yes ] || scene_check_files "$scene_still" "$assets" || {
    echo "capture: nothing rendered; give -f to render it as the demo would show it" >&2
    exit 1
}
output=$(plain_path "${output:-"$root/out/morvask-${size#*x}p$rate.mp4"}")
inputs=("$assets/beam2.fs" "$assets/beam3.fs" "$assets/sfx/ambient.mp3" "$program")
refused=$(files_refusal "$output" video "${inputs[@]}") || { echo "capture: $refused" >&2; exit 2; }
refused=$(files_writable "$(dirname "$output")") || { echo "capture: $refused" >&2; exit 1; }
output=$(realpath -- "$output")
log=${output%.mp4}.log
refused=$(files_refusal "$log" log "${inputs[@]}") || { echo "capture: $refused (raylib's log goes there)" >&2; exit 2; }
files_begin "$output"
files_scratch "$partial.video.mp4"  # morvask-capture's video before the sound is muxed in

# The render runs in the background (demo_pid), so that an interruption stops it at once, by its id.
source "$root/tools/lib/demo.sh"
trap 'demo_stop; files_discard; session_stop' EXIT
older=""
[ ! -e "$output" ] || older="; the older $output stays as it was"
trap 'echo "capture: interrupted; nothing written$older" >&2; exit 130' INT
trap 'echo "capture: stopped; nothing written$older" >&2; exit 143' TERM
session_begin
session_start_display "$size"
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[ "$screen" = "$size" ] || { echo "capture: the virtual display is $screen, not $size" >&2; exit 1; }
[ "$anyway" = yes ] || scene_check_compiles "$scene_still" "$assets" || {
    echo "capture: nothing rendered; give -f to render it as the demo would show it" >&2
    exit 1
}

echo "capture: rendering the demo of $assets at ${size}, $rate frames a second (raylib's log: $log)" >&2
started=$(date +%s.%N)
(cd "$assets" && exec "$program" -r "$rate" "$partial") >"$log" &
demo_pid=$!
status=0
wait "$demo_pid" || status=$?
demo_pid=""
took=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { s = b - a; printf "%d:%02d", s / 60, s % 60 }')
if [ "$status" -ne 0 ]; then
    echo "capture: failed with status $status after $took; nothing written$older (log: $log)" >&2
    exit "$status"
fi
files_commit "$output" video
bytes=$(stat -c %s "$output")
echo "capture: wrote $output ($(awk -v b="$bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }')) in $took"
