#!/usr/bin/env bash
# tools/capture.sh on odd but plausible input, a row each: sizes the encoder cannot take and rates
# out of range are refused before any display starts, and so is a folder whose scene is missing,
# a FIFO or does not compile (rendered as the demo shows it only with -f); a capture that is
# interrupted (Ctrl-C, SIGTERM) or fills its disk (a small tmpfs) leaves the older video at its
# path byte for byte as it was, and no partial or intermediate file.
# Usage: capture-odd-inputs.sh CHECKOUT PRESET WORK
set -euo pipefail

source "$(dirname "$0")/rows.sh"
rows_begin "$@"
capture=("$checkout/tools/capture.sh" -p "$preset")

row "an odd width and height" 2 "each side even" "$out" "${capture[@]}" -s 7x5 -o "$out/odd.mp4"
row "one pixel" 2 "each side even and from 2 to 8192" "$out" "${capture[@]}" -s 1x1 -o "$out/one.mp4"
row "larger than the encoder takes" 2 "from 2 to 8192" "$out" "${capture[@]}" -s 9000x4000 -o "$out/big.mp4"
row "a size that is no size" 2 "the size \"huge\" is not" "$out" "${capture[@]}" -s huge -o "$out/huge.mp4"
row "a rate above 1000" 2 "the rate \"1001\" is not" "$out" "${capture[@]}" -s 160x90 -r 1001 -o "$out/fast.mp4"
row "a rate of 0" 2 "from 1 to 1000" "$out" "${capture[@]}" -s 160x90 -r 0 -o "$out/still.mp4"
row "a rate without its value" 2 "-r needs a value" "$out" "${capture[@]}" -s 160x90 -r
row "an argument too many" 2 "unexpected argument" "$out" "${capture[@]}" -s 160x90 extra
row "a size and a rate with leading zeros" 0 "rendering the demo of $checkout/assets at 160x90, 10 frames a second" \
    "$work" "${capture[@]}" -s 0160x0090 -r 010 -o "$work/zeros.mp4"
row "an output folder that cannot be made" 1 "cannot make the folder" "$out" \
    "${capture[@]}" -s 160x90 -o "$checkout/assets/beam2.fs/video.mp4"

# Folders whose first scene the demo would show white or black.
for kind in missing fifo broken; do
    mkdir -p "$work/$kind/sfx"
    cp "$checkout/assets/beam3.fs" "$work/$kind/"
    cp "$checkout/assets/sfx/ambient.mp3" "$work/$kind/sfx/"
done
mkfifo "$work/fifo/beam2.fs"
printf '#version 330\nout vec4 finalColor;\nvoid main() { finalColor = vec4(1.0) }\n' >"$work/broken/beam2.fs"
small=(-s 160x90 -r 10)
row "a missing scene" 1 "beam2.fs does not exist or cannot be reached (the demo would show it white)" "$out" \
    "${capture[@]}" -a "$work/missing" "${small[@]}" -o "$out/missing.mp4"
row "a FIFO for a scene" 1 "beam2.fs is not a regular file" "$out" \
    "${capture[@]}" -a "$work/fifo" "${small[@]}" -o "$out/fifo.mp4"
row "a scene that does not compile" 1 "beam2.fs does not compile or link" "$out" \
    "${capture[@]}" -a "$work/broken" "${small[@]}" -o "$out/broken.mp4"
grep -q "error: syntax error" "$work/row.out" || fail_later "the capture did not give the compiler's message"
! grep -q "capture: frame" "$work/row.out" || fail_later "the capture rendered a scene that does not compile"
row "a scene that does not compile, rendered anyway" 0 "capture: wrote $work/anyway.mp4" "$work" \
    "${capture[@]}" -a "$work/broken" "${small[@]}" -f -o "$work/anyway.mp4"

# An earlier video at the output path, kept through failed captures.
ffmpeg -nostdin -v error -f lavfi -i testsrc=size=160x90:rate=10 -t 3 -pix_fmt yuv420p "$work/earlier.mp4"
cp "$work/earlier.mp4" "$out/kept.mp4"
row "a capture stopped by SIGTERM" 143 "stopped; nothing written" "$out" \
    interrupted "capture: frame " "${capture[@]}" -s 160x90 -r 64 -o "$out/kept.mp4"
row "a capture stopped by Ctrl-C" 130 "interrupted; nothing written" "$out" \
    interrupted -INT "capture: frame " "${capture[@]}" -s 160x90 -r 64 -o "$out/kept.mp4"
cmp -s "$work/earlier.mp4" "$out/kept.mp4" || fail_later "the interrupted captures changed the earlier video"
full=$work/full
mkdir -p "$full"
if mount -t tmpfs -o size=3m morvask-full-disk "$full" 2>/dev/null; then
    trap 'umount "$full"' EXIT
    cp "$work/earlier.mp4" "$full/kept.mp4"
    row "a disk that fills up" 1 "removed the half-written $full/.partial-" "$full" \
        "${capture[@]}" -s 160x90 -r 64 -o "$full/kept.mp4"
    cmp -s "$work/earlier.mp4" "$full/kept.mp4" || fail_later "the capture on a full disk changed the earlier video"
else
    # Without the right to mount, a file size limit fills the disk as the capture sees it.
    cp "$work/earlier.mp4" "$out/full.mp4"
    row "a disk that fills up (a file size limit)" 1 "nothing written" "$out" \
        bash -c 'ulimit -f 64 && exec "$@"' _ "${capture[@]}" -s 160x90 -r 64 -o "$out/full.mp4"
    cmp -s "$work/earlier.mp4" "$out/full.mp4" || fail_later "the capture on a full disk changed the earlier video"
fi
videos=$(find "$out" -name '*.mp4' ! -name kept.mp4 ! -name full.mp4)
[ -z "$videos" ] || fail_later "videos were left behind: $(echo $videos)"
finish
