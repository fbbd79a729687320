#!/usr/bin/env bash
# Makes docs/preview.png, the preview's picture in docs/authoring.md, from a real run on a virtual
# display: morvask-preview on a copy of assets/, paused twenty seconds into the first scene,
# after a save of beam2.fs with a misspelt function, so the picture shows the overlay and the
# compiler's error over the last good scene. Sets up what it needs first where it is missing
# (tools/lib/ready.sh): the tests and scenes groups of the package list (xdotool, ImageMagick) and
# the preset's build, with the preview.
# Usage: tools/make-preview-picture.sh [-p PRESET] [OUT.png]
#   -p  the build whose morvask-preview runs, by its preset in CMakePresets.json (default: default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -le 1 ] || bad_argument "one picture at most"
out=$(realpath -m "${1:-"$root/docs/preview.png"}")
preview=$build/morvask-preview
readonly most_bytes=900000
ready_packages tests scenes
ready_build "$preset" morvask-preview

source "$root/tools/lib/session.sh"
session_begin
preview_pid=""
trap '[ -z "$preview_pid" ] || { kill "$preview_pid" 2>/dev/null; wait "$preview_pid" 2>/dev/null || true; }; session_stop' EXIT
# A 1600x900 screen, where the preview opens its 1280x720 window; a sound device, so that the
# preview plays its track and has nothing to say about sound.
session_start_display 1600x900
session_start_sound
folder=$session_dir/scenes
cp -r "$root/assets" "$folder"
"$preview" "$folder" >"$session_log_dir/preview.log" 2>&1 &
preview_pid=$!
session_wait_for "the preview's window" 300 xdotool search --onlyvisible --name '^Morvask preview'
window=$(xdotool search --onlyvisible --name '^Morvask preview' | head -n1)

# Paused at frame 1200, twenty seconds of frames in; one key at a time, as a slow frame on the
# software renderer takes no more than a few.
xdotool key space
sleep 0.5
xdotool key Home
for _ in $(seq 20); do
    xdotool key Right
    sleep 0.1
done
sleep 1
sed -i '107s/smoothstep/smoothstp/' "$folder/beam2.fs"
session_wait_for "the compiler's error" 50 grep -q 'beam2.fs:107' "$session_log_dir/preview.log"
sleep 1
import -silent -window "$window" "$out"
echo "$out: $(identify -format '%wx%h' "$out"), $(stat -c %s "$out") bytes"
[ "$(stat -c %s "$out")" -le "$most_bytes" ] || { echo "make-preview-picture: $out is over $most_bytes bytes" >&2; exit 1; }
