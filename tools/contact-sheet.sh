#!/usr/bin/env bash
# A contact sheet of a video: a still every 5 seconds from 2.5 s on, each 256x144 and labelled
# with its time, four to a row, into one PNG. Needs ffmpeg and fonts-dejavu-core.
# Usage: tools/contact-sheet.sh VIDEO SHEET.png
set -euo pipefail

source "$(dirname "$0")/lib/report.sh"
source "$(dirname "$0")/lib/args.sh"
[ $# -eq 2 ] || bad_argument "a video and a sheet to write are needed"
video=$(plain_path "$1")
sheet=$(plain_path "$2")
[ -f "$video" ] || { echo "contact-sheet: $video is not a video file" >&2; exit 1; }
readonly every_seconds=5
readonly columns=4

duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$video")
first_still=$(awk -v e="$every_seconds" 'BEGIN { print e / 2 }')
stills=$(awk -v d="$duration" -v f="$first_still" -v e="$every_seconds" 'BEGIN { print int((d - f) / e) + 1 }')
rows=$(((stills + columns - 1) / columns))
label="drawtext=font=DejaVu Sans:fontsize=14:fontcolor=white:x=6:y=6:text='%{pts\\:hms\\:$first_still}'"
ffmpeg -nostdin -v error -ss "$first_still" -i "$video" \
    -vf "fps=1/$every_seconds:eof_action=pass,scale=256:144,$label,tile=${columns}x${rows}:margin=4:padding=4" \
    -frames:v 1 -y "$sheet"
