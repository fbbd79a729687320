#!/usr/bin/env bash
# tools/render-scene.sh on odd but plausible input, a row each: the status, the words, no partial
# file left behind, and a still listed only where one was written.
# Usage: render-scene-odd-inputs.sh CHECKOUT BUILD WORK
set -euo pipefail

source "$(dirname "$0")/rows.sh"
rows_begin "$@"
render=("$checkout/tools/render-scene.sh" -p "$preset")
cp "$checkout/assets/beam2.fs" "$work/-lead.fs"
mkfifo "$work/fifo.fs"
printf '#version 330\nout vec4 finalColor;\nvoid main() { finalColor = vec4(1.0) }\n' >"$work/broken.fs"
cd "$work"

row "a scene read from a pipe" 1 "is not a regular file" out "${render[@]}" <(cat "$checkout/assets/beam2.fs") out 1
row "a FIFO, which no one writes" 1 "fifo.fs is not a regular file" out "${render[@]}" fifo.fs out 1
row "a missing scene" 1 "missing.fs does not exist" out "${render[@]}" missing.fs out 1
row "a time that is no number" 2 "the time \"abc\" is not a number" out "${render[@]}" -- -lead.fs out abc
row "a negative time" 2 "the time \"-1\" is not a number" out "${render[@]}" -- -lead.fs out -1
row "too few arguments" 2 "Usage: tools/render-scene.sh" out "${render[@]}" -- -lead.fs out
row "a scene that does not compile" 1 "did not render" out "${render[@]}" broken.fs out 2
[ -z "$(ls out)" ] || fail_later "the refused runs wrote $(ls out | head -n 3 | xargs)"
row "a scene named with a leading dash, after --" 0 "out/-lead-sheet.png" out "${render[@]}" -- -lead.fs out 2.5
for shape in 16x9 21x9 4x3 portrait; do
    [ -s "out/-lead-t2.5-$shape.png" ] || fail_later "no still out/-lead-t2.5-$shape.png"
done
# A disk that fills up: the still it cuts short is removed and named, and no still is listed that
# is not whole.
mkdir -p full
if mount -t tmpfs -o size=3m morvask-full-disk full 2>/dev/null; then
    trap 'umount "$work/full"' EXIT
    row "a disk that fills up" 1 "removed the half-written full/.partial-" full "${render[@]}" -- -lead.fs full 1 2 3
    source "$checkout/tools/lib/files.sh"
    while IFS= read -r listed; do
        problem=$(files_whole "${listed%%:*}" png) || fail_later "listed as written: ${listed%%:*} $problem"
    done < <(grep '^full/' "$work/row.out")
fi
finish
