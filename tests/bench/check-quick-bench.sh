#!/usr/bin/env bash
# Runs the dropout benchmark's quick check (bench/dropouts.sh -q: one whole run), then the
# benchmark once at tiny sizes (bench/run.sh -q) into the same page, and checks that they measured
# what they report: the swaps of the demo and of the bare window were stamped, every table has
# its rows with figures in them, the dropout table among them, which the benchmark's page keeps,
# and the plot is a picture. Slowness, and sound dropped under load, are never a failure here.
# Usage: check-quick-bench.sh SOURCE-DIR PRESET OUT-DIR
set -euo pipefail

source_dir=$1
preset=$2
out=$3
rm -rf "$out"
mkdir -p "$out"
for script in dropouts run; do
    status=0
    "$source_dir/bench/$script.sh" -q -p "$preset" -o "$out" >"$out/$script.log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        cat "$out/$script.log" >&2
        echo "FAIL  bench/$script.sh -q ended with status $status" >&2
        exit 1
    fi
done
page=$out/benchmarks.md
failures=0
fail() {
    echo "FAIL  $*" >&2
    failures=$((failures + 1))
}

# A row that opens with a figure in each of so many cells: a number, or min / median / max.
figure='[0-9]+\.[0-9]+( / [0-9]+\.[0-9]+ / [0-9]+\.[0-9]+)?'
expect_row() {
    local label=$1 cells=$2 row
    row="^\| $label( \| $figure){$cells} \|"
    grep -Eq "$row" "$page" && echo "ok    row: $label" || fail "no row \"$label\" with $cells figures in $page"
}
# Start-up: the bare window, then the demo with its ratio to it.
expect_row "the window's own first frame \(black\)" 3
expect_row "the first frame drawn: the first scene; the bare window's flat fill" 3
expect_row "the first frame with light on screen" 3
expect_row "the first frame drawn, in CPU time of all the program's threads" 3
expect_row "to the first frame presented" 1
grep -Eq "^Escape ends the demo $figure s after it is pressed" "$page" && echo "ok    Escape to the end: a figure" ||
    fail "no time from Escape to the end in $page"
for frame in "first scene, the next frame" "second scene, its first frame" "second scene, the next frame"; do
    expect_row "$frame" 2
done
for scene in beam2 beam3; do
    for size in 128x72 192x108; do
        expect_row "$scene \| $size" 6
    done
done
expect_row "beam3, one searchlight \| 128x72" 6
# The track's decoding on one thread and on two, where the build has it (the dependency cache's raylib).
source "$source_dir/tools/lib/args.sh"
if [ -x "$(preset_folder "$preset")/bench/mp3_decode" ]; then
    expect_row "dr_mp3, one thread" 2
    expect_row "raylib, ([0-9]+ parts|one part)" 4
fi
expect_row "bare window" 2
expect_row "demo" 3
# Dropouts: one run of the Linux program at no load; its count and the milliseconds it lost.
grep -Eq '^\| 0 \| [0-9]+ \([0-9]+ ms\) \|$' "$page" && echo "ok    row: dropouts at no load" ||
    fail "no dropout row for no load in $page"
for goal in "Start-up" "Frame cost" "Memory"; do
    grep -Eq "^\| $goal: .* \| (met|missed) \|$" "$page" && echo "ok    goal: $goal" || fail "no verdict for $goal"
done
missing='\b(nan|none|unknown|inf)\b'
! grep -Eqi "$missing" "$page" || fail "something was not measured: $(grep -Eio "$missing" "$page" | head -3)"

size=$(identify -format '%m %wx%h' "$out/frame-times.png" 2>/dev/null) || size=""
[ "$size" = "PNG 1100x480" ] && echo "ok    plot: $size" || fail "the plot is \"$size\", wanted a 1100x480 PNG"

[ "$failures" -eq 0 ] || { echo "(page: $page)" >&2; exit 1; }
