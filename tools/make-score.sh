#!/usr/bin/env bash
# Regenerates assets/sfx/ambient.mp3: builds the score generator if needed, runs it and encodes
# its WAV output with lame (192 kbit/s). The same sources give the same bytes on every run.
# Usage: tools/make-score.sh [-b BUILD] [-o OUTPUT.mp3]
#   -b  the build folder to build the generator in (default: build/, set up first if need be)
#   -o  the file to write (default: assets/sfx/ambient.mp3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
build=$root/build
output=$root/assets/sfx/ambient.mp3
while getopts "b:o:" option; do
    case $option in
    b) build=$OPTARG ;;
    o) output=$OPTARG ;;
    *) usage >&2; exit 2 ;;
    esac
done
[ $OPTIND -gt $# ] || { usage >&2; exit 2; }

if [ ! -f "$build/CMakeCache.txt" ]; then
    [ "$build" = "$root/build" ] || { echo "make-score: $build is not a configured build" >&2; exit 1; }
    "$root/tools/setup.sh"
fi
cmake --build "$build" --target ambient_score

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/score/ambient_score" "$work/ambient.wav"
# No ReplayGain tag: the track is levelled already, and players must not change it.
lame --quiet --noreplaygain -q 2 -b 192 "$work/ambient.wav" "$work/ambient.mp3"
mv "$work/ambient.mp3" "$output"
