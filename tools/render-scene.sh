#!/usr/bin/env bash
# Renders stills of a scene shader at the given scene times and at four screen shapes
# (16:9, 21:9, 4:3, portrait), plus one contact sheet, on a virtual display of its own.
# Needs a build (for the still renderer, scene_still), Xvfb and ImageMagick.
# Usage: tools/render-scene.sh [-b BUILD] SCENE.fs OUT-DIR TIME...
#   -b  the build folder whose scene_still renders (default: build/)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
build=$root/build
while getopts "b:" option; do
    case $option in
    b) build=$OPTARG ;;
    *) usage >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 3 ] || { usage >&2; exit 2; }
scene_still=$build/scene_still
scene=$1
out=$2
shift 2
mkdir -p "$out"
name=$(basename "$scene" .fs)
shapes=("16x9 1280 720" "21x9 1680 720" "4x3 960 720" "portrait 720 1280")

# A virtual display of its own, stopped on exit.
source "$root/tools/lib/session.sh"
session_begin
trap session_stop EXIT
session_start_display 640x480

stills=()
for time in "$@"; do
    for shape in "${shapes[@]}"; do
        read -r label width height <<<"$shape"
        png="$out/$name-t$time-$label.png"
        echo "$png: $("$scene_still" "$scene" "$width" "$height" "$time" "$png")"
        stills+=("$png")
    done
done
montage "${stills[@]}" -geometry 480x480+4+4 -tile 4x -background '#202020' "$out/$name-sheet.png"
echo "$out/$name-sheet.png"
