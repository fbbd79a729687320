#!/usr/bin/env bash
# A scene that takes seconds a frame at the window's size never makes the preview deaf: it is
# drawn smaller, which the preview says on standard error (and on screen), and H, a save and
# Escape are answered within a few seconds. The times they took are printed, not judged: the
# bounds only catch a preview that waits for full-size frames.
# Needs what tools/lib/demo.sh and preview-lib.sh need.
# Usage: preview-slow.sh <morvask-preview> <assets folder> <work folder>
set -euo pipefail

source "$(dirname "$0")/preview-lib.sh" "$@"
readonly answer_limit_seconds=10

# slow_scene <file> <green>: a flat green whose every pixel runs a long loop; a few seconds a
# frame at 768x432 on the software renderer.
slow_scene() {
    cat >"$1" <<SCENE
#version 330
uniform float iTime;
out vec4 finalColor;
void main()
{
    float sum = 0.0;
    for (int i = 0; i < 3000; i++) sum += sin(sum * 0.001 + float(i) * 0.0001 + gl_FragCoord.x * 1e-6);
    finalColor = vec4(0.0, $2 + 1e-9 * sum, fract(iTime / 4.0), 1.0);
}
SCENE
}

preview_begin
slow_scene "$scenes/beam2.fs" 1.0
preview_start
# Said once the first small frame has been timed, which may come after it shows.
for _ in $(seq 300); do
    grep -q "beam2.fs is drawn at .*, 1/[0-9]* of the window's size" "$log.stderr" && break
    kill -0 "$demo_pid" 2>/dev/null || fail "the preview ended: $(cat "$log.stderr")"
    sleep 0.1
done
grep -q "beam2.fs is drawn at .*, 1/[0-9]* of the window's size" "$log.stderr" ||
    fail "standard error does not say the scene is drawn smaller: $(cat "$log.stderr")"
ok "$(grep -o "beam2.fs is drawn at .*" "$log.stderr" | head -n1)"

bottom_y=$((preview_height - 2))
wait_for_pixel "the bar along the bottom" 'g < 128' 5 $((preview_width / 2)) "$bottom_y"
pressed=$(now)
xdotool key h
wait_for_pixel "the scene where the bar was" 'g == 255' "$answer_limit_seconds" $((preview_width / 2)) "$bottom_y"
ok "H answered in $(seconds_since "$pressed") s"

saved=$(now)
slow_scene "$scenes/beam2.fs" 0.5
wait_for_pixel "the saved scene" 'r == 0 && g == 128' "$answer_limit_seconds"
ok "a save shown in $(seconds_since "$saved") s"

demo_quit_with_escape preview "$answer_limit_seconds"
