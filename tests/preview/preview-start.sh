#!/usr/bin/env bash
# The preview refused a start: given a folder that does not exist, or with no display to open
# its window on, it says so in one line on standard error and exits with status 1 (raylib's own
# log goes to standard output).
# Usage: preview-start.sh <morvask-preview> <work folder>
set -euo pipefail

program=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"

rm -rf "$work"
mkdir -p "$work"
# No X display and no Wayland socket in a runtime folder of its own, as in ../e2e/no-display.sh.
mkdir -m 700 "$work/runtime"

# refused <case> <start of the line> <arguments...>
refused() {
    local case=$1 line=$2 status=0 lines
    shift 2
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" timeout 20 "$program" "$@") \
        >"$work/$case.log" 2>"$work/$case.stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$case: exit status $status, wanted 1 (log: $work/$case.log)"
    lines=$(wc -l <"$work/$case.stderr")
    if [ "$lines" -ne 1 ] || ! grep -q "^$line" "$work/$case.stderr"; then
        fail "$case: standard error holds $lines lines, wanted one starting \"$line\": $(cat "$work/$case.stderr")"
    fi
    ok "$case: status 1 and one line on standard error: $(cat "$work/$case.stderr")"
}

refused no-folder "morvask-preview: no folder" "$work/not-there"
refused no-display "morvask-preview: cannot open" "$(realpath "$here/../../assets")"
