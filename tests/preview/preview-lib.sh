# What the preview's end-to-end tests share: their arguments, a session on a display large enough
# for the preview's window and its overlay, test scenes whose colour says which scene and version
# is on screen and encodes iTime, and reading single pixels of the window. Source it first, with
# the test's arguments: <morvask-preview> <assets folder> <work folder> [more]. It loads
# tools/lib/demo.sh, whose demo_start, demo_wait_exit and demo_stop start and stop the preview
# too. Needs ImageMagick, xdotool and x11-utils.
here=$(cd "$(dirname "$0")" && pwd)  # the test's own folder
source "$here/../../tools/lib/demo.sh"

program=$(realpath "$1")
assets=$2
work=$3
scenes=$work/scenes  # the test scenes, once preview_begin has written them
log=$work/preview.log  # what the preview prints; its errors go to "$log.stderr"

preview_window=""
preview_width=0
preview_height=0
pixel_seen=""  # "r g b" of the last pixel read

# preview_session_begin <work folder>: as demo_session_begin, on a 960x540 display, where the preview
# opens a 768x432 window.
preview_session_begin() {
    local work=$1
    rm -rf "$work"
    mkdir -p "$work"
    trap 'demo_stop; session_stop' EXIT
    session_begin "$work/logs"
    session_start_display 960x540
}

# preview_begin: the session with its sound device, and the test scenes in $scenes.
preview_begin() {
    preview_session_begin "$work"
    session_start_sound
    preview_folder "$scenes" "$assets"
}

# preview_start [seconds] [arguments...]: starts the preview in $scenes, waits for its window and
# for the first test scene (green) on it, within 30 s or the given bound.
preview_start() {
    local limit_seconds=${1:-30}
    shift || true
    demo_start "$program" "$scenes" "$log" "$@"
    find_preview_window
    wait_for_pixel "first scene" 'r == 0 && g == 255' "$limit_seconds"
}

# write_scene <file> <green> [red]: a scene of one flat colour: red and green as given (0 to 1),
# blue the scene time, fract(iTime / 4), so that 1/60 s shows as one step of 255.
write_scene() {
    printf '#version 330\nuniform float iTime;\nout vec4 finalColor;\n\nvoid main()\n{\n    finalColor = vec4(%s, %s, fract(iTime / 4.0), 1.0);\n}\n' \
        "${3:-0.0}" "$2" >"$1"
}

# preview_folder <folder> <assets folder>: scene 1 green (version 1.0), scene 2 red, the demo's track.
preview_folder() {
    mkdir -p "$1/sfx"
    write_scene "$1/beam2.fs" 1.0
    write_scene "$1/beam3.fs" 0.0 1.0
    cp "$2/sfx/ambient.mp3" "$1/sfx/ambient.mp3"
}

# find_preview_window: waits for the window titled "Morvask preview ..." and sets its id and
# geometry; it must be a window, not the whole screen.
find_preview_window() {
    local id="" screen
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name '^Morvask preview' 2>/dev/null | head -n1) || true
        [ -z "$id" ] || break
        kill -0 "$demo_pid" 2>/dev/null || fail "the preview ended before its window appeared"
        sleep 0.1
    done
    [ -n "$id" ] || fail "no window titled \"Morvask preview ...\" within 30 s"
    preview_window=$id
    read -r preview_width preview_height < <(xwininfo -id "$id" | awk '
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
    screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
    [ "${preview_width}x${preview_height}" != "$screen" ] || fail "the window covers the whole screen ($screen)"
    ok "window \"$(xdotool getwindowname "$id")\", ${preview_width}x${preview_height} on a $screen screen"
}

# pixel [x y]: sets pixel_seen to "r g b" (0 to 255) at that point of the window (default: its
# middle, clear of the overlay), wherever the window is on the screen.
pixel() {
    local x=${1:-$((preview_width / 2))} y=${2:-$((preview_height / 2))}
    pixel_seen=$(import -silent -window "$preview_window" -crop "1x1+$x+$y" \
        -format '%[fx:round(255*r)] %[fx:round(255*g)] %[fx:round(255*b)]' info:)
}

# wait_for_pixel <what> <condition on r, g and b> <seconds> [x y]: polls the pixel until the
# condition (awk) holds; it is looked at once at least, however long a look takes.
wait_for_pixel() {
    local what=$1 condition=$2 limit_seconds=$3 started
    shift 3
    started=$(now)
    while true; do
        pixel "$@"
        awk -v r="${pixel_seen%% *}" -v g="$(cut -d' ' -f2 <<<"$pixel_seen")" -v b="${pixel_seen##* }" \
            "BEGIN { exit !($condition) }" && return 0
        kill -0 "$demo_pid" 2>/dev/null || fail "the preview ended while waiting for $what"
        at_most "$(seconds_since "$started")" "$limit_seconds" || break
        sleep 0.1
    done
    import -silent -window root "$session_log_dir/screen.png"
    fail "no $what within $limit_seconds s (last pixel: $pixel_seen; the screen: $session_log_dir/screen.png)"
}

# The error panel's corner, at the top left of the window, is dark red over the scene; the
# test scenes there are never red.
readonly panel_x=8 panel_y=8
readonly error_panel='r >= g + 30 && r >= b + 30'

# blue_now: the blue of the middle pixel, the test scenes' time.
blue_now() {
    pixel
    echo "${pixel_seen##* }"
}
