#!/usr/bin/env bash
# The scene rules said alike by each of their users, on one small table of scenes (rules/): what
# the rules find in a scene's text (the scene_rules program) must be said, word for word, by the
# scene checker and by the preview, which shows the scene as the first scene of a folder.
# Usage: rules-users.sh CHECK-SCENE BUILD MORVASK-PREVIEW WORK
set -euo pipefail

checker=$1
build=$2
preview=$(realpath "$3")
work=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"

demo_session_begin "$work"
for scene in "$here"/rules/*.fs; do
    name=$(basename "$scene" .fs)
    # What the rules find beyond passed checks, one finding's words a line.
    findings=$("$build/scene_rules" "$scene" | awk -F'\t' '$1 != "ok" { print $2 }')
    [ -n "$findings" ] || fail "$name: the rules find nothing in it, so it shows nothing here"

    checked=$(bash "$checker" -b "$build" "$scene" 2>&1) || true
    folder=$work/$name
    mkdir -p "$folder"
    cp "$scene" "$folder/beam2.fs"
    cp "$here/../../assets/beam3.fs" "$folder/beam3.fs"
    demo_start "$preview" "$folder" "$folder/preview.log" "$folder"
    # The preview reports each scene it loads on standard error, the second one last.
    for _ in $(seq 600); do
        grep -q "beam3.fs compiled and linked" "$folder/preview.log.stderr" 2>/dev/null && break
        kill -0 "$demo_pid" 2>/dev/null || fail "$name: the preview ended: $(cat "$folder/preview.log.stderr")"
        sleep 0.1
    done
    demo_stop
    previewed=$(cat "$folder/preview.log.stderr")

    while IFS= read -r words; do
        grep -qF -- "$words" <<<"$checked" || fail_later "$name: the checker did not say \"$words\""
        grep -qF -- "$words" <<<"$previewed" || fail_later "$name: the preview did not say \"$words\""
    done <<<"$findings"
    ok "$name: $(wc -l <<<"$findings") finding(s) said by the checker and the preview alike"
done
finish
