#!/usr/bin/env bash
# Runs the video export's benchmark once (bench/video-export.mjs -q: tiny sizes, a few frames) and
# checks that it measured what it reports: a rate of the browser and of the capture for each size,
# the tab's memory before and at its peak for each, its section in the page between its marks, in
# place of an older one. Slowness is never a failure.
# Usage: check-video-export.sh SOURCE-DIR PRESET WEB-SITE-DIR OUT-DIR
set -euo pipefail

source_dir=$1
preset=$2
site=$3
out=$4
source "$source_dir/tools/lib/report.sh"
rm -rf "$out"
mkdir -p "$out"
printf '# Benchmarks\n\n<!-- video-export: written by bench/video-export.mjs -->\nAn older section.\n<!-- end of video-export -->\n' \
    >"$out/benchmarks.md"
status=0
node "$source_dir/bench/video-export.mjs" -q -p "$preset" -o "$out" "$site" >"$out/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$out/run.log" >&2
    fail "bench/video-export.mjs -q ended with status $status"
fi
page=$out/benchmarks.md
[ "$(grep -Ec '^\| [0-9]+x[0-9]+ \| [0-9.]+ \| [0-9.]+ \| [0-9.]+ \|$' "$page")" -eq 2 ] ||
    fail "no rates of the browser and the capture for each size in $page"
ok "the rates: $(grep -E '^\| [0-9]+x[0-9]+ \| [0-9.]+ \| [0-9.]+ \| [0-9.]+ \|$' "$page" | tr '\n' ' ')"
[ "$(grep -Ec '^\| [0-9]+x[0-9]+ \| [0-9]+ \| [0-9]+ \| [0-9]+ \| -?[0-9]+ \| [0-9]+ / [0-9]+ \|$' "$page")" -eq 2 ] ||
    fail "no memory before, at its peak in the first half and over all, for each size in $page"
ok "the memory: $(grep -E '^\| [0-9]+x[0-9]+ \| [0-9]+ \| [0-9]+ \| [0-9]+ \| -?[0-9]+ \| [0-9]+ / [0-9]+ \|$' "$page" | tr '\n' ' ')"
[ "$(grep -c '^## Making a video in the browser$' "$page")" -eq 1 ] && ! grep -q 'An older section' "$page" ||
    fail "the page does not hold the new section once, in place of the older one ($page)"
ok "the section replaces the older one"
