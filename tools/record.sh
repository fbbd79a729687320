#!/usr/bin/env bash
# Records one run of the demo on a virtual display and sound device (tools/lib/session.sh): a
# video with its sound (H.264 and AAC, 1280x720, 30 frames a second), a contact sheet with a
# still every 5 seconds and, on request, single stills, into a folder that it prints at the end.
# Every argument is checked before the run, and a scene that is missing, not a regular file or
# does not compile stops it before the demo starts, unless -f is given. A file of the recording
# may replace only an earlier one of its kind (a video, a PNG), never one of the folder's files
# nor anything else; each is written beside its name, checked whole and renamed over it, so a
# failed or interrupted recording leaves the older files as they were and no partial file, and
# what it lists as written is there. Where the preset has no build yet, it is set up first
# (tools/lib/ready.sh), with the packages tools/run.sh installs.
# Usage: tools/record.sh [-p PRESET] [-a FOLDER] [-o FOLDER] [-s WIDTHxHEIGHT] [-t SECONDS]... [-f]
#   -p  the build whose morvask runs, by its preset in CMakePresets.json (default: default)
#   -a  the folder of scenes and track it runs from, beam2.fs, beam3.fs and sfx/ambient.mp3
#       (default: assets/)
#   -o  where the files go (default: out/ in the repository)
#   -s  the virtual display the demo draws on, each side from 1 to 8192 (default 640x360, scaled
#       to 1280x720 for the video: Mesa's software renderer keeps the demo near 60 frames a
#       second there on two cores, where 1280x720 itself gives about 15, which changes the fade)
#   -t  also a 1280x720 still this many seconds into the video, a number from 0 to 59 (the run
#       lasts about a minute); repeat for more
#   -f  run even with a scene that is missing or does not compile, as the demo shows it (white or
#       black)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/files.sh"
source "$root/tools/lib/ready.sh"
source "$root/tools/lib/scene_check.sh"
out=$root/out
display_size=640x360
still_times=()
readonly latest_still_s=59  # the run lasts 59 counted seconds, each a frame longer than a second
read_run_options "o:out s:display_size t:still_times" "$@"
out=$(plain_path "$out")
is_size_in "$display_size" 1 8192 || bad_argument "the display size \"$display_size\" is not WIDTHxHEIGHT, each side from 1 to 8192"
display_size=$(plain_size "$display_size")
for time in "${still_times[@]}"; do
    is_number "$time" && awk -v t="$time" -v last="$latest_still_s" 'BEGIN { exit !(t <= last) }' ||
        bad_argument "the still time \"$time\" is not a number of seconds from 0 to $latest_still_s"
done
read_run_folder
program=$build/morvask
ready_build "$preset" morvask scene_still
program=$(realpath "$program")
scene_still=$build/scene_still
[ "$anyway" = yes ] || scene_check_files "$scene_still" "$assets" || {
    echo "record: nothing recorded; give -f to run it as the demo shows it" >&2
    exit 1
}

readonly video_size=1280x720
readonly video_fps=30

source "$root/tools/lib/demo.sh"
refused=$(files_writable "$out") || { echo "record: $refused" >&2; exit 1; }
out=$(cd -- "$out" && pwd)
# What it writes, each checked before the run: never one of the run's files, nor anything but an
# earlier file of its kind.
video=$out/morvask.mp4
sheet=$out/contact-sheet.png
inputs=("$assets/beam2.fs" "$assets/beam3.fs" "$assets/sfx/ambient.mp3" "$program")
refused=$(files_refusal "$video" video "${inputs[@]}") || { echo "record: $refused" >&2; exit 2; }
refused=$(files_refusal "$sheet" png "${inputs[@]}") || { echo "record: $refused" >&2; exit 2; }
for time in "${still_times[@]}"; do
    refused=$(files_refusal "$out/still-${time}s.png" png "${inputs[@]}") || { echo "record: $refused" >&2; exit 2; }
done
# The demo runs in the background (demo_pid), so that an interruption stops it at once, by its id.
trap 'demo_stop; files_discard; session_stop' EXIT
trap 'echo "record: interrupted; nothing more written" >&2; exit 130' INT
trap 'echo "record: stopped; nothing more written" >&2; exit 143' TERM
session_begin "$out/logs"
session_start_display "$display_size"
[ "$anyway" = yes ] || scene_check_compiles "$scene_still" "$assets" || {
    echo "record: nothing recorded; give -f to run it as the demo shows it" >&2
    exit 1
}
session_start_sound

# Grabbed at the display's size and losslessly, so encoding keeps up without slowing the demo;
# the video proper is made afterwards. Mesa's frame counter (left off screen) writes the demo's
# frame rate every second.
capture=$session_dir/capture.mkv
frame_rates=$session_dir/frame-rates
mkdir -p "$frame_rates"
session_start_capture "$capture" "$video_fps" -c:v libx264 -preset ultrafast -qp 0 -c:a pcm_s16le
echo "record: running the demo on a virtual ${display_size} display (about a minute)"
launched=$(date +%s.%N)
(cd "$assets" && GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=1 \
    GALLIUM_HUD_DUMP_DIR="$frame_rates" exec "$program") >"$out/logs/demo.log" 2>&1 &
demo_pid=$!
status=0
wait "$demo_pid" || status=$?
demo_pid=""
exited=$(date +%s.%N)
sleep 0.5
session_stop_capture
if [ "$status" -ne 0 ]; then
    echo "record: the demo ended with status $status (log: $out/logs/demo.log)" >&2
    exit "$status"
fi

# The video runs from the demo's start to just after its end, picture and sound taken together.
capture_start=$(ffprobe -v error -show_entries format=start_time -of csv=p=0 "$capture")
offset=$(awk -v a="$launched" -v s="$capture_start" 'BEGIN { printf "%.3f", a - s }')
duration=$(awk -v a="$launched" -v b="$exited" 'BEGIN { printf "%.3f", b - a + 0.5 }')
echo "record: encoding $video"
files_begin "$video"
ffmpeg -nostdin -v error -ss "$offset" -t "$duration" -i "$capture" \
    -vf "scale=${video_size/x/:}:flags=lanczos,fps=$video_fps" -c:v libx264 -preset veryfast -crf 20 \
    -pix_fmt yuv420p -c:a aac -b:a 192k -movflags +faststart -y "$partial"
files_commit "$video" video
files=("$video")

files_begin "$sheet"
"$root/tools/contact-sheet.sh" "$video" "$partial"
files_commit "$sheet" png
files+=("$sheet")

for time in "${still_times[@]}"; do
    still=$out/still-${time}s.png
    files_begin "$still"
    ffmpeg -nostdin -v error -ss "$time" -i "$video" -frames:v 1 -y "$partial"
    # ffmpeg writes nothing, and says nothing, for a moment past the end.
    if [ ! -s "$partial" ]; then
        echo "record: no still at $time s: the video lasts $(ffprobe -v error -show_entries format=duration \
            -of csv=p=0 "$video") s; wrote to $out:" >&2
        printf '  %s\n' "${files[@]##*/}" >&2
        exit 1
    fi
    files_commit "$still" png
    files+=("$still")
done

if compgen -G "$frame_rates/*" >/dev/null; then
    sort -n "$frame_rates"/* | awk '{ fps[NR] = $1 } END {
        printf "record: the demo drew %.0f frames a second (lowest %.0f, highest %.0f)\n",
            fps[int((NR + 1) / 2)], fps[1], fps[NR] }'
fi
echo "record: wrote to $out:"
printf '  %s\n' "${files[@]##*/}"
