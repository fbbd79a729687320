#!/usr/bin/env bash
# The preview shows what the demo shows where the preview could make up its own values: on the
# cut frame, whose second scene gives iTime and iResolution initialisers (the demo draws it with
# the values it was linked with), and for a first scene that never compiled (the demo draws what
# raylib returned for it: black). The folder is rendered by tools/capture.sh -a -f, which shows it,
# not assets/, and its first picture and cut frame are set against the preview's, paused there,
# at the same rate; the warnings on standard error name the linked values.
# Needs what tools/capture.sh, tools/lib/demo.sh and preview-lib.sh need, and python3.
# Usage: preview-cut.sh <morvask-preview> <assets folder> <work folder> <preset>
set -euo pipefail

source "$(dirname "$0")/preview-lib.sh" "$@"
preset=$4
readonly rate=10
# H.264's 4:2:0 and its rounding move a flat colour by a few steps.
readonly close=8

rm -rf "$work"
mkdir -p "$work"
mkdir -p "$scenes/sfx"
cp "$assets/sfx/ambient.mp3" "$scenes/sfx/"
printf '#version 330\nout vec4 finalColor;\nvoid main() { finalColor = vec4(0.0, 1.0, 0.0, 1.0) }\n' >"$scenes/beam2.fs"
cat >"$scenes/beam3.fs" <<'SCENE'
#version 330
uniform float iTime = 0.5;
uniform vec2 iResolution = vec2(160.0, 90.0);
out vec4 finalColor;
void main() { finalColor = vec4(iResolution.x / 255.0, iResolution.y / 255.0, fract(iTime), 1.0); }
SCENE

# The capture: the middle pixel of its first frame and of the first frame that is not black, the
# cut frame, with the index of that one.
bash "$here/../../tools/capture.sh" -p "$preset" -a "$scenes" -f -s 32x18 -r "$rate" -o "$work/cut.mp4" 2>"$work/capture.stderr" ||
    fail "capture.sh -a failed: $(tail -n 3 "$work/capture.stderr")"
read -r first_frame cut_index cut_frame < <(ffmpeg -nostdin -loglevel error -i "$work/cut.mp4" -vf crop=2:2:15:8 \
    -f rawvideo -pix_fmt rgb24 - | python3 -c '
import sys
data = sys.stdin.buffer.read()
pixels = [tuple(data[i:i + 3]) for i in range(0, len(data), 12)]
lit = next(i for i, p in enumerate(pixels) if max(p) > 8)
print(",".join(map(str, pixels[0])), lit, ",".join(map(str, pixels[lit])))')
# The initialisers (160, 90) and iTime 0.5, never the video's 32x18: the folder's own scene, as linked.
awk -v p="$cut_frame" -v c="$close" 'BEGIN { split(p, v, ","); exit !(v[1] >= 160 - c && v[1] <= 160 + c && v[2] >= 90 - c && v[2] <= 90 + c) }' ||
    fail "the capture's cut frame (video frame $cut_index) is $cut_frame, not the scene's initialisers"
ok "capture.sh -a rendered the folder: first frame $first_frame, cut frame $cut_frame (video frame $cut_index, the demo's frame $((cut_index + 1)))"

# same_as <what> <r,g,b>: the preview's middle pixel is that colour, give or take the encoding.
same_as() {
    local what=$1
    IFS=, read -r wr wg wb <<<"$2"
    wait_for_pixel "$what as the capture shows it ($2)" \
        "r >= $wr - $close && r <= $wr + $close && g >= $wg - $close && g <= $wg + $close && b >= $wb - $close && b <= $wb + $close" 10
    ok "$what: the preview shows $pixel_seen, the capture $2"
}

preview_session_begin "$work/session"
session_start_sound
demo_start "$program" "$scenes" "$log" --rate "$rate"
find_preview_window
xdotool key space
xdotool key Home
same_as "frame 0 with a first scene that never compiled" "$first_frame"
xdotool key 2
same_as "the cut frame with initialisers" "$cut_frame"
grep -q "beam2.fs does not compile (the demo shows black); the preview shows it black" "$log.stderr" ||
    fail "standard error does not say the first scene shows black: $(cat "$log.stderr")"
demo_quit_with_escape preview
