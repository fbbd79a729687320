#!/usr/bin/env bash
# Runs the web page's start benchmark once (bench/web-start.mjs -q) on the site and its baseline
# and checks that it measured what it reports: a figure for each site, in the page written anew
# from the data, in place of the older figures, before the web page's section, the other sections
# kept. Slowness, or the site coming out slower than its baseline, is never a failure.
# Usage: check-web-start.sh SOURCE-DIR WEB-SITE-DIR BASELINE-SITE-DIR OUT-DIR
set -euo pipefail

source_dir=$1
site=$2
baseline=$3
out=$4
source "$source_dir/tools/lib/report.sh"
source "$source_dir/tests/bench/browser-bench.sh"
run_quick_benchmark "$source_dir" "$out" web-start.mjs "$site" "$baseline"
for site_row in "as built" "baseline"; do
    grep -Eq "^\| $site_row: [^|]+ \| [0-9]+ \| [0-9]+ \| [0-9]+ \|$" "$page" || fail "no figures for the site $site_row in $page"
done
ok "the starts: $(grep -E '^\| (as built|baseline):' "$page" | tr '\n' ' ')"
grep -Eq 'comes [0-9]+\.[0-9]+ times as long after a click as soon as Play is ready' "$page" &&
    grep -Eq 'and [0-9]+\.[0-9]+ times as long after a click [0-9]+ s later' "$page" || fail "no ratios in $page"
expect_section_once "## The web page's start" "(quick: one visit of each)" before \
    "## The web page at a device pixel ratio of 2"
