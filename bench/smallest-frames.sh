#!/usr/bin/env bash
# What a replacement track of the smallest MP3 frames costs the demo, which decodes a track whole
# and converts it whole to the sound device's format (LoadSound), against the shipped track in
# the same run. Three tracks, each laid out as assets/, each loaded by bench's startup_steps (the
# demo's start-up, timed step by step, with its memory) on a virtual display and a 48 kHz sound
# device:
#   shipped      the demo's own track;
#   smallest     10 MiB of the smallest frames of any standard bitrate: MPEG 2.5 Layer III at
#                8 kbit/s, 12 kHz mono, 48 bytes for 48 ms (lame), 2.9 hours;
#   free-format  10 MiB of the smallest frames that decode at all: free-format, 8 kHz mono,
#                13 bytes for 72 ms, 16 hours; its 22 GB as float stereo cannot be had in the
#                8 GiB of address space it runs in here, so the demo must carry on silent.
# Prints "track figure value" lines: decode and conversion time (s), frames at the device's rate,
# the converted sound (MB) and the growth of resident and peak resident memory (MB).
# Needs a build with its benchmark (tools/setup.sh), sox, lame, and what tools/lib/session.sh
# needs.
# Usage: bench/smallest-frames.sh [-p PRESET]
#   -p  the build whose bench/startup_steps runs, by its preset in CMakePresets.json (default: default)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -eq 0 ] || bad_argument "unexpected argument \"$1\""
steps=$build/bench/startup_steps
[ -x "$steps" ] || { echo "smallest-frames: no $steps: build the demo first (tools/setup.sh)" >&2; exit 1; }
readonly track_bytes=$((10 * 1024 * 1024))
readonly free_format_address_space_kib=$((8 * 1024 * 1024))

work=$(mktemp -d)
source "$root/tools/lib/session.sh"
trap 'session_stop; rm -rf "$work"' EXIT

# folder <name>: a folder laid out as assets/, with the scenes and no track yet.
folder() {
    mkdir -p "$work/$1/sfx"
    ln -s "$root/assets/beam2.fs" "$root/assets/beam3.fs" "$work/$1/"
    echo "$work/$1"
}

# repeat_to <file> <bytes> <frame bytes>: the file over and over, cut after its last whole frame.
repeat_to() {
    local file=$1 bytes=$2 frame_bytes=$3
    cp "$file" "$work/repeated"
    while [ "$(stat -c %s "$work/repeated")" -lt "$bytes" ]; do
        cat "$work/repeated" "$work/repeated" >"$work/doubled"
        mv "$work/doubled" "$work/repeated"
    done
    head -c $((bytes / frame_bytes * frame_bytes)) "$work/repeated"
}

ln -s "$root/assets/sfx/ambient.mp3" "$(folder shipped)/sfx/ambient.mp3"

# A minute of sound as 48-byte frames (no padding at 12 kHz, no Xing tag: every frame the same
# size), repeated; the frames are whole, and so are the bit reservoir's references.
sox -R -n -r 48000 -c 1 "$work/minute.wav" synth 60 sine 220 synth 60 pinknoise mix vol 0.3
lame --quiet -m m -b 8 --resample 12 -t "$work/minute.wav" "$work/minute.mp3"
repeat_to "$work/minute.mp3" "$track_bytes" 48 >"$(folder smallest)/sfx/ambient.mp3"

printf '\xff\xe3\x08\xc0\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$work/frame.mp3"
repeat_to "$work/frame.mp3" "$track_bytes" 13 >"$(folder free-format)/sfx/ambient.mp3"

session_begin "$work/logs"
session_start_display 320x180
session_sample_rate=48000
session_start_sound

for track in shipped smallest free-format; do
    limit=unlimited
    [ "$track" != free-format ] || limit=$free_format_address_space_kib
    echo "$track track_file_mb $(awk -v b="$(stat -L -c %s "$work/$track/sfx/ambient.mp3")" 'BEGIN { printf "%.1f", b / 1e6 }')"
    (cd "$work/$track" && ulimit -v "$limit" && exec "$steps") >"$work/$track.txt" 2>"$work/$track.log" ||
        echo "$track status $?"
    grep -E '^track_' "$work/$track.txt" | sed "s/^/$track /" || true
    # raylib's log, on standard output: what it says when a sound cannot be had.
    grep -E 'WARNING: (WAVE|SOUND|AUDIO)' "$work/$track.txt" | sed "s/^/$track log /" || true
done
