#!/usr/bin/env bash
# Makes the regression inputs too large to keep in the repository (regressions.tsv names them),
# into a folder: they are made the same way each time, in a moment, and the scene's takes no disk.
# Usage: make-large.sh <folder>
set -euo pipefail

folder=$1
mkdir -p "$folder"

# 170000 free-format MPEG 2.5 Layer III frames of 13 bytes, the smallest that decode: 8 kHz
# mono (header ff e3 08 c0), side information all zero, so each is 576 samples of silence.
# 2.2 MB that decode to 3.4 hours: 588 million frames at 48 kHz, 4.7 GB as 32-bit float stereo.
frames=170000
printf '\xff\xe3\x08\xc0\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$folder/frame"
while [ "$(stat -c %s "$folder/frame")" -lt $((13 * frames)) ]; do
    cat "$folder/frame" "$folder/frame" >"$folder/frames"
    mv "$folder/frames" "$folder/frame"
done
head -c $((13 * frames)) "$folder/frame" >"$folder/free-format-3-hours.mp3"
rm "$folder/frame"

# A scene of 4 GiB - 1 bytes, all zero: a sparse file.
rm -f "$folder/scene-4-gib-minus-1.fs"
truncate -s 4294967295 "$folder/scene-4-gib-minus-1.fs"
