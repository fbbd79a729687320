#!/usr/bin/env bash
# Renders the demo offline into a video, frame by frame, on a virtual display of the video's size
# (Xvfb with Mesa's software renderer: no GPU, any size) with morvask-capture: every frame exactly
# 1/RATE s, H.264 High at CRF 16 (4:2:0, BT.709, tagged) and the ambient track in AAC 256 kbit/s.
# Prints the file, its size and how long the render took; progress goes to standard error.
# Needs a build (tools/setup.sh) and what tools/lib/session.sh needs for a display.
# Usage: tools/capture.sh [-b BUILD] [-s WIDTHxHEIGHT] [-r RATE] [-o FILE]
#   -b  the build folder whose morvask-capture renders, from assets/ (default: build/)
#   -s  the video's size (default 1920x1080); the display is made this size, as the demo opens
#       full screen at the size of the monitor
#   -r  frames per second (default 60)
#   -o  the MP4 to write (default out/morvask-<HEIGHT>p<RATE>.mp4); raylib's log goes beside it
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
build=$root/build
size=1920x1080
rate=60
output=""
while getopts "b:s:r:o:" option; do
    case $option in
    b) build=$OPTARG ;;
    s) size=$OPTARG ;;
    r) rate=$OPTARG ;;
    o) output=$OPTARG ;;
    *) usage >&2; exit 2 ;;
    esac
done
if [[ ! $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || [[ ! $rate =~ ^[1-9][0-9]*$ ]]; then
    usage >&2
    exit 2
fi
program=$build/morvask-capture
[ -x "$program" ] || { echo "capture: no capture program at $program; run tools/setup.sh first" >&2; exit 1; }
program=$(realpath "$program")
output=${output:-"$root/out/morvask-${size#*x}p$rate.mp4"}
mkdir -p "$(dirname "$output")"
output=$(realpath "$output")
log=${output%.mp4}.log
rm -f "$output"  # a failed render leaves no older video behind

source "$root/tools/lib/session.sh"
trap session_stop EXIT
session_begin
session_start_display "$size"
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
[ "$screen" = "$size" ] || { echo "capture: the virtual display is $screen, not $size" >&2; exit 1; }

echo "capture: rendering the demo at ${size}, $rate frames a second (raylib's log: $log)" >&2
started=$(date +%s.%N)
status=0
(cd "$root/assets" && exec "$program" -r "$rate" "$output") >"$log" || status=$?
took=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { s = b - a; printf "%d:%02d", s / 60, s % 60 }')
if [ "$status" -ne 0 ]; then
    echo "capture: failed with status $status after $took (log: $log)" >&2
    exit "$status"
fi
bytes=$(stat -c %s "$output")
echo "capture: wrote $output ($(awk -v b="$bytes" 'BEGIN { printf "%.1f MB", b / 1e6 }')) in $took"
