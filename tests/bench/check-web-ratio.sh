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
rm -rf "$out"
mkdir -p "$out"
cp -r "$source_dir/docs/benchmarks" "$out/"  # the other benchmarks' data, and an older run of this one
status=0
node "$source_dir/bench/web-ratio.mjs" -q -o "$out" >"$out/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$out/run.log" >&2
    fail "bench/web-ratio.mjs -q ended with status $status"
fi
page=$out/benchmarks.md
figure='[0-9]+\.[0-9]+ \([0-9]+\)'
grep -Eq "^\| beam2 \(the first scene\) \| 80x45 \| $figure \| 160x90 \| $figure \| [0-9]+\.[0-9]+ \|$" "$page" ||
    fail "no row of figures for the first scene at ratios 1 and 2 in $page"
ok "the first scene at ratio 1 (80x45) and 2 (160x90): $(grep '^| beam2 (the first' "$page")"
[ "$(grep -c '^## The web page at a device pixel ratio of 2$' "$page")" -eq 1 ] &&
    ! grep -q '^| beam2 (the first scene) | 320x180 |' "$page" && grep -q '^Made by `bench/run.sh`' "$page" &&
    [ "$(grep -n '^## The web page at' "$page" | cut -d: -f1)" -gt "$(grep -n "^## The web page's start$" "$page" | cut -d: -f1)" ] ||
    fail "the page does not hold the new section once, in place of the older one, after the rest ($page)"
ok "the section replaces the older one at the end of the page"
