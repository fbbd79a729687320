#!/usr/bin/env bash
# Runs the web page's benchmark once on a tiny page (bench/web-ratio.mjs -q) and checks that it
# measured what it reports: a row of figures for the scene at each ratio, the section written
# beside the page and put at the end of it in place of an older one. Slowness is never a failure.
# Usage: check-web-ratio.sh SOURCE-DIR OUT-DIR
set -euo pipefail

source_dir=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
printf '# Benchmarks\n\nThe page as bench/run.sh leaves it.\n\n## The web page at a device pixel ratio of 2\n\nAn older section.\n' \
    >"$out/benchmarks.md"
status=0
node "$source_dir/bench/web-ratio.mjs" -q -o "$out" >"$out/run.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    cat "$out/run.log" >&2
    echo "FAIL  bench/web-ratio.mjs -q ended with status $status" >&2
    exit 1
fi
fail() {
    echo "FAIL  $*" >&2
    exit 1
}
figure='[0-9]+\.[0-9]+ \([0-9]+\)'
grep -Eq "^\| beam2 \(the first scene\) \| 80x45 \| $figure \| 160x90 \| $figure \| [0-9]+\.[0-9]+ \|$" "$out/benchmarks-web.md" ||
    fail "no row of figures for the first scene at ratios 1 and 2 in $out/benchmarks-web.md"
echo "ok    the first scene at ratio 1 (80x45) and 2 (160x90): $(grep '^| beam2' "$out/benchmarks-web.md")"
[ "$(grep -c '^## The web page at a device pixel ratio of 2$' "$out/benchmarks.md")" -eq 1 ] &&
    ! grep -q 'An older section' "$out/benchmarks.md" && grep -q 'The page as bench/run.sh leaves it' "$out/benchmarks.md" ||
    fail "the page does not hold the new section once, in place of the older one, after the rest ($out/benchmarks.md)"
echo "ok    the section replaces the older one at the end of the page"
