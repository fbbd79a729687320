#!/usr/bin/env bash
# Regenerates assets/sfx/ambient.mp3: builds the score generator if needed, runs it and encodes
# its WAV output with lame (192 kbit/s). The same sources give the same bytes on every run. Sets
# up what it needs first where it is missing (tools/lib/ready.sh): the scenes group of the package
# list (lame) and the preset's build.
# Usage: tools/make-score.sh [-p PRESET] [-o OUTPUT.mp3]
#   -p  the build to build the generator in, by its preset in CMakePresets.json (default:
#       default)
#   -o  the file to write (default: assets/sfx/ambient.mp3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
preset=default
output=$root/assets/sfx/ambient.mp3
while getopts "p:o:" option; do
    case $option in
    p) preset=$OPTARG ;;
    o) output=$OPTARG ;;
    *) usage >&2; exit 2 ;;
    esac
done
[ $OPTIND -gt $# ] || { usage >&2; exit 2; }
build=$(preset_folder "$preset")
ready_packages scenes
ready_build "$preset"
cmake --build "$build" --target ambient_score

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/score/ambient_score" "$work/ambient.wav"
# No ReplayGain tag: the track is levelled already, and players must not change it.
lame --quiet --noreplaygain -q 2 -b 192 "$work/ambient.wav" "$work/ambient.mp3"
mv "$work/ambient.mp3" "$output"
