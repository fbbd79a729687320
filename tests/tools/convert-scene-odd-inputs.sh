#!/usr/bin/env bash
# tools/convert-scene.sh on odd but plausible input, a row each: what it must end with and say,
# and that it leaves no partial file; then that it never wrote over its input or a file that is
# not a scene, kept each scene it replaced, and wrote the converted scene whole.
# Usage: convert-scene-odd-inputs.sh CHECKOUT PRESET WORK
set -euo pipefail

source "$(dirname "$0")/rows.sh"
rows_begin "$@"
convert=("$checkout/tools/convert-scene.sh" -p "$preset")
cd "$work"
printf 'void mainImage(out vec4 c, in vec2 p)\n{\n    c = vec4(p / iResolution.xy, 0.5, 1.0);\n}\n' >image.fs
printf 'void mainImage(out vec4 c, in vec2 p)\n{\n    c = texture(iChannel0, p / iResolution.xy);\n}\n' >texture.fs
cp "$checkout/assets/beam2.fs" ours.fs
cp image.fs ./-lead.fs
# Larger than the 1 KiB that a full disk leaves room for below.
{ for _ in $(seq 40); do echo "// A line of notes on the scene, to make it longer than a kibibyte."; done; cat image.fs; } >long.fs
printf 'Notes on a scene, not a scene.\n' >"$out/notes.txt"
cp "$checkout/assets/beam3.fs" "$out/beam2.fs"
ln -s "$work/image.fs" "$out/link.fs"
: >empty.fs
mkfifo fifo.fs
cp image.fs image.before
cp "$out/beam2.fs" beam2.before

row "a mainImage scene, to standard output" 0 "written to standard output:" "$out" "${convert[@]}" image.fs
row "to a new file" 0 "converted into a scene of ours, written to $out/new.fs" "$out" "${convert[@]}" image.fs "$out/new.fs"
row "over its input" 1 "image.fs is the scene to convert: never written over" "$out" "${convert[@]}" image.fs image.fs
row "over a link to its input" 1 "is the scene to convert: never written over" "$out" "${convert[@]}" image.fs "$out/link.fs"
row "over a file that is not a scene" 1 "exists and is not a scene" "$out" "${convert[@]}" image.fs "$out/notes.txt"
row "over a scene" 0 "the scene $out/beam2.fs replaced is kept as $out/beam2.fs.~1~" "$out" \
    "${convert[@]}" image.fs "$out/beam2.fs"
row "over that scene again" 0 "is kept as $out/beam2.fs.~2~" "$out" "${convert[@]}" image.fs "$out/beam2.fs"
row "into a folder that is not there" 1 "cannot be written; nothing written" "$out" \
    "${convert[@]}" image.fs "$out/missing/new.fs"
row "a disk that fills up" 1 "cannot be written; nothing written" "$out" \
    bash -c 'ulimit -f 1 && exec "$@"' _ "${convert[@]}" long.fs "$out/full.fs"
row "a texture read, refused" 1 "texture.fs:3: refused: reads iChannel0, an input channel" "$out" \
    "${convert[@]}" texture.fs "$out/texture.fs"
row "a scene of ours" 0 "ours.fs is a scene of ours already: written to standard output unchanged" "$out" \
    "${convert[@]}" ours.fs
row "a text that is no scene" 1 "is not a scene: it defines neither main nor mainImage" "$out" \
    "${convert[@]}" "$out/notes.txt"
row "an empty file" 1 "empty.fs is empty" "$out" "${convert[@]}" empty.fs
row "a FIFO, which no one writes" 1 "is not a regular file (a folder, a FIFO, a pipe or a device)" "$out" \
    "${convert[@]}" fifo.fs
row "a missing scene" 1 "missing.fs does not exist or cannot be reached" "$out" "${convert[@]}" missing.fs
row "a name with a leading dash, after --" 0 "./-lead.fs is written in another shader site's convention" "$out" \
    "${convert[@]}" -- -lead.fs
row "no scene at all" 2 "no scene to convert" "$out" "${convert[@]}"
row "an argument too many" 2 "one scene and one file to write at most" "$out" "${convert[@]}" image.fs a.fs b.fs

cmp -s image.fs image.before || fail_later "the input was changed"
grep -qx 'Notes on a scene, not a scene.' "$out/notes.txt" || fail_later "the file that is not a scene was changed"
cmp -s "$out/beam2.fs.~1~" beam2.before || fail_later "the scene replaced first is not kept whole as beam2.fs.~1~"
cmp -s "$out/beam2.fs.~2~" "$out/new.fs" || fail_later "the scene replaced next is not kept as beam2.fs.~2~"
cmp -s "$out/beam2.fs" "$out/new.fs" || fail_later "the scene written over is not the converted scene"
"${convert[@]}" image.fs 2>/dev/null | cmp -s - "$out/new.fs" || fail_later "standard output is not the scene written"
head -n 1 "$out/new.fs" | grep -qx '#version 330' || fail_later "the converted scene does not begin with #version 330"
for missing in "$out/texture.fs" "$out/full.fs" "$out/missing"; do
    [ ! -e "$missing" ] || fail_later "$missing was written"
done
ok "the input and the file that is not a scene unchanged, each scene replaced kept, the scene written whole"
finish
