#!/usr/bin/env bash
# The README's first command where there is no display: tools/run.sh sets up (already done here,
# so quickly), says it records instead, and tools/record.sh records the whole run on a virtual
# display and sound device: the video (1280x720, 30 frames a second, H.264 and AAC, the run's
# length) and the contact sheet it names, both there, and the run in them: the scenes lit and
# moving and the cover at the end, on the contact sheet's stills (check-sheet.py).
# Needs what tools/record.sh needs, and python3-numpy. Usage: no-display.sh <checkout> <preset> <work folder>
set -euo pipefail

checkout=$1
preset=$2
work=$3
source "$checkout/tools/lib/report.sh"
rm -rf "$work"
mkdir -p "$work"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$checkout/tools/run.sh" -p "$preset" -o "$work/out" >"$work/run.log" 2>&1 ||
    status=$?
[ "$status" -eq 0 ] || { tail -n 20 "$work/run.log"; fail "tools/run.sh ended with status $status"; }
grep -q '^run: no display here' "$work/run.log" || fail "tools/run.sh did not say it records instead"
for file in morvask.mp4 contact-sheet.png; do
    grep -qx "  $file" "$work/run.log" || fail "tools/record.sh did not list $file"
    [ -s "$work/out/$file" ] || fail "tools/record.sh listed $file but did not write it"
done
ok "said it records instead, and wrote what it listed"

video=$(ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height,r_frame_rate \
    -of csv=p=0 "$work/out/morvask.mp4")
[ "$video" = "h264,1280,720,30/1" ] || fail "the video stream is $video, wanted h264,1280,720,30/1"
sound=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$work/out/morvask.mp4")
[ "$sound" = aac ] || fail "the sound stream is \"$sound\", wanted aac"
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$work/out/morvask.mp4")
awk -v s="$seconds" 'BEGIN { exit !(s >= 55 && s <= 70) }' || fail "the video lasts $seconds s, not the run's minute"
ok "the video: $video, $sound, $seconds s"
sheet=$(identify -format '%m %w' "$work/out/contact-sheet.png")
[ "${sheet% *}" = PNG ] && [ "${sheet#* }" -ge 1024 ] || fail "the contact sheet is \"$sheet\", not a PNG of four stills across"
ok "the contact sheet: $sheet pixels across"
# What the video shows, still by still: a black or frozen recording of the right length fails.
/usr/bin/python3 "$checkout/tests/run/check-sheet.py" "$work/out/contact-sheet.png" "$seconds" ||
    fail "the recording does not show the run (contact sheet: $work/out/contact-sheet.png)"
