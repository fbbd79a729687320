#!/usr/bin/env bash
# Bad input never takes the preview down. Started with the second scene a FIFO without a writer
# and the track a device, it shows the first scene, says what is wrong with each, and runs on;
# once both are put back it takes them, and the error panel goes. Then the first scene, while on
# screen, is replaced by each thing a careless save or a hostile user may leave at its path:
# nothing, an empty file, a FIFO, a folder, a device, a file too large, a file that is not text. Each time the preview says so on standard error and in its
# error panel, keeps the last good picture with its time running, and recovers when the scene
# comes back. Escape then ends it with status 0.
# Needs what tools/lib/demo.sh and preview-lib.sh need, and mkfifo.
# Usage: preview-assets.sh <morvask-preview> <assets folder> <work folder>
set -euo pipefail

source "$(dirname "$0")/preview-lib.sh" "$@"
# Generous, for a busy machine: here it matters that a file is taken and said, not how soon.
readonly taken_limit_seconds=20

preview_begin
scene=$scenes/beam2.fs
rm "$scenes/beam3.fs" "$scenes/sfx/ambient.mp3"
mkfifo "$scenes/beam3.fs"
ln -s /dev/zero "$scenes/sfx/ambient.mp3"
preview_start

# said <words> <seconds>: standard error has a line with these words, written since the last
# call of lines_so_far, within that time.
lines_seen=0
lines_so_far() {
    lines_seen=$(wc -l <"$log.stderr")
}
said() {
    local started
    started=$(now)
    while true; do
        tail -n +"$((lines_seen + 1))" "$log.stderr" | grep -qF -- "$1" && return 0
        at_most "$(seconds_since "$started")" "$2" || break
        sleep 0.1
    done
    fail "standard error never said \"$1\" (log: $log.stderr)"
}

# running: the last good scene is on screen and its time runs.
running() {
    local first
    first=$(blue_now)
    sleep 0.3
    wait_for_pixel "the last good scene with its time running ($1)" "r == 0 && g == 255 && b != $first" "$taken_limit_seconds"
}

said "beam3.fs is not a regular file" "$taken_limit_seconds"
said "sfx/ambient.mp3 is not a regular file" "$taken_limit_seconds"
wait_for_pixel "the error panel" "$error_panel" "$taken_limit_seconds" "$panel_x" "$panel_y"
running "spoilt at the start"
ok "started with the second scene a FIFO and the track a device: both named, the first scene runs"

lines_so_far
rm "$scenes/beam3.fs" "$scenes/sfx/ambient.mp3"
write_scene "$scenes/beam3.fs" 0.0 1.0
cp "$assets/sfx/ambient.mp3" "$scenes/sfx/ambient.mp3"
said "beam3.fs compiled and linked" "$taken_limit_seconds"
said "sfx/ambient.mp3 loaded" "$taken_limit_seconds"
wait_for_pixel "no error panel" "!($error_panel)" "$taken_limit_seconds" "$panel_x" "$panel_y"
ok "the second scene and the track put back: both taken, the error panel gone"

# spoil <what> <words the preview must say>: the first scene replaced, then put back.
spoil() {
    local what=$1 words=$2
    # Back to the start, so that a slow run never plays on into the second scene.
    xdotool key Home
    lines_so_far
    rm -rf "$scene"
    case $what in
    missing) ;;
    empty) : >"$scene" ;;
    fifo) mkfifo "$scene" ;;
    folder) mkdir "$scene" ;;
    device) ln -s /dev/urandom "$scene" ;;
    too-large) truncate -s 2147483648 "$scene" ;;  # a byte past the largest the demo reads; sparse
    not-text) { printf '#version 330\n'; head -c 64 /dev/urandom; printf '\0\n'; } >"$scene" ;;
    esac
    said "beam2.fs $words" "$taken_limit_seconds"
    wait_for_pixel "the error panel" "$error_panel" "$taken_limit_seconds" "$panel_x" "$panel_y"
    running "$what"
    rm -rf "$scene"
    write_scene "$scene" 1.0
    said "beam2.fs compiled and linked" "$taken_limit_seconds"
    wait_for_pixel "no error panel" "!($error_panel)" "$taken_limit_seconds" "$panel_x" "$panel_y"
    ok "beam2.fs $what: said it $words, kept the last good scene running, recovered"
}

spoil missing "is missing"
spoil empty "is empty"
spoil fifo "is not a regular file"
spoil folder "is not a regular file"
spoil device "is not a regular file"
spoil too-large "is too large for a scene"
spoil not-text "is not text"

demo_quit_with_escape preview
