#!/usr/bin/env bash
# The preview on a virtual display, driven by its keys and read off its picture: test scenes
# whose colour says which scene is on screen and encodes iTime in blue, fract(iTime / 4), so one
# frame at 60 frames a second is one step of blue. The first scene shows and its time runs;
# Space freezes iTime and the sound; 2 jumps to the second scene at iTime 0; Shift+Right and
# Shift+Left step one frame; Home goes back to the start; Right one second on; H hides the bar
# and brings it back; F12 saves a clean picture; F11 fills the screen and gives the window back; a
# click and a drag on the timeline bar seek; Space plays again and the track is heard; Escape ends
# the preview with status 0.
# Needs what tools/lib/demo.sh and preview-lib.sh need, and
# pulseaudio-utils (parec). Usage: preview-keys.sh <morvask-preview> <assets folder> <work folder>
set -euo pipefail

source "$(dirname "$0")/preview-lib.sh" "$@"
# The track a few seconds in is well above the first; a null sink that receives nothing stays
# at digital silence, far below the second.
readonly audible_db=-40
readonly silent_db=-60
# Each key must be answered, on however busy a machine: the bound tells an answer from none,
# not how soon it came.
readonly answer_limit_seconds=20

preview_begin
preview_start
first=$(blue_now)
sleep 0.5
wait_for_pixel "running time" "b != $first" "$answer_limit_seconds"
ok "the first scene shows and its time runs (blue $first, then ${pixel_seen##* })"

# peak_db <seconds>: the loudest sample the sound device plays in that time, in dB.
peak_db() {
    local recording=$work/sound-$RANDOM.raw recorder
    parec --raw -d "$session_sink.monitor" --format=s16le --rate="$session_sample_rate" --channels=2 >"$recording" &
    recorder=$!
    sleep "$1"
    kill "$recorder"
    wait "$recorder" 2>/dev/null || true
    ffmpeg -nostdin -hide_banner -f s16le -ar "$session_sample_rate" -ac 2 -i "$recording" -af volumedetect -f null - \
        2>&1 | awk '/max_volume:/ { print $5 }'
}

# frozen: waits until the time on screen holds still over a second.
frozen() {
    local before after
    for _ in $(seq 20); do
        before=$(blue_now)
        sleep 1
        after=$(blue_now)
        [ "$before" != "$after" ] || return 0
    done
    fail "the time on screen did not stop (blue $before, a second later $after)"
}

xdotool key space
frozen
ok "Space froze iTime (blue ${pixel_seen##* } over a second)"

xdotool key 2
wait_for_pixel "the second scene at iTime 0" 'r == 255 && g == 0 && b == 0' "$answer_limit_seconds"
sleep 1
wait_for_pixel "the second scene still at iTime 0" 'r == 255 && g == 0 && b == 0' 0.5
ok "2 jumped to the second scene at iTime 0, and it holds there"

xdotool key shift+Right
wait_for_pixel "the second scene one frame on" 'r == 255 && b >= 1 && b <= 2' "$answer_limit_seconds"
stepped=${pixel_seen##* }
xdotool key shift+Left
wait_for_pixel "the second scene one frame back" 'r == 255 && b == 0' "$answer_limit_seconds"
ok "Shift+Right stepped one frame (blue $stepped), Shift+Left back to iTime 0"

xdotool key Home
wait_for_pixel "the first scene at iTime 0" 'g == 255 && b == 0' "$answer_limit_seconds"
xdotool key Right
# One second on is frame 60: iTime 1 or, on the frame of a tick, a frame less; blue 63 or 64.
wait_for_pixel "the first scene a second in" 'g == 255 && b >= 62 && b <= 65' "$answer_limit_seconds"
ok "Home went back to iTime 0, Right a second on (blue ${pixel_seen##* })"

# F12 saves the picture without the overlay, at the window's size, named by scene and frame, in
# the folder it names; twice, never over the first; nothing new among the scenes, and raylib's
# own screenshot nowhere.
scenes_before=$(cd "$scenes" && find . -maxdepth 1 -not -name pictures | sort)
for picture in beam2-frame000060.png beam2-frame000060-2.png; do
    saved_line="F12: saved $scenes/pictures/$picture"
    said_lines=$(grep -c "F12: saved" "$log.stderr" || true)
    xdotool key F12
    for _ in $(seq 50); do
        [ "$(grep -c "F12: saved" "$log.stderr" || true)" -gt "$said_lines" ] && break
        sleep 0.1
    done
    grep -qF "morvask-preview: $saved_line" "$log.stderr" ||
        fail "standard error does not say \"$saved_line\": $(grep F12 "$log.stderr" || true)"
done
picture=$scenes/pictures/beam2-frame000060.png
read -r picture_width picture_height bottom_green < <(convert "$picture" -format \
    "%w %h %[fx:round(255*p{$((preview_width / 2)),$((preview_height - 2))}.g)]\n" info:)
[ "${picture_width}x${picture_height}" = "${preview_width}x${preview_height}" ] ||
    fail "the picture is ${picture_width}x${picture_height}, not the window's ${preview_width}x${preview_height}"
[ "$bottom_green" -eq 255 ] || fail "the picture has the bar in it (green $bottom_green where the bar is drawn)"
[ "$(cd "$scenes" && find . -maxdepth 1 -not -name pictures | sort)" = "$scenes_before" ] ||
    fail "something new among the scenes: $(ls -A "$scenes")"
[ -z "$(find "$work" -name 'screenshot*.png')" ] || fail "raylib's own screenshot: $(find "$work" -name 'screenshot*.png')"
ok "F12 saved $picture and a second beside it: ${picture_width}x${picture_height}, no overlay"

# H hides the bar along the bottom and shows it again; F11 fills the screen and gives the window back.
bottom_y=$((preview_height - 2))
wait_for_pixel "the bar along the bottom" 'g < 128' "$answer_limit_seconds" $((preview_width / 2)) "$bottom_y"
xdotool key h
wait_for_pixel "the scene where the bar was" 'g == 255' "$answer_limit_seconds" $((preview_width / 2)) "$bottom_y"
xdotool key h
wait_for_pixel "the bar along the bottom again" 'g < 128' "$answer_limit_seconds" $((preview_width / 2)) "$bottom_y"
ok "H hid the bar and showed it again"

# window_size: the preview window's size, as xwininfo gives it.
window_size() {
    xwininfo -id "$preview_window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
# sized <what> <size> <seconds>
sized() {
    local started size
    started=$(now)
    while true; do
        size=$(window_size)
        [ "$size" != "$2" ] || return 0
        at_most "$(seconds_since "$started")" "$3" || fail "the window is $size, not $1 ($2)"
        sleep 0.1
    done
}
xdotool key F11
sized "the screen" "$screen" "$answer_limit_seconds"
xdotool key F11
sized "its own size" "${preview_width}x${preview_height}" "$answer_limit_seconds"
wait_for_pixel "the first scene a second in" 'g == 255 && b >= 62 && b <= 65' "$answer_limit_seconds"
ok "F11 filled the screen ($screen) and gave the window back (${preview_width}x${preview_height})"

# The timeline bar seeks under the mouse: a click at three quarters of it goes to the second
# scene, a drag from there to a quarter of it back to the first, and the picture holds there,
# paused as before. 30 pixels above the bottom is on the bar, whether or not the keys fit under it.
bar_y=$((preview_height - 30))
# A click as a hand makes one, held a moment: raylib reads the button once a frame.
xdotool mousemove --window "$preview_window" $((preview_width * 3 / 4)) "$bar_y" mousedown 1 sleep 0.2 mouseup 1
wait_for_pixel "the second scene, clicked on the bar" 'r == 255 && g == 0' "$answer_limit_seconds"
xdotool mousemove --window "$preview_window" $((preview_width * 3 / 4)) "$bar_y" mousedown 1
for share in 60 45 25; do
    xdotool mousemove --window "$preview_window" $((preview_width * share / 100)) "$bar_y"
    sleep 0.2
done
xdotool mouseup 1
wait_for_pixel "the first scene, dragged to on the bar" 'r == 0 && g == 255' "$answer_limit_seconds"
dragged=$(blue_now)
sleep 1
wait_for_pixel "the first scene still there" "r == 0 && g == 255 && b == $dragged" 0.5
ok "a click on the timeline bar went to the second scene, a drag back to the first (blue $dragged), held there"
xdotool key Home
xdotool key Right
wait_for_pixel "the first scene a second in" 'g == 255 && b >= 62 && b <= 65' "$answer_limit_seconds"

# Sound: silent while paused, the track once playing, from ten seconds in.
# 600 frames, less a frame for each of the 9 ticks: iTime 9.85, blue 118.
for _ in $(seq 9); do xdotool key Right; done
wait_for_pixel "the first scene ten seconds in" 'g == 255 && b >= 117 && b <= 119' "$answer_limit_seconds"
paused_db=$(peak_db 1.5)
[ -n "$paused_db" ] && at_most "$paused_db" "$silent_db" || fail "sound while paused: peak $paused_db dB"
xdotool key space
sleep 1
playing_db=$(peak_db 1.5)
[ -n "$playing_db" ] && at_most "$audible_db" "$playing_db" || fail "the track was not heard once playing: peak $playing_db dB"
first=$(blue_now)
sleep 0.5
wait_for_pixel "running time" "b != $first" "$answer_limit_seconds"
ok "paused, silent (peak $paused_db dB); Space played picture and track again (peak $playing_db dB)"

demo_quit_with_escape preview
