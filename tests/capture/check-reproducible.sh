#!/usr/bin/env bash
# A second capture at the same size and rate is the same video as the first, frame for frame and
# in its sound: an MD5 of every decoded frame and sound packet, compared line by line.
# Needs what tools/capture.sh needs.
# Usage: check-reproducible.sh CAPTURE-SCRIPT PRESET FIRST-CAPTURE WORK   (size and rate: 160x90, 64)
set -euo pipefail

capture_script=$1
preset=$2
first=$3
work=$4
source "$(dirname "$0")/../../tools/lib/report.sh"
mkdir -p "$work"
second=$work/again.mp4

bash "$capture_script" -p "$preset" -s 160x90 -r 64 -o "$second" >/dev/null 2>"$work/capture.stderr" ||
    fail "the second capture failed: $(tail -n 3 "$work/capture.stderr")"
# Stream 0 is the video, 1 the sound: one line per frame or packet.
ffmpeg -nostdin -v error -i "$first" -map 0 -f framemd5 - | grep -v '^#' >"$work/first.framemd5"
ffmpeg -nostdin -v error -i "$second" -map 0 -f framemd5 - | grep -v '^#' >"$work/second.framemd5"
frames=$(grep -c '^0,' "$work/second.framemd5" || true)
packets=$(grep -c '^1,' "$work/second.framemd5" || true)
[ "$frames" -gt 0 ] || fail "no frames in the second capture"
difference=$(diff "$work/first.framemd5" "$work/second.framemd5") ||
    fail "the captures differ, first in: $(head -n 4 <<<"$difference")"
ok "two captures agree in all $frames frames and $packets sound packets"
