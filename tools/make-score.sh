#!/usr/bin/env bash
# Regenerates assets/sfx/ambient.mp3: builds the score generator if needed, runs it and encodes
# its WAV output with lame (192 kbit/s). The same sources give the same bytes on every run.
# Usage: tools/make-score.sh [build-dir [output.mp3]]   (defaults: build, assets/sfx/ambient.mp3)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
output=${2:-"$root/assets/sfx/ambient.mp3"}

if [ ! -f "$build/CMakeCache.txt" ]; then
    "$root/tools/setup.sh" "$build"
fi
cmake --build "$build" --target ambient_score

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/score/ambient_score" "$work/ambient.wav"
# No ReplayGain tag: the track is levelled already, and players must not change it.
lame --quiet --noreplaygain -q 2 -b 192 "$work/ambient.wav" "$work/ambient.mp3"
mv "$work/ambient.mp3" "$output"
