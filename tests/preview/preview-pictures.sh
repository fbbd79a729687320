#!/usr/bin/env bash
# F12 from two previews of one folder at the same moment, on the same frame: two pictures, each
# said by its own preview under a name of its own. Then F12 on a full disk (a small tmpfs at the
# pictures folder): no picture is said to be saved, and what was cut short is removed and named.
# Needs what tools/lib/demo.sh and preview-lib.sh need, and the right to mount a tmpfs for the
# second half (left out without it).
# Usage: preview-pictures.sh <morvask-preview> <assets folder> <work folder>
set -euo pipefail

source "$(dirname "$0")/preview-lib.sh" "$@"
readonly said_limit_seconds=30

preview_session_begin "$work"
folder=$scenes
mkdir -p "$folder/sfx"
cp "$assets/beam2.fs" "$assets/beam3.fs" "$folder/"
cp "$assets/sfx/ambient.mp3" "$folder/sfx/"
pids=()
mounted=""
trap '[ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null; [ -z "$mounted" ] || umount "$mounted"; session_stop' EXIT
for n in 1 2; do
    (cd "$folder" && exec "$program" "$folder") >"$work/preview-$n.log" 2>"$work/preview-$n.log.stderr" &
    pids+=($!)
done
windows=()
for _ in $(seq 300); do
    mapfile -t windows < <(xdotool search --onlyvisible --name '^Morvask preview' 2>/dev/null || true)
    [ ${#windows[@]} -lt 2 ] || break
    sleep 0.1
done
[ ${#windows[@]} -eq 2 ] || fail "two preview windows did not appear (${#windows[@]} did)"

# said_by_both <count> <words>: each preview's standard error has that many lines with the words.
said_by_both() {
    local count=$1 words=$2 n
    for _ in $(seq $((said_limit_seconds * 10))); do
        for n in 1 2; do
            [ "$(grep -c -- "$words" "$work/preview-$n.log.stderr" || true)" -ge "$count" ] || continue 2
        done
        return 0
    done
    return 1
}

# Both paused at frame 0, then F12 to both at once.
for key in space Home; do
    for window in "${windows[@]}"; do xdotool key --window "$window" "$key"; done
done
sleep 1
presses=()
for window in "${windows[@]}"; do
    xdotool key --window "$window" F12 &
    presses+=($!)
done
wait "${presses[@]}"
said_by_both 1 "F12: " || fail "the previews did not both answer F12: $(cat "$work"/preview-*.log.stderr | grep F12)"
saved=$(cat "$work"/preview-*.log.stderr | sed -n 's/^morvask-preview: F12: saved //p' | sort)
[ "$(wc -l <<<"$saved")" -eq 2 ] && [ "$(uniq <<<"$saved" | wc -l)" -eq 2 ] ||
    fail "the two previews did not say two pictures: $(cat "$work"/preview-*.log.stderr | grep F12)"
while IFS= read -r picture; do
    [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$picture is not a PNG"
done <<<"$saved"
[ "$(find "$folder/pictures" -type f | wc -l)" -eq 2 ] || fail "the pictures folder holds $(ls -A "$folder/pictures")"
ok "two previews pressed F12 at once: $(echo $saved)"

mkdir -p "$work/full"
mount -t tmpfs -o size=16k morvask-full-pictures "$work/full" 2>/dev/null || {
    ok "no right to mount a small tmpfs here: the full disk is left out"
    exit 0
}
mounted=$work/full
rm -rf "$folder/pictures"
ln -s "$work/full" "$folder/pictures"
xdotool key --window "${windows[0]}" F12
for _ in $(seq $((said_limit_seconds * 10))); do
    [ "$(cat "$work"/preview-*.log.stderr | grep -c "F12: ")" -lt 3 ] || break
    sleep 0.1
done
said=$(cat "$work"/preview-*.log.stderr | grep "F12: cannot save") ||
    fail "F12 on a full disk did not say it could not save: $(cat "$work"/preview-*.log.stderr | grep F12)"
grep -q "removed the half-written $folder/pictures/.partial-" <<<"$said" || fail "it did not name what it removed: $said"
[ -z "$(ls -A "$work/full")" ] || fail "the full disk still holds $(ls -A "$work/full")"
ok "F12 on a full disk: ${said#morvask-preview: }"
