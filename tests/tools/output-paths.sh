#!/usr/bin/env bash
# What each tool that writes does with an output path where something is already: one table for
# tools/capture.sh, tools/record.sh, tools/render-scene.sh and tools/contact-sheet.sh. A scene,
# the track, a link to either, a device and a file of another kind are refused before anything
# starts; an earlier output of the same kind is replaced by a whole new one; and every input is
# byte for byte as it was afterwards.
# Usage: output-paths.sh CHECKOUT PRESET WORK
set -euo pipefail

source "$(dirname "$0")/rows.sh"
rows_begin "$@"
folder=$work/folder
mkdir -p "$folder/sfx"
cp "$checkout/assets/beam2.fs" "$checkout/assets/beam3.fs" "$folder/"
cp "$checkout/assets/sfx/ambient.mp3" "$folder/sfx/"
ln -s "$folder/beam2.fs" "$work/link-to-scene.mp4"
ln -s "$folder/sfx/ambient.mp3" "$work/link-to-track.png"
echo "an author's notes" >"$work/notes.mp4"
cp "$work/notes.mp4" "$work/notes.png"
# Earlier outputs: three seconds of video, and a picture.
ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x90:rate=10 -t 3 -pix_fmt yuv420p "$work/earlier.mp4"
ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x36 -frames:v 1 "$work/earlier.png"
cp "$work/earlier.mp4" "$work/earlier-video.mp4"
cp "$work/earlier.png" "$out/beam2-sheet.png"
before=$(cd "$work" && sha256sum folder/beam2.fs folder/beam3.fs folder/sfx/ambient.mp3 notes.mp4 earlier.mp4)
capture=("$checkout/tools/capture.sh" -p "$preset" -a "$folder" -s 160x90 -r 10)
record=("$checkout/tools/record.sh" -p "$preset" -a "$folder")
render=("$checkout/tools/render-scene.sh" -p "$preset")
sheet=("$checkout/tools/contact-sheet.sh" "$work/earlier.mp4")
mkdir -p "$work/recorded"
ln -s "$folder/beam3.fs" "$work/recorded/morvask.mp4"
mkdir -p "$work/noted"
cp "$work/notes.png" "$work/noted/contact-sheet.png"
mkdir -p "$work/linked"
ln -s "$folder/beam2.fs" "$work/linked/beam2-t1-16x9.png"
cp "$work/notes.png" "$work/noted/beam2-t1-4x3.png"
ln -s "$work/earlier.mp4" "$work/link-to-video.png"

inputs="is one of the run's inputs"
row "capture: a scene" 2 "$inputs" "$work" "${capture[@]}" -o "$folder/beam2.fs"
row "capture: the track" 2 "$inputs" "$work" "${capture[@]}" -o "$folder/sfx/ambient.mp3"
row "capture: a link to a scene" 2 "$inputs ($folder/beam2.fs)" "$work" "${capture[@]}" -o "$work/link-to-scene.mp4"
row "capture: a device" 2 "is not a file" "$work" "${capture[@]}" -o /dev/null
row "capture: a file of another kind" 2 "notes.mp4 is there and is not a video" "$work" "${capture[@]}" -o "$work/notes.mp4"
row "record: a link to a scene" 2 "$inputs ($folder/beam3.fs)" "$work" "${record[@]}" -o "$work/recorded"
row "record: a file of another kind" 2 "contact-sheet.png is there and is not a png" "$work" \
    "${record[@]}" -o "$work/noted"
row "render-scene: a link to the scene" 2 "$inputs ($folder/beam2.fs)" "$work" "${render[@]}" "$folder/beam2.fs" \
    "$work/linked" 1
row "render-scene: a file of another kind" 2 "beam2-t1-4x3.png is there and is not a png" "$work" \
    "${render[@]}" "$folder/beam2.fs" "$work/noted" 1
row "contact-sheet: the video" 2 "$inputs" "$work" "${sheet[@]}" "$work/earlier.mp4"
row "contact-sheet: a link to the video" 2 "$inputs ($work/earlier.mp4)" "$work" "${sheet[@]}" "$work/link-to-video.png"
row "contact-sheet: a device" 2 "is not a file" "$work" "${sheet[@]}" /dev/null
row "capture: an earlier video" 0 "wrote $work/earlier-video.mp4" "$work" "${capture[@]}" -o "$work/earlier-video.mp4"
row "render-scene: an earlier picture" 0 "$out/beam2-sheet.png" "$work" "${render[@]}" "$folder/beam2.fs" "$out" 1
row "contact-sheet: an earlier picture, in a folder to make" 0 "" "$work" "${sheet[@]}" "$work/made/sheet.png"
cp "$work/earlier.png" "$work/made/sheet.png"
row "contact-sheet: an earlier picture" 0 "" "$work" "${sheet[@]}" "$work/made/sheet.png"
mkdir -p "$work/read-only"
if mount -t tmpfs -o size=1m,ro morvask-read-only "$work/read-only" 2>/dev/null; then
    trap 'umount "$work/read-only"' EXIT
    row "contact-sheet: a read-only folder" 1 "cannot write in the folder $work/read-only" "$work" \
        "${sheet[@]}" "$work/read-only/sheet.png"
fi

# The replaced files are new and whole; the refused ones and every input are as they were.
source "$checkout/tools/lib/files.sh"
for replaced in "$work/earlier-video.mp4 video" "$out/beam2-sheet.png png" "$work/made/sheet.png png"; do
    read -r file kind <<<"$replaced"
    problem=$(files_whole "$file" "$kind") || fail_later "$file $problem"
    ! cmp -s "$file" "$work/earlier.${file##*.}" || fail_later "$file is still the earlier one"
done
after=$(cd "$work" && sha256sum folder/beam2.fs folder/beam3.fs folder/sfx/ambient.mp3 notes.mp4 earlier.mp4)
[ "$before" = "$after" ] || fail_later "inputs changed: $(diff <(echo "$before") <(echo "$after") | tail -n +2)"
cmp -s "$work/notes.png" "$work/noted/contact-sheet.png" || fail_later "record replaced the file of another kind"
[ -L "$work/recorded/morvask.mp4" ] || fail_later "record replaced the link to a scene"
ok "every input and every refused file is as it was"
finish
