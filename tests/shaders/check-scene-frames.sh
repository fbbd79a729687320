#!/usr/bin/env bash
# Renders the scenes with the real OpenGL driver (Mesa, on a virtual display of its own) and
# checks what a viewer would see: no flash on the frame a scene is cut in, before any uniform
# has arrived (iTime 0, iResolution (0, 0)); at ordinary sizes and moments a finite, opaque
# picture that is neither black nor blown out.
# Usage: check-scene-frames.sh SCENE_STILL ASSETS-DIR   (SCENE_STILL: this folder's renderer)
set -euo pipefail

scene_still=$1
assets=$2

# A virtual display of its own, stopped on exit.
source "$(dirname "$0")/../../tools/lib/session.sh"
session_begin
trap session_stop EXIT
session_start_display 640x480

# scene, width, height, scene time (or --first-frame), lowest and highest mean brightness (0-1).
cases=(
    # The frame of the cut: at most a dim frame, whatever the window size.
    "beam2 640 360 --first-frame 0.00 0.05"
    "beam3 640 360 --first-frame 0.00 0.05"
    "beam3 360 640 --first-frame 0.00 0.05"
    # The first scene opens dark and then shows its light.
    "beam2 640 360 0 0.00 0.15"
    "beam2 640 360 15 0.05 0.60"
    "beam2 360 640 15 0.05 0.60"
    "beam2 840 360 30.5 0.05 0.60"
    # The second scene is bright from its first moment to the last it is drawn under the cover.
    "beam3 640 360 0.02 0.08 0.60"
    "beam3 480 360 10 0.05 0.60"
    "beam3 360 640 29 0.05 0.60"
    # Tiny and odd windows still give finite, opaque colour.
    "beam2 1 1 10 0.00 1.00"
    "beam3 7 3 10 0.00 1.00"
)

failures=0
for case in "${cases[@]}"; do
    read -r scene width height time lowest highest <<<"$case"
    if ! output=$("$scene_still" "$assets/$scene.fs" "$width" "$height" "$time" 2>&1); then
        echo "FAIL $scene ${width}x$height at $time: the renderer failed: $output"
        failures=$((failures + 1))
        continue
    fi
    # raylib may log lines of its own before the report.
    report=$(grep '^non_finite=' <<<"$output")
    echo "$scene ${width}x$height at $time: $report"
    read -r non_finite not_opaque mean _ <<<"$(sed 's/[a-z_]*=//g' <<<"$report")"
    if [ "$non_finite" != 0 ] || [ "$not_opaque" != 0 ]; then
        echo "FAIL $scene ${width}x$height at $time: pixels not finite or not opaque"
        failures=$((failures + 1))
    elif ! awk -v mean="$mean" -v lo="$lowest" -v hi="$highest" 'BEGIN { exit !(mean >= lo && mean <= hi) }'; then
        echo "FAIL $scene ${width}x$height at $time: mean brightness $mean outside $lowest to $highest"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
