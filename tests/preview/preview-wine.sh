#!/usr/bin/env bash
# The Windows build of the preview, morvask-preview.exe, under wine on a virtual display: started
# in a folder of test scenes (its default folder is the one it starts in), it opens its window
# and shows the first scene with its time running; a save of the first scene shows; Escape ends
# it with status 0. Through the Windows tests' wine launcher, in their prefix.
# Needs what tools/lib/demo.sh and preview-lib.sh need, and wine.
# Usage: preview-wine.sh <morvask-preview.exe> <assets folder> <work folder>
# Environment: WINEPREFIX, made by tools/lib/wine-prefix.sh.
set -euo pipefail

source "$(dirname "$0")/preview-lib.sh" "$@"
readonly shown_limit_seconds=20  # a save that never shows fails; how soon it shows is printed

[ -f "$program" ] || fail "no Windows preview at $program: build it with tools/build-windows.sh"
preview_begin
# Started through the wine launcher, which runs the program named in MORVASK_EXE.
export MORVASK_EXE=$program
program=$here/../../tools/lib/wine-morvask.sh
preview_start 40
first=$(blue_now)
sleep 0.5
wait_for_pixel "running time" "b != $first" 5
ok "the first scene shows and its time runs (blue $first, then ${pixel_seen##* })"

saved=$(now)
write_scene "$scenes/beam2.fs" 0.5
wait_for_pixel "the saved scene" 'r == 0 && g == 128' "$shown_limit_seconds"
ok "a save of the first scene shows after $(seconds_since "$saved") s"

demo_quit_with_escape preview
