#!/usr/bin/env bash
# Runs the web page's benchmark once on a tiny page (bench/web-ratio.mjs -q) and checks that it
# measured what it reports: a row of figures for the scene at each ratio, in the page written
# anew from the data, in place of the older figures and after the other benchmarks' sections,
# which stay. Slowness is never a failure.
# Usage: check-web-ratio.sh SOURCE-DIR OUT-DIR
set -euo pipefail

source_dir=$1
out=$2
source "$source_dir/tools/lib/report.sh"
source "$source_dir/tests/bench/browser-bench.sh"
run_quick_benchmark "$source_dir" "$out" web-ratio.mjs
figure='[0-9]+\.[0-9]+ \([0-9]+\)'
grep -Eq "^\| beam2 \(the first scene\) \| 80x45 \| $figure \| 160x90 \| $figure \| [0-9]+\.[0-9]+ \|$" "$page" ||
    fail "no row of figures for the first scene at ratios 1 and 2 in $page"
ok "the first scene at ratio 1 (80x45) and 2 (160x90): $(grep '^| beam2 (the first' "$page")"
expect_section_once "## The web page at a device pixel ratio of 2" "(a quick check at a tiny page, not a measurement)" \
    after "## The web page's start"
