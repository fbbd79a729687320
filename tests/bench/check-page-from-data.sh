#!/usr/bin/env bash
# The benchmark page as committed is the one bench/page.py writes from the committed data
# (docs/benchmarks/): a page edited by hand, or data or words changed without writing it anew,
# shows here as the lines that differ.
# Usage: check-page-from-data.sh SOURCE-DIR OUT-DIR
set -euo pipefail

source_dir=$1
out=$2
source "$source_dir/tools/lib/report.sh"
rm -rf "$out"
mkdir -p "$out"
cp -r "$source_dir/docs/benchmarks" "$out/"
/usr/bin/python3 "$source_dir/bench/page.py" "$out" >/dev/null
diff -u "$source_dir/docs/benchmarks.md" "$out/benchmarks.md" >"$out/page.diff" ||
    fail "docs/benchmarks.md is not what bench/page.py writes from docs/benchmarks/: $(head -20 "$out/page.diff")"
ok "docs/benchmarks.md is written from its data"
