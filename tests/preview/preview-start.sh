#!/usr/bin/env bash
# The preview's arguments and refused starts. Bad arguments are named in a line on standard
# error, before the usage, with status 2; --help and -h print the usage on standard output with
# status 0; -- ends the options, so a folder named with a dash is taken. Given a folder that does
# not exist, or with no display to open its window on, it says so in one line on standard error
# and exits with status 1 (raylib's own log goes to standard output).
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
mkdir -p "$work/-scenes"
refused dashed-folder "morvask-preview: cannot open" -- -scenes

# Each case: the arguments, the status, and the first line of standard error ("" for none, with
# the usage on standard output).
while IFS='|' read -r arguments want_status want_line; do
    read -ra words <<<"$arguments"
    status=0
    (cd "$work" && exec timeout 20 "$program" "${words[@]}") >"$work/arguments.out" 2>"$work/arguments.err" || status=$?
    [ "$status" -eq "$want_status" ] || fail "$arguments: status $status, wanted $want_status"
    if [ -z "$want_line" ]; then
        [ ! -s "$work/arguments.err" ] || fail "$arguments: standard error says $(cat "$work/arguments.err")"
        grep -q "^usage: morvask-preview" "$work/arguments.out" || fail "$arguments: no usage on standard output"
    else
        [ "$(head -n1 "$work/arguments.err")" = "$want_line" ] ||
            fail "$arguments: standard error begins \"$(head -n1 "$work/arguments.err")\", wanted \"$want_line\""
        grep -q "^usage: morvask-preview" "$work/arguments.err" || fail "$arguments: no usage on standard error"
    fi
    ok "$arguments: status $status${want_line:+, \"$want_line\"}"
done <<'CASES'
--help|0|
-h|0|
--rate abc|2|morvask-preview: --rate abc: not a number from 1 to 1000
--rate 0|2|morvask-preview: --rate 0: not a number from 1 to 1000
--rate 1001|2|morvask-preview: --rate 1001: not a number from 1 to 1000
--rate|2|morvask-preview: --rate needs a number from 1 to 1000
--loud|2|morvask-preview: --loud: no such option (put -- before a folder whose name starts with a dash)
-scenes|2|morvask-preview: -scenes: no such option (put -- before a folder whose name starts with a dash)
one two|2|morvask-preview: two: one folder only, and one was given
CASES
