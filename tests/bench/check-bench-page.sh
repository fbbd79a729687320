#!/usr/bin/env bash
# Checks a benchmark page and its plot as the quick benchmarks leave them (check-quick-bench.sh):
# every table has its rows with figures in them, the dropout table among them, each goal has its
# verdict, nothing reads as unmeasured, and the plot is a picture. Every check is made, and each
# failure reported, before it ends with status 1 if any failed.
# Usage: check-bench-page.sh PAGE PLOT MP3-DECODE
#   MP3-DECODE  yes where the build has bench/mp3_decode, whose table the page then holds
set -euo pipefail

page=$1
plot=$2
mp3_decode=$3
source "$(dirname "$0")/../../tools/lib/report.sh"

# A row that opens with a figure in each of so many cells: a number, or min / median / max.
figure='[0-9]+\.[0-9]+( / [0-9]+\.[0-9]+ / [0-9]+\.[0-9]+)?'
expect_row() {
    local label=$1 cells=$2 row
    row="^\| $label( \| $figure){$cells} \|"
    grep -Eq "$row" "$page" && ok "row: $label" || fail_later "no row \"$label\" with $cells figures in $page"
}
# Start-up: the bare window, then the demo with its ratio to it.
expect_row "the window's own first frame \(black\)" 3
expect_row "the first frame drawn: the first scene; the bare window's flat fill" 3
expect_row "the first frame with light on screen" 3
expect_row "the first frame drawn, in CPU time of all the program's threads" 3
expect_row "to the first frame presented" 1
grep -Eq "^Escape ends the demo $figure s after it is pressed" "$page" && ok "Escape to the end: a figure" ||
    fail_later "no time from Escape to the end in $page"
for frame in "first scene, the next frame" "second scene, its first frame" "second scene, the next frame"; do
    expect_row "$frame" 2
done
for scene in beam2 beam3; do
    for size in 128x72 192x108; do
        expect_row "$scene \| $size" 6
    done
done
expect_row "beam3, one searchlight \| 128x72" 6
# The track's decoding on one thread and in parts, where the build has it (the dependency cache's raylib).
if [ "$mp3_decode" = yes ]; then
    expect_row "dr_mp3, one thread" 2
    expect_row "raylib, ([0-9]+ parts|one part)" 4
fi
expect_row "bare window" 2
expect_row "demo" 3
# Dropouts: one run of the Linux program at no load; its count and the milliseconds it lost.
grep -Eq '^\| 0 \| [0-9]+ \([0-9]+ ms\) \|$' "$page" && ok "row: dropouts at no load" ||
    fail_later "no dropout row for no load in $page"
for goal in "Start-up" "Frame cost" "Memory"; do
    grep -Eq "^\| $goal: .* \| (met|missed) \|$" "$page" && ok "goal: $goal" || fail_later "no verdict for $goal"
done
missing='\b(nan|none|unknown|inf)\b'
! grep -Eqi "$missing" "$page" || fail_later "something was not measured: $(grep -Eio "$missing" "$page" | head -3)"

size=$(identify -format '%m %wx%h' "$plot" 2>/dev/null) || size=""
[ "$size" = "PNG 1100x480" ] && ok "plot: $size" || fail_later "the plot is \"$size\", wanted a 1100x480 PNG"

[ "$report_failures" -eq 0 ] || echo "(page: $page)" >&2
finish
