#!/usr/bin/env bash
# Makes the fuzz targets' seed corpus, tools/fuzz/corpus/: short MP3 files of every kind the
# track target should start from, encoded by lame from sounds made by sox (MPEG 1, 2 and 2.5;
# mono, stereo, joint stereo; CBR, VBR, ABR and free format; with CRC; with and without the
# Xing/Info and LAME tag; ID3v2 with and without a footer, ID3v1, APE; truncated and
# concatenated, with other rates, tags or channels), and a few scenes of odd shapes for the scene
# target. Each file is a fraction of a second, so the corpus stays small; the result is
# committed, and fuzzing starts from it, with the demo's and the tests' own scenes, which
# tools/fuzz.sh adds when it builds the corpus.
# Needs sox and lame (tools/setup.sh installs both).
# Usage: tools/fuzz/make-corpus.sh [OUT]   (default: tools/fuzz/corpus)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/corpus"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tracks=$out/track
scenes=$out/scene
rm -rf "$tracks" "$scenes"
mkdir -p "$tracks" "$scenes"

# Sounds: a chord with a little noise (stereo, different in each channel) and near-silence;
# sox -R seeds its noise the same each time, so the corpus comes out the same.
sox -R -n -r 48000 -c 2 "$work/chord.wav" synth 0.15 sine 220 sine 330 synth 0.15 whitenoise mix vol 0.5
sox -R -n -r 48000 -c 1 "$work/quiet.wav" synth 0.15 whitenoise vol 0.001
# Half a second: enough frames in a row (11) for the decoder to trust its sync on a file that
# ends in bytes that are no frame, such as an APE tag's items.
sox -R -n -r 48000 -c 1 "$work/half-second.wav" synth 0.5 sine 440 vol 0.5

# mp3 <name> <sound> <lame options...>
mp3() {
    local name=$1 sound=$2
    shift 2
    lame --quiet "$@" "$work/$sound.wav" "$tracks/$name.mp3"
}

# The three MPEG versions at each of their rates, CBR with the Info tag.
mp3 mpeg1-44k-stereo-cbr128 chord -m s -b 128 --resample 44.1
mp3 mpeg1-48k-joint-cbr64 chord -m j -b 64 --resample 48
mp3 mpeg1-32k-mono-cbr32 chord -m m -b 32 --resample 32
mp3 mpeg2-24k-stereo-cbr32 chord -m s -b 32 --resample 24
mp3 mpeg2-22k-joint-cbr24 chord -m j -b 24 --resample 22.05
mp3 mpeg2-16k-mono-cbr8 quiet -m m -b 8 --resample 16
mp3 mpeg25-12k-stereo-cbr16 chord -m s -b 16 --resample 12
mp3 mpeg25-11k-joint-cbr16 chord -m j -b 16 --resample 11.025
mp3 mpeg25-8k-mono-cbr8 chord -m m -b 8 --resample 8
# VBR and ABR, with the Xing and LAME tag.
mp3 mpeg1-44k-joint-vbr2 chord -m j -V 2 --resample 44.1
mp3 mpeg2-22k-mono-vbr6 chord -m m -V 6 --resample 22.05
mp3 mpeg25-8k-stereo-vbr9 chord -m s -V 9 --resample 8
mp3 mpeg1-48k-stereo-abr96 chord -m s --abr 96 --resample 48
# Free format (no bitrate in the header: frames are found by their spacing).
mp3 mpeg1-48k-stereo-free400 chord -m s --freeformat -b 400 --resample 48
mp3 mpeg25-8k-mono-free8 chord -m m --freeformat -b 8 --resample 8
# CRC after each header; no Xing/Info/LAME tag; no bit reservoir.
mp3 mpeg1-44k-joint-crc chord -m j -b 96 -p --resample 44.1
mp3 mpeg2-16k-mono-crc-vbr quiet -m m -V 4 -p --resample 16
mp3 mpeg1-32k-stereo-no-tag chord -m s -b 48 -t --resample 32
mp3 mpeg2-24k-mono-nores chord -m m -b 16 --nores --resample 24
# Tags: ID3v2 (with padding), ID3v1, both.
mp3 id3v2-padded chord -m j -b 64 --resample 32 --pad-id3v2-size 64 --tt Scene --ta Morvask
mp3 id3v1 chord -m m -b 32 --resample 22.05 --id3v1-only --tt Scene --ta Morvask
mp3 id3v1-and-id3v2 chord -m m -b 32 --resample 16 --add-id3v2 --tt Scene --tl Morvask --ty 2024

# ID3v2.4 with a footer ("3DI", flag 0x10), made by hand: lame writes no footer. One frame, the
# title: 10 bytes of frame header and 6 of text make the tag's 16 (0x10) bytes.
{
    printf 'ID3\x04\x00\x10\x00\x00\x00\x10'
    printf 'TIT2\x00\x00\x00\x06\x00\x00\x03Scene'
    printf '3DI\x04\x00\x10\x00\x00\x00\x10'
    cat "$tracks/mpeg2-22k-joint-cbr24.mp3"
} >"$tracks/id3v2-footer.mp3"

# An APEv2 tag at the end: one item (value size, flags, key, NUL, value: 19 bytes), then the
# 32-byte footer, whose size counts item and footer (51, 0x33) and item count is 1.
lame --quiet -m m -b 32 --resample 32 "$work/half-second.wav" "$work/half-second.mp3"
{
    cat "$work/half-second.mp3"
    printf '\x05\x00\x00\x00\x00\x00\x00\x00Title\x00Scene'
    printf 'APETAGEX\xd0\x07\x00\x00\x33\x00\x00\x00\x01\x00\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
} >"$tracks/ape.mp3"

# A Xing tag in frames too small for the fields its flags may announce, which lame never writes:
# twelve 24-byte MPEG-2 Layer III frames (8 kbit/s, 24 kHz, mono), the first with "Xing" and
# no flag set right after its 9 bytes of side information.
{
    printf '\xff\xf3\x14\xc0\x00\x00\x00\x00\x00\x00\x00\x00\x00Xing\x00\x00\x00\x00\x00\x00\x00'
    for _ in $(seq 11); do
        printf '\xff\xf3\x14\xc0\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    done
} >"$tracks/xing-in-small-frames.mp3"

# Cut short, in the middle of a frame and inside the Xing tag; and files run together.
head -c 1000 "$tracks/mpeg1-44k-stereo-cbr128.mp3" >"$tracks/truncated-mid-frame.mp3"
head -c 40 "$tracks/mpeg2-22k-mono-vbr6.mp3" >"$tracks/truncated-in-tag.mp3"
cat "$tracks/mpeg25-8k-mono-cbr8.mp3" "$tracks/mpeg1-48k-joint-cbr64.mp3" >"$tracks/concatenated-rates.mp3"
cat "$tracks/mpeg2-24k-stereo-cbr32.mp3" "$tracks/id3v1.mp3" >"$tracks/concatenated-tags.mp3"
# A stereo stream that goes on in mono at the same rate (tracks joined; no tag to end it early):
# half a second of each, so the decoder trusts its sync on both.
sox -R -n -r 48000 -c 2 "$work/half-second-stereo.wav" synth 0.5 sine 330 sine 495 vol 0.5
lame --quiet -m s -b 64 -t --resample 48 "$work/half-second-stereo.wav" "$work/half-second-stereo.mp3"
lame --quiet -m m -b 32 --resample 48 "$work/half-second.wav" "$work/half-second-mono.mp3"
cat "$work/half-second-stereo.mp3" "$work/half-second-mono.mp3" >"$tracks/concatenated-channels.mp3"

# Scenes of shapes no real one has (a NUL inside, bytes that are no UTF-8, one line with no end).
printf '#version 330\nout vec4 c;\x00void main() { c = vec4(1.0); }\n' >"$scenes/nul-inside.fs"
printf '#version 330\n// \xff\xfe\xc3\x28 \x80\nout vec4 c; void main() { c = vec4(0.5); }\n' >"$scenes/not-utf8.fs"
printf '#version 330' >"$scenes/no-newline.fs"

echo "make-corpus: $(ls "$tracks" | wc -l) tracks, $(ls "$scenes" | wc -l) scenes," \
    "$(du -sk "$out" | cut -f1) KiB in $out"
