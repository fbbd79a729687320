#!/usr/bin/env bash
# Makes the README's pictures from a 1920x1080 capture (tools/capture.sh): a still of each scene
# and a contact sheet of the whole run, each kept under 500 kB. Installs ffmpeg and ImageMagick
# first where they are missing (the record and scenes groups of tools/lib/packages.sh).
# Usage: tools/make-docs-pictures.sh [VIDEO]   (default out/morvask-1080p60.mp4)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
[ $# -le 1 ] || bad_argument "one video at most"
video=$(plain_path "${1:-"$root/out/morvask-1080p60.mp4"}")
[ -f "$video" ] || { echo "make-docs-pictures: no video at $video; make it with tools/capture.sh" >&2; exit 1; }
ready_packages record scenes
docs=$root/docs
readonly first_scene_seconds=20  # the window light, before the fade
readonly second_scene_seconds=48  # the searchlights' spectral fans crossing
readonly most_bytes=500000

still() {
    ffmpeg -nostdin -v error -ss "$1" -i "$video" -frames:v 1 -q:v 3 -y "$2"
}

still "$first_scene_seconds" "$docs/first-scene.jpg"
still "$second_scene_seconds" "$docs/second-scene.jpg"
"$root/tools/contact-sheet.sh" "$video" "$docs/contact-sheet.png"
for picture in "$docs/first-scene.jpg" "$docs/second-scene.jpg" "$docs/contact-sheet.png"; do
    bytes=$(stat -c %s "$picture")
    echo "$picture: $(identify -format '%wx%h' "$picture"), $bytes bytes"
    [ "$bytes" -le "$most_bytes" ] || { echo "make-docs-pictures: $picture is over $most_bytes bytes" >&2; exit 1; }
done
