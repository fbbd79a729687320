#!/usr/bin/env bash
# The page checks of the quick benchmark (check-bench-page.sh) go on past a failure: on a page
# with a heading alone and no plot, the first check and the last both report their failure, and
# the whole ends with status 1.
# Usage: check-page-checks.sh OUT-DIR
set -euo pipefail

here=$(dirname "$0")
source "$here/../../tools/lib/report.sh"
out=$1
rm -rf "$out" && mkdir -p "$out"
printf '# Benchmarks\n' >"$out/benchmarks.md"
status=0
bash "$here/check-bench-page.sh" "$out/benchmarks.md" "$out/no-plot.png" no >"$out/checks.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the checks ended with status $status on a page without figures, wanted 1"
for first_and_last in "no row \"the window's own first frame" "the plot is \"\""; do
    grep -qF "FAIL  $first_and_last" "$out/checks.log" || fail "no failure reported for \"$first_and_last\"; $(cat "$out/checks.log")"
done
ok "the first check and the last each reported their failure ($(grep -c '^FAIL' "$out/checks.log") failures)"
