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
source "$source_dir/tests/bench/browser-bench.sh"
run_quick_benchmark "$source_dir" "$out" playground.mjs "$site"
grep -Eq '^\| the playground'"'"'s first picture \(both scenes compiled\) \| [0-9]+ \| [0-9]+ \|$' "$page" &&
    grep -Eq '^\| the demo page'"'"'s Play button ready \| [0-9]+ \| [0-9]+ \|$' "$page" ||
    fail "no start figures in $page"
ok "the starts: $(grep -E '^\| the (demo|playground)' "$page" | tr '\n' ' ')"
[ "$(grep -Ec '^\| (a comment|a constant|a function|an error|its fix) \| [0-9]+ \|$' "$page")" -eq 5 ] &&
    grep -Eq 'median [0-9]+ ms, 95th percentile [0-9]+ ms' "$page" || fail "no figure for each edit in $page"
ok "the edits: $(grep -Eo 'median [0-9]+ ms, 95th percentile [0-9]+ ms' "$page")"
expect_section_once "## The scene playground" "(quick: one visit and one round)" before \
    "## The web page at a device pixel ratio of 2"
