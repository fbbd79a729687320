#!/usr/bin/env bash
# A contact sheet of a video: a still every 5 seconds from 2.5 s on, each 256x144 and labelled
# with its time, four to a row, into one PNG. The sheet's path may hold only an earlier PNG,
# never the video nor anything else; the sheet is written beside it, checked whole and renamed
# over it. Installs ffmpeg and its font first where they are missing (the record group of
# tools/lib/packages.sh).
# Usage: tools/contact-sheet.sh VIDEO SHEET.png
set -euo pipefail

source "$(dirname "$0")/lib/report.sh"
source "$(dirname "$0")/lib/args.sh"
source "$(dirname "$0")/lib/files.sh"
source "$(dirname "$0")/lib/ready.sh"
[ $# -eq 2 ] || bad_argument "a video and a sheet to write are needed"
ready_packages record
video=$(plain_path "$1")
sheet=$(plain_path "$2")
[ -f "$video" ] || { echo "contact-sheet: $video is not a video file" >&2; exit 1; }
refused=$(files_refusal "$sheet" png "$video") || { echo "contact-sheet: $refused" >&2; exit 2; }
refused=$(files_writable "$(dirname "$sheet")") || { echo "contact-sheet: $refused" >&2; exit 1; }
readonly every_seconds=5
readonly columns=4

duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "file:$video" 2>/dev/null) || duration=""
[[ $duration =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "contact-sheet: $video is not a video ffmpeg can read" >&2; exit 1; }
first_still=$(awk -v e="$every_seconds" 'BEGIN { print e / 2 }')
awk -v d="$duration" -v f="$first_still" 'BEGIN { exit !(d > f) }' ||
    { echo "contact-sheet: $video lasts $duration s, not past the first still at $first_still s" >&2; exit 1; }
stills=$(awk -v d="$duration" -v f="$first_still" -v e="$every_seconds" 'BEGIN { print int((d - f) / e) + 1 }')
rows=$(((stills + columns - 1) / columns))
label="drawtext=font=DejaVu Sans:fontsize=14:fontcolor=white:x=6:y=6:text='%{pts\\:hms\\:$first_still}'"
trap files_discard EXIT
files_begin "$sheet"
ffmpeg -nostdin -v error -ss "$first_still" -i "file:$video" \
    -vf "fps=1/$every_seconds:eof_action=pass,scale=256:144,$label,tile=${columns}x${rows}:margin=4:padding=4" \
    -frames:v 1 -y "$partial" || { echo "contact-sheet: ffmpeg did not make the sheet of $video" >&2; exit 1; }
files_commit "$sheet" png
