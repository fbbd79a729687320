#!/usr/bin/env bash
# tools/check-scene.sh on odd but plausible input, a row each: what it must end with and say.
# Run in a work folder that holds a good scene whose name begins with a dash and a FIFO.
# Usage: odd-inputs.sh CHECK-SCENE PRESET WORK
set -euo pipefail

checker=$1
preset=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"
rm -rf "$work"
mkdir -p "$work"
cp "$here/../../assets/beam2.fs" "$work/-lead.fs"
mkfifo "$work/fifo.fs"

# what it shows | status | words it must say | the checker's arguments after -p
cases=(
    "a scene named with a leading dash, after -- | 0 | ./-lead.fs: fit to be a scene | -- -lead.fs"
    "a version line naming the core profile, with a comment | 0 | declares #version 330 core | $here/odd/version-core-comment.fs"
    "a loop with no fixed bound | 0 | has no fixed bound | $here/odd/unbounded-loop.fs"
    "a cost far above the shipped scenes' | 0 | more than 4 times the shipped beam3.fs | $here/odd/costly.fs"
    "a FIFO, which no one writes | 1 | is not a regular file (a folder, a FIFO, a pipe or a device) | fifo.fs"
    "a pipe | 1 | is not a regular file (a folder, a FIFO, a pipe or a device) | /dev/stdin"
    "a missing scene | 1 | does not exist or cannot be reached | missing.fs"
    "no scene at all | 2 | no scene to check | "
)
for case in "${cases[@]}"; do
    IFS='|' read -r name want_status words arguments <<<"$case"
    name=$(sed 's/^ *//; s/ *$//' <<<"$name")
    words=$(sed 's/^ *//; s/ *$//' <<<"$words")
    status=0
    # Standard input is a pipe, which /dev/stdin names. shellcheck disable=SC2086: words.
    # shellcheck disable=SC2086
    output=$(cd "$work" && echo | timeout 300 bash "$checker" -p "$preset" $arguments 2>&1) || status=$?
    echo "$output" >>"$work/output"
    if [ "$status" -ne "$want_status" ]; then
        fail_later "$name: status $status, wanted $want_status: $(tail -n 3 <<<"$output")"
    elif ! grep -qF -- "$words" <<<"$output"; then
        fail_later "$name: status $status, but it did not say \"$words\": $(tail -n 3 <<<"$output")"
    else
        ok "$name: status $status, saying \"$words\""
    fi
done
finish
