#!/usr/bin/env bash
# tools/record.sh on odd but plausible input, a row each: still times and display sizes it cannot
# honour are refused before the run; an interrupted recording leaves no video or partial file.
# Usage: record-odd-inputs.sh CHECKOUT BUILD WORK
set -euo pipefail

source "$(dirname "$0")/rows.sh"
rows_begin "$@"
record=("$checkout/tools/record.sh" -p "$preset")

row "a still after the run's end" 2 "the still time \"999\" is not a number of seconds from 0 to 59" "$out" \
    "${record[@]}" -o "$out" -t 999
row "a still time that is no number" 2 "the still time \"abc\"" "$out" "${record[@]}" -o "$out" -t abc
row "a display of no width" 2 "the display size \"0x5\"" "$out" "${record[@]}" -o "$out" -s 0x5
row "an argument too many" 2 "unexpected argument" "$out" "${record[@]}" -o "$out" extra
row "an interrupted recording" 143 "stopped; nothing more written" "$out" \
    interrupted "record: running the demo" "${record[@]}" -o "$out"
written=$(find "$out" -maxdepth 1 -type f)
[ -z "$written" ] || fail_later "files were left behind: $(echo $written)"
finish
