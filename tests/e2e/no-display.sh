#!/usr/bin/env bash
# Without a display the demo cannot open its window: it says so in one line on standard error
# and exits with status 1, while raylib's own log goes to standard output.
# Usage: no-display.sh <morvask> <work folder>
set -euo pipefail

program=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"

rm -rf "$work"
mkdir -p "$work"
# No X display and no Wayland socket in a runtime folder of its own, as on a desktop machine
# whose session has not started; without that folder libwayland would add its own line.
mkdir -m 700 "$work/runtime"
status=0
(cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" timeout 20 "$program") \
    >"$work/demo.log" 2>"$work/stderr" || status=$?
[ "$status" -eq 1 ] || fail "exit status $status, wanted 1 (log: $work/demo.log)"
lines=$(wc -l <"$work/stderr")
if [ "$lines" -ne 1 ] || ! grep -q '^morvask: cannot open' "$work/stderr"; then
    fail "standard error holds $lines lines, wanted one starting \"morvask: cannot open\": $(cat "$work/stderr")"
fi
ok "status 1 and one line on standard error: $(cat "$work/stderr")"
