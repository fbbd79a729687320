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
rm -rf "$out"
mkdir -p "$out"
cp -r "$source_dir/docs/benchmarks" "$out/"  # the other benchmarks' data, and an older run of this one
status=0
node "$source_dir/bench/web-start.mjs" -q -o "$out" "$site" "$baseline" >"$out/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$out/run.log" >&2
    fail "bench/web-start.mjs -q ended with status $status"
fi
page=$out/benchmarks.md
for site_row in "as built" "baseline"; do
    grep -Eq "^\| $site_row: [^|]+ \| [0-9]+ \| [0-9]+ \| [0-9]+ \|$" "$page" || fail "no figures for the site $site_row in $page"
done
ok "the starts: $(grep -E '^\| (as built|baseline):' "$page" | tr '\n' ' ')"
grep -Eq 'comes [0-9]+\.[0-9]+ times as long after a click as soon as Play is ready' "$page" &&
    grep -Eq 'and [0-9]+\.[0-9]+ times as long after a click [0-9]+ s later' "$page" || fail "no ratios in $page"
[ "$(grep -c "^## The web page's start$" "$page")" -eq 1 ] && grep -q '(quick: one visit of each)' "$page" &&
    grep -q '^Made by `bench/run.sh`' "$page" &&
    [ "$(grep -n "^## The web page's start$" "$page" | cut -d: -f1)" -lt "$(grep -n '^## The web page at' "$page" | cut -d: -f1)" ] ||
    fail "the page does not hold the new section once, in place of the older one, before the web section ($page)"
ok "the section replaces the older one, before the web page's"
