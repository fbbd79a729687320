#!/usr/bin/env bash
# Checks the ambient track as the demo plays it: format, length, size, level, peaks, and a shape
# that follows the picture (a swell from silence, a dip into the black before the cut, the second
# scene arriving at full strength, a fade with the cover into silence, where the file ends). It is
# made at the rate most sound devices run at, so the demo plays it without converting it.
# Needs ffmpeg and ffprobe.
# Usage: check-ambient-mp3.sh <ambient.mp3>
set -euo pipefail

track=$1
source "$(dirname "$0")/../../tools/lib/report.sh"

# within WHAT VALUE LOW HIGH: passes when LOW <= VALUE <= HIGH.
within() {
    if awk -v v="$2" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v != "" && v + 0 >= lo && v + 0 <= hi) }'; then
        ok "$(printf '%-48s %s' "$1" "$2")"
    else
        fail_later "$(printf '%-48s %s, wanted %s to %s' "$1" "${2:-nothing}" "$3" "$4")"
    fi
}

errors=$(ffmpeg -nostdin -v error -i "$track" -f null - 2>&1)
[ -z "$errors" ] || fail "the track does not decode cleanly: $errors"

probe() {
    ffprobe -v error -select_streams a:0 -show_entries "$1" -of default=noprint_wrappers=1:nokey=1 "$track"
}
within "file size (bytes)" "$(stat -c %s "$track")" 100000 2097152
# The music is silent from 50.8 s: the file ends there, give or take the encoder's last frame
# (1152 samples, 24 ms), and holds no silence that would be decoded and kept for nothing.
within "duration (s)" "$(probe format=duration)" 50.8 50.85
within "sample rate (Hz)" "$(probe stream=sample_rate)" 48000 48000
within "channels" "$(probe stream=channels)" 2 2

# ebur128 logs, every 100 ms, the momentary loudness M of the last 400 ms, then a summary with the
# integrated loudness (I) and the true peak, measured on the decoded, 4x oversampled signal.
log=$(ffmpeg -nostdin -nostats -hide_banner -i "$track" -filter_complex ebur128=peak=true -f null - 2>&1)
within "integrated loudness (LUFS)" "$(awk '/ I:/ { value = $2 } END { print value }' <<<"$log")" -17 -15
within "true peak (dBFS)" "$(awk '/ Peak:/ { value = $2 } END { print value }' <<<"$log")" -200 -1

# momentary FROM TO max|min: the loudest or quietest momentary loudness logged in (FROM, TO] seconds.
momentary() {
    awk -v from="$1" -v to="$2" -v want="$3" '
        match($0, /t: *[0-9.]+/) {
            t = substr($0, RSTART + 2, RLENGTH - 2) + 0
            if (t <= from || t > to || !match($0, /M: *-?([0-9.]+|inf|nan)/)) next
            text = substr($0, RSTART + 2, RLENGTH - 2)
            m = text ~ /inf|nan/ ? -200 : text + 0  # digital silence
            if (n++ == 0 || m > high) high = m
            if (n == 1 || m < low) low = m
        }
        END { if (n) print (want == "max" ? high : low) }' <<<"$log"
}

# Momentary loudness (LUFS) in windows of the track's own seconds; the picture starts at about
# 0.5 s, goes black by 30.5 s, cuts to the second scene at 31 s and is covered at 51.5 s. The
# music fades with the cover from 44 s and is silent once it is black: its end is heard as
# nothing, not as a cut.
while read -r from to stat low high what; do
    within "$what: $stat M $from-$to s" "$(momentary "$from" "$to" "$stat")" "$low" "$high"
done <<'EOF_BOUNDS'
0.0   0.5  max  -200  -45  starts from silence
1.5   2.5  max  -200  -30  still swelling
10.0  24.0 min  -24   -10  first scene, full
29.0  30.5 max  -200  -20  dims into the black
31.5  34.0 min  -22   -10  second scene, full at once
44.0  45.0 min  -18   -10  second scene, full before the fade
49.8  50.4 max  -200  -35  fading with the cover
50.75 51.0 max  -200  -60  silent at its end
EOF_BOUNDS
finish
