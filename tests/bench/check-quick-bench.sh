#!/usr/bin/env bash
# Runs the benchmark once at tiny sizes (bench/run.sh -q), with the dropout benchmark's quick
# check among the others it runs (bench/dropouts.sh -q: one whole run), and checks that they measured
# what they report (check-bench-page.sh): the swaps of the demo and of the bare window were
# stamped, every table has its rows with figures in them, the dropout table among them, and the
# plot is a picture. Slowness, and sound dropped under load, are never a failure here.
# Usage: check-quick-bench.sh SOURCE-DIR PRESET OUT-DIR
set -euo pipefail

source_dir=$1
preset=$2
out=$3
source "$source_dir/tools/lib/args.sh"
rm -rf "$out"
mkdir -p "$out"
status=0
"$source_dir/bench/run.sh" -q -b "demo dropouts" -p "$preset" -o "$out" >"$out/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$out/run.log" >&2
    fail "bench/run.sh -q -b \"demo dropouts\" ended with status $status"
fi
mp3_decode=no
[ ! -x "$(preset_folder "$preset")/bench/mp3_decode" ] || mp3_decode=yes
bash "$source_dir/tests/bench/check-bench-page.sh" "$out/benchmarks.md" "$out/frame-times.png" "$mp3_decode"
