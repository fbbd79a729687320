#!/usr/bin/env bash
# The sanitizer build loads every regression input (regressions/regressions.tsv) as the demo
# does, through the fuzz targets' replay programs (tools/fuzz/): an AddressSanitizer,
# UndefinedBehaviorSanitizer or LeakSanitizer report, or a failed check, fails it. Allocations
# over 1 GiB fail here, as on a machine short of memory, so the sounds that would need more
# take the path of a failed allocation, which must be as clean as any other.
# Usage: replay-regressions.sh <sanitizer build folder> <work folder>
set -euo pipefail

build=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
bash "$here/regressions/make-large.sh" "$work/made"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1:max_allocation_size_mb=1024
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

failures=0
while IFS=$'\t' read -r file asset from _; do
    [ -n "$file" ] && [ "${file:0:1}" != "#" ] || continue
    input=$here/regressions/$file
    [ "$from" = kept ] || input=$work/made/$file
    program=$build/tools/fuzz/${asset}_replay
    if [ ! -x "$program" ]; then
        echo "FAIL  no $program: make the sanitizer build with tools/setup.sh -p sanitize (tools/test.sh does)"
        exit 1
    fi
    if "$program" "$input" >"$work/$file.log" 2>&1; then
        echo "ok    $asset $file: loaded without a sanitizer report"
    else
        echo "FAIL  $asset $file: status $?; the end of its log ($work/$file.log):"
        grep -v '^INFO: ' "$work/$file.log" | tail -n 30
        failures=$((failures + 1))
    fi
done <"$here/regressions/regressions.tsv"
[ "$failures" -eq 0 ]
