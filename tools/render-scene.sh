#!/usr/bin/env bash
# Renders stills of a scene shader at the given scene times and at four screen shapes
# (16:9, 21:9, 4:3, portrait), plus one contact sheet, on a virtual display of its own. Every
# argument is checked before anything is rendered, and every picture's path: it may hold only an
# earlier PNG, never the scene nor anything else. Each picture is written beside its name, checked
# whole and renamed over it, and the first failure ends the run (one cut short on a full disk is
# removed, and said), so what it lists as written is there.
# Sets up what it needs first where it is missing (tools/lib/ready.sh): the scenes group of the
# package list (ImageMagick) and the preset's build, with the still renderer.
# Usage: tools/render-scene.sh [-p PRESET] [--] SCENE.fs OUT-DIR TIME...
#   -p    the build whose scene_still renders, by its preset in CMakePresets.json (default: default)
#   TIME  seconds into the scene, a number from 0 up (0, 12 or 12.5)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/files.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -ge 3 ] || bad_argument "a scene, a folder and at least one time are needed"
scene=$(plain_path "$1")
out=$(plain_path "$2")
shift 2
for time in "$@"; do
    is_number "$time" || bad_argument "the time \"$time\" is not a number of seconds from 0 up"
done
source "$root/tools/lib/ready.sh"
ready_packages scenes
ready_build "$preset" scene_still
scene_still=$build/scene_still
# The demo's own check of an asset path: a pipe, FIFO, device or folder is refused here.
refused=$("$scene_still" --check "$scene") || { echo "render-scene: $refused" >&2; exit 1; }
refused=$(files_writable "$out") || { echo "render-scene: $refused" >&2; exit 1; }
name=$(basename "$scene" .fs)
shapes=("16x9 1280 720" "21x9 1680 720" "4x3 960 720" "portrait 720 1280")
# Every picture's path, checked before anything is rendered.
pictures=("$out/$name-sheet.png")
for time in "$@"; do
    for shape in "${shapes[@]}"; do
        read -r label _ <<<"$shape"
        pictures+=("$out/$name-t$time-$label.png")
    done
done
for png in "${pictures[@]}"; do
    refused=$(files_refusal "$png" png "$scene") || { echo "render-scene: $refused" >&2; exit 2; }
done

# A virtual display of its own, stopped on exit; an interruption ends the run there too.
source "$root/tools/lib/session.sh"
session_begin
trap 'files_discard; session_stop' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
session_start_display 640x480

stills=()
for time in "$@"; do
    for shape in "${shapes[@]}"; do
        read -r label width height <<<"$shape"
        png=$out/$name-t$time-$label.png
        files_begin "$png"
        if ! report=$("$scene_still" "$scene" "$width" "$height" "$time" "$partial" 2>&1); then
            echo "render-scene: $scene did not render at $time s, ${width}x$height:" >&2
            grep -v '^non_finite=' <<<"$report" | sed 's/^/  /' >&2
            exit 1
        fi
        files_commit "$png" png
        echo "$png: $(grep '^non_finite=' <<<"$report")"
        stills+=("$png")
    done
done
sheet=$out/$name-sheet.png
files_begin "$sheet"
montage "${stills[@]}" -geometry 480x480+4+4 -tile 4x -background '#202020' "$partial"
files_commit "$sheet" png
echo "$sheet"
