#!/usr/bin/env bash
# The scene rules said alike by each of their users, on one small table of scenes (rules/): what
# the rules find in a scene's text (the scene_rules program) must be said, word for word, by the
# scene checker and by the preview, which shows the scene as the first scene of a folder. Then
# scenes the rules find nothing in, made here, each with what both must say: a compiler's
# message about bytes that are not UTF-8, and a scene larger than a page, which both take.
# Usage: rules-users.sh CHECK-SCENE PRESET SCENE-RULES MORVASK-PREVIEW WORK
set -euo pipefail

checker=$1
preset=$2
scene_rules=$3
preview=$(realpath "$4")
work=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"

demo_session_begin "$work"

# check_and_preview <scene>: sets checked and previewed to what the checker and the preview said
# of it, the preview showing it as the first scene of a folder.
check_and_preview() {
    local scene=$1 name folder
    name=$(basename "$scene" .fs)
    checked=$(bash "$checker" -p "$preset" "$scene" 2>&1) || true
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
}

for scene in "$here"/rules/*.fs; do
    name=$(basename "$scene" .fs)
    # What the rules find beyond passed checks, one finding's words a line.
    findings=$("$scene_rules" "$scene" | awk -F'\t' '$1 != "ok" { print $2 }') || true
    [ -n "$findings" ] || fail "$name: the rules find nothing in it, so it shows nothing here"
    check_and_preview "$scene"
    while IFS= read -r words; do
        grep -qF -- "$words" <<<"$checked" || fail_later "$name: the checker did not say \"$words\""
        grep -qF -- "$words" <<<"$previewed" || fail_later "$name: the preview did not say \"$words\""
    done <<<"$findings"
    ok "$name: $(wc -l <<<"$findings") finding(s) said by the checker and the preview alike"
done

# A Latin-1 letter in a name: each compiler's message, with its line, never grep's "binary file".
made=$work/made
mkdir -p "$made"
sed 's/uniform float iTime;/uniform float iT\xe9me;/' "$here/../../assets/beam2.fs" >"$made/latin-1.fs"
line=$(grep -an $'iT\xe9me;' "$made/latin-1.fs" | cut -d: -f1)
# Larger than a page of text, mostly comment, as a generated scene may be: the demo draws it.
{
    head -n 1 "$here/../../assets/beam2.fs"
    echo "/*"
    head -c 17000000 /dev/zero | tr '\0' 'x' | fold -w 99
    echo "*/"
    tail -n +2 "$here/../../assets/beam2.fs"
} >"$made/seventeen-mb.fs"
# scene | what the checker must say | what the preview must say
cases=(
    "latin-1 | ERROR: $made/latin-1.fs:$line: | beam2.fs:$line:"
    "seventeen-mb | seventeen-mb.fs: fit to be a scene | beam2.fs compiled and linked; on screen"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name check_words preview_words <<<"$case"
    read -r name <<<"$name"
    check_words=$(sed 's/^ *//; s/ *$//' <<<"$check_words")
    preview_words=$(sed 's/^ *//; s/ *$//' <<<"$preview_words")
    check_and_preview "$made/$name.fs"
    if ! grep -qF -- "$check_words" <<<"$checked" || grep -q "binary file matches" <<<"$checked"; then
        fail_later "$name: the checker did not say \"$check_words\": $(tail -n 4 <<<"$checked")"
    elif ! grep -aqF -- "$preview_words" <<<"$previewed"; then
        fail_later "$name: the preview did not say \"$preview_words\": $(grep -a beam2 <<<"$previewed" | tail -n 3)"
    else
        ok "$name: the checker said \"$check_words\" and the preview \"$preview_words\""
    fi
done
finish
