#!/usr/bin/env bash
# tools/record.sh on odd but plausible input, a row each: still times and display sizes it cannot
# honour are refused before the run, and so is a folder whose scene does not compile; an
# interrupted recording leaves the older video as it was, and no other video or partial file.
# Usage: record-odd-inputs.sh CHECKOUT BUILD WORK
set -euo pipefail

source "$(dirname "$0")/rows.sh"
rows_begin "$@"
record=("$checkout/tools/record.sh" -p "$preset")

row "a still after the run's end" 2 "the still time \"999\" is not a number of seconds from 0 to 59" "$out" \
    "${record[@]}" -o "$out" -t 999
row "a still time that is no number" 2 "the still time \"abc\"" "$out" "${record[@]}" -o "$out" -t abc
row "a display of no width" 2 "the display size \"0x5\"" "$out" "${record[@]}" -o "$out" -s 0x5
row "an argument too many" 2 "unexpected argument" "$out" "${record[@]}" -o "$out" extra
row "a display size without its value" 2 "-s needs a value" "$out" "${record[@]}" -o "$out" -s
mkdir -p "$work/broken/sfx"
cp "$checkout/assets/beam2.fs" "$work/broken/"
cp "$checkout/assets/sfx/ambient.mp3" "$work/broken/sfx/"
printf '#version 330\nout vec4 finalColor;\nvoid main() { finalColor = vec4(1.0) }\n' >"$work/broken/beam3.fs"
row "a scene that does not compile" 1 "beam3.fs does not compile or link" "$out" \
    "${record[@]}" -a "$work/broken" -o "$out"
ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x90:rate=10 -t 3 -pix_fmt yuv420p "$work/earlier.mp4"
cp "$work/earlier.mp4" "$out/morvask.mp4"
row "an interrupted recording" 143 "stopped; nothing more written" "$out" \
    interrupted "record: running the demo" "${record[@]}" -o "$out"
cmp -s "$work/earlier.mp4" "$out/morvask.mp4" || fail_later "the interrupted recording changed the earlier video"
written=$(find "$out" -maxdepth 1 -type f ! -name morvask.mp4)
[ -z "$written" ] || fail_later "files were left behind: $(echo $written)"
finish
