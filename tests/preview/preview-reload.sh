#!/usr/bin/env bash
# Live reload on a virtual display, read off the preview's picture: the first scene saved in
# place, renamed over and deleted and recreated, each shown; a broken save
# keeps the last good picture with the compiler's error over it, its line that of the file; a
# touch without a change compiles nothing; the fix recovers; a save written in two goes ends on
# the whole; the folder moved away is said and the last picture stays, and a copy put back at
# its path is followed; Escape ends the preview with status 0. Each version of the scene has a green of
# its own (write_scene).
# Needs what tools/lib/demo.sh and preview-lib.sh need.
# Usage: preview-reload.sh <morvask-preview> <assets folder> <work folder>
set -euo pipefail

source "$(dirname "$0")/preview-lib.sh" "$@"
# A save must show: the files are polled four times a second and a save is taken once it holds
# still for a poll, so it shows in half a second or less, which each ok line prints. The bound
# only tells a save that never shows from one that does, on however busy a machine.
readonly shown_limit_seconds=20

preview_begin
scene=$scenes/beam2.fs
preview_start

# shown <how> <green> <green 0 to 255> [seconds]: the save is on screen, and the error panel is not.
shown() {
    local how=$1 saved
    saved=$(now)
    wait_for_pixel "the scene $how (green $3)" "r == 0 && g == $3" "${4:-$shown_limit_seconds}"
    local took
    took=$(seconds_since "$saved")
    wait_for_pixel "no error panel" "!($error_panel)" 1 "$panel_x" "$panel_y"
    ok "saved $how: on screen after $took s"
}

write_scene "$scene" 0.75
shown "in place" 0.75 191

write_scene "$scenes/beam2.fs.new" 0.5
mv "$scenes/beam2.fs.new" "$scene"
shown "by renaming over it" 0.5 128

rm "$scene"
sleep 0.05
write_scene "$scene" 0.25
shown "by deleting and recreating it" 0.25 64

# A broken save: the statement in line 7 loses its semicolon, which the compiler misses at the
# brace in line 8.
sed -i '7s/;$//' "$scene"
wait_for_pixel "the error panel" "$error_panel" "$shown_limit_seconds" "$panel_x" "$panel_y"
wait_for_pixel "the last good scene under the error" 'r == 0 && g == 64' 0.5
error=$(grep -m1 'beam2.fs:[0-9]' "$log.stderr") || fail "no compiler message on standard error (log: $log.stderr)"
# With the full path, which terminals and editors open.
[[ $error == "morvask-preview: $(realpath "$scene"):8:"* ]] || fail "the compiler's message is not placed on line 8 of $scene: $error"
ok "a broken save keeps the last good picture under the error panel; standard error says: $error"

compiled=$(grep -c 'compiled and linked\|does not compile' "$log.stderr")
touch "$scene"
sleep 1.5
[ "$(grep -c 'compiled and linked\|does not compile' "$log.stderr")" -eq "$compiled" ] ||
    fail "a touch without a change was compiled again"
ok "a touch without a change compiled nothing"

write_scene "$scene" 1.0
shown "fixed" 1.0 255

# Half a save, then, after more than a poll, the rest: the half may show as an error, the whole
# must end on screen.
write_scene "$work/whole.fs" 0.5
head -c 60 "$work/whole.fs" >"$scene"
sleep 0.8
cat "$work/whole.fs" >"$scene"
shown "in two goes" 0.5 128

# The folder moved away: said, and the last picture stays; a copy put back at its path is
# followed, so a save there shows.
mv "$scenes" "$work/moved"
wait_for_pixel "the error panel" "$error_panel" "$shown_limit_seconds" "$panel_x" "$panel_y"
grep -q "the folder $scenes is gone" "$log.stderr" || fail "standard error does not say the folder is gone"
wait_for_pixel "the last picture" 'r == 0 && g == 128' 0.5
cp -r "$work/moved" "$scenes"
wait_for_pixel "no error panel" "!($error_panel)" "$shown_limit_seconds" "$panel_x" "$panel_y"
ok "the folder moved away: said on screen and on standard error, the last picture stays"
write_scene "$scene" 0.25
# Generous: here it matters that the save is taken at all.
shown "in a copy of the folder put back at its path" 0.25 64 10

demo_quit_with_escape preview
