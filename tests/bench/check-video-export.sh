#!/usr/bin/env bash
# Runs the video export's benchmark once (bench/video-export.mjs -q: tiny sizes, a few frames) and
# checks that it measured what it reports: a rate of the browser and of the capture for each size,
# the tab's memory before, at its peak in the first half and over all, for each, in the page
# written anew from the data, in place of the older figures, the other sections kept. Slowness is
# never a failure.
# Usage: check-video-export.sh SOURCE-DIR PRESET WEB-SITE-DIR OUT-DIR
set -euo pipefail

source_dir=$1
preset=$2
site=$3
out=$4
source "$source_dir/tools/lib/report.sh"
source "$source_dir/tests/bench/browser-bench.sh"
run_quick_benchmark "$source_dir" "$out" video-export.mjs -p "$preset" "$site"
[ "$(grep -Ec '^\| [0-9]+x[0-9]+ \| [0-9.]+ \| [0-9.]+ \| [0-9.]+ \|$' "$page")" -eq 2 ] ||
    fail "no rates of the browser and the capture for each size in $page"
ok "the rates: $(grep -E '^\| [0-9]+x[0-9]+ \| [0-9.]+ \| [0-9.]+ \| [0-9.]+ \|$' "$page" | tr '\n' ' ')"
[ "$(grep -Ec '^\| [0-9]+x[0-9]+ \| [0-9]+ \| [0-9]+ \| [0-9]+ \| -?[0-9]+ \| [0-9]+ / [0-9]+ \|$' "$page")" -eq 2 ] ||
    fail "no memory before, at its peak in the first half and over all, for each size in $page"
ok "the memory: $(grep -E '^\| [0-9]+x[0-9]+ \| [0-9]+ \| [0-9]+ \| [0-9]+ \| -?[0-9]+ \| [0-9]+ / [0-9]+ \|$' "$page" | tr '\n' ' ')"
expect_section_once "## Making a video in the browser" "(quick: small sizes, few frames)" before \
    "## The web page at a device pixel ratio of 2"
