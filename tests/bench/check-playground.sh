#!/usr/bin/env bash
# Runs the playground's benchmark once (bench/playground.mjs -q) and checks that it measured what
# it reports: a figure for each start and each edit, in the page written anew from the data, in
# place of the older figures, before the web page's section, the other sections kept. Slowness is
# never a failure.
# Usage: check-playground.sh SOURCE-DIR WEB-SITE-DIR OUT-DIR
set -euo pipefail

source_dir=$1
site=$2
out=$3
source "$source_dir/tools/lib/report.sh"
rm -rf "$out"
mkdir -p "$out"
cp -r "$source_dir/docs/benchmarks" "$out/"  # the other benchmarks' data, and an older run of this one
status=0
node "$source_dir/bench/playground.mjs" -q -o "$out" "$site" >"$out/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$out/run.log" >&2
    fail "bench/playground.mjs -q ended with status $status"
fi
page=$out/benchmarks.md
grep -Eq '^\| the playground'"'"'s first picture \(both scenes compiled\) \| [0-9]+ \| [0-9]+ \|$' "$page" &&
    grep -Eq '^\| the demo page'"'"'s Play button ready \| [0-9]+ \| [0-9]+ \|$' "$page" ||
    fail "no start figures in $page"
ok "the starts: $(grep -E '^\| the (demo|playground)' "$page" | tr '\n' ' ')"
[ "$(grep -Ec '^\| (a comment|a constant|a function|an error|its fix) \| [0-9]+ \|$' "$page")" -eq 5 ] &&
    grep -Eq 'median [0-9]+ ms, 95th percentile [0-9]+ ms' "$page" || fail "no figure for each edit in $page"
ok "the edits: $(grep -Eo 'median [0-9]+ ms, 95th percentile [0-9]+ ms' "$page")"
[ "$(grep -c '^## The scene playground$' "$page")" -eq 1 ] && grep -q '(quick: one visit and one round)' "$page" &&
    grep -q '^Made by `bench/run.sh`' "$page" &&
    [ "$(grep -n '^## The scene playground$' "$page" | cut -d: -f1)" -lt "$(grep -n '^## The web page at' "$page" | cut -d: -f1)" ] ||
    fail "the page does not hold the new section once, in place of the older one, before the web section ($page)"
ok "the section replaces the older one, before the web page's"
