#!/usr/bin/env bash
# The Windows build of the preview, morvask-preview.exe, under wine on a virtual display: started
# in a folder of test scenes (its default folder is the one it starts in), it opens its window
# and shows the first scene with its time running; a save of the first scene shows; Escape ends
# it with status 0. Through the Windows tests' wine launcher, in their prefix.
# Needs what tools/lib/demo.sh and preview-lib.sh need, and wine.
# Usage: preview-wine.sh <morvask-preview.exe> <assets folder> <work folder>
# Environment: WINEPREFIX, made by tools/lib/wine-prefix.sh.
set -euo pipefail

exe=$(realpath "$1")
assets=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
source "$here/preview-lib.sh"
readonly shown_limit_seconds=20  # a save that never shows fails; how soon it shows is printed

[ -f "$exe" ] || fail "no Windows preview at $exe: build it with tools/build-windows.sh"
preview_session_begin "$work"
session_start_sound
scenes=$work/scenes
preview_folder "$scenes" "$assets"
export MORVASK_EXE=$exe
demo_start "$here/../../tools/lib/wine-morvask.sh" "$scenes" "$work/preview.log"
find_preview_window
wait_for_pixel "first scene" 'r == 0 && g == 255' 40
first=$(blue_now)
sleep 0.5
wait_for_pixel "running time" "b != $first" 5
ok "the first scene shows and its time runs (blue $first, then ${pixel_seen##* })"

saved=$(now)
write_scene "$scenes/beam2.fs" 0.5
wait_for_pixel "the saved scene" 'r == 0 && g == 128' "$shown_limit_seconds"
ok "a save of the first scene shows after $(seconds_since "$saved") s"

pressed=$(now)
xdotool key Escape
demo_wait_exit "$demo_quit_limit_seconds"
took=$(awk -v a="$pressed" -v b="$demo_exited" 'BEGIN { printf "%.2f", b - a }')
[ "$demo_status" -eq 0 ] || fail "exit status $demo_status after Escape, wanted 0 (log: $work/preview.log)"
ok "Escape ended the preview in $took s with status 0"
