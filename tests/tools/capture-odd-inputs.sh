#!/usr/bin/env bash
# tools/capture.sh on odd but plausible input, a row each: sizes the encoder cannot take and rates
# out of range are refused before any display starts; an interrupted capture, and one whose
# files cannot grow (a full disk, as a file size limit makes it), leave no video, partial or
# intermediate file behind.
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
row "an argument too many" 2 "unexpected argument" "$out" "${capture[@]}" -s 160x90 extra
row "an interrupted capture" 143 "stopped; nothing written" "$out" \
    interrupted "capture: frame " "${capture[@]}" -s 160x90 -r 64 -o "$out/interrupted.mp4"
row "a disk that fills up" 1 "nothing written" "$out" \
    bash -c 'ulimit -f 64 && exec "$@"' _ "${capture[@]}" -s 160x90 -r 64 -o "$out/full.mp4"
videos=$(find "$out" -name '*.mp4')
[ -z "$videos" ] || fail_later "videos were left behind: $(echo $videos)"
finish
