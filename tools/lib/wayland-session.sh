# A headless Wayland desktop for the demo: sway or weston on their headless backends with
# software rendering and no X server, and a copy of the demo in a folder of the session's own.
# Both compositors refuse to run as root, so as root everything here runs as the unprivileged
# user that tools/setup.sh creates (morvask-wayland); as any other user, as that user.
# Source it after demo.sh (tools/lib/), and run wayland_stop on exit; it stops what it started,
# by id.
# Needs sway, grim, wtype, weston, util-linux (setpriv), ImageMagick, python3.

wayland_user=morvask-wayland
wayland_dir=""     # the user's home and runtime folder, the demo's copy and the screenshots
wayland_pid=""
wayland_env=()     # what a client of the session needs, passed to everything run in it

# wayland_begin <work folder> <morvask> <assets folder>: the session's folder under /tmp (short
# socket paths, readable by the session's user) with the demo copied beside its assets.
wayland_begin() {
    local work=$1 program=$2 assets=$3
    rm -rf "$work"
    mkdir -p "$work"
    # The compositor's log, kept for a look after a failure.
    session_log_dir=$work
    wayland_dir=$(mktemp -d /tmp/morvask-wayland.XXXXXX)
    mkdir -p "$wayland_dir/runtime" "$wayland_dir/demo" "$wayland_dir/shots"
    cp -r "$assets/." "$wayland_dir/demo/"
    cp "$program" "$wayland_dir/demo/morvask"
    chmod 700 "$wayland_dir/runtime"
    chmod 755 "$wayland_dir"
    # No sound server, and none started on the demo's behalf: it plays silent.
    printf 'autospawn = no\n' >"$wayland_dir/client.conf"
    wayland_env=(HOME="$wayland_dir" XDG_RUNTIME_DIR="$wayland_dir/runtime" PATH=/usr/sbin:/usr/bin:/sbin:/bin
        PULSE_CLIENTCONFIG="$wayland_dir/client.conf" PULSE_SERVER="unix:$wayland_dir/no-sound-server")
    if [ "$(id -u)" -eq 0 ]; then
        id "$wayland_user" >/dev/null 2>&1 || fail "no user $wayland_user to run the compositor as: run tools/setup.sh"
        chown -R "$wayland_user:" "$wayland_dir"
    fi
    # The demo as demo_start runs it: from its folder, as the session's user.
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$wayland_dir/as-user" "$wayland_dir/demo/morvask" >"$wayland_dir/morvask-as-user"
    chmod +x "$wayland_dir/morvask-as-user"
    wayland_write_as_user
}

# as-user COMMAND...: runs a command in the session, as its user, with nothing else of our
# environment (no DISPLAY: the demo must find Wayland on its own).
wayland_write_as_user() {
    local switch=""
    [ "$(id -u)" -ne 0 ] || switch="setpriv --reuid=$wayland_user --regid=$wayland_user --clear-groups"
    {
        echo '#!/bin/sh'
        printf 'exec %s env -i' "$switch"
        printf ' %q' "${wayland_env[@]}"
        echo ' "$@"'
    } >"$wayland_dir/as-user"
    chmod 755 "$wayland_dir/as-user"
}

as_user() {
    "$wayland_dir/as-user" "$@"
}

# wayland_add_env NAME=VALUE...: for every command run in the session from now on.
wayland_add_env() {
    wayland_env+=("$@")
    wayland_write_as_user
}

# wayland_start_sway <width>x<height>: sway on a headless output of that size, without
# Xwayland and without input devices; clients reach it by WAYLAND_DISPLAY and SWAYSOCK.
wayland_start_sway() {
    local size=$1 socket ipc
    printf 'output HEADLESS-1 mode %s\nxwayland disable\n' "$size" >"$wayland_dir/sway.conf"
    # Started through the script itself, which becomes sway, so that its id is sway's.
    "$wayland_dir/as-user" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$wayland_dir/sway.conf" >"$session_log_dir/sway.log" 2>&1 &
    wayland_pid=$!
    wayland_wait_for_file "sway's socket" "$wayland_dir/runtime" 'wayland-[0-9]'
    socket=$(basename "$(ls "$wayland_dir"/runtime/wayland-[0-9] | head -n1)")
    wayland_wait_for_file "sway's control socket" "$wayland_dir/runtime" 'sway-ipc.*.sock'
    ipc=$(ls "$wayland_dir"/runtime/sway-ipc.*.sock | head -n1)
    wayland_add_env WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc" XDG_SESSION_TYPE=wayland
    session_wait_for "sway" 100 as_user swaymsg -t get_outputs
}

# wayland_sway_window <title>: the client window of that title in sway's window tree, as
# "WIDTHxHEIGHT+X+Y fullscreen=MODE"; nothing when sway has none.
wayland_sway_window() {
    as_user swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def windows(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child)
for node in windows(json.load(sys.stdin)):
    if node.get("pid") and node.get("name") == sys.argv[1]:
        r = node["rect"]
        print("%dx%d+%d+%d fullscreen=%d" % (r["width"], r["height"], r["x"], r["y"], node["fullscreen_mode"]))
' "$1"
}

# wayland_start_weston <width>x<height>: weston's headless backend, which offers no seat at
# all (no keyboard, no pointer). Its desktop is plain black, without a panel or an on-screen
# keyboard, so that only the demo lights the screen; its debug protocols let
# weston-screenshooter take a picture.
wayland_start_weston() {
    local size=$1
    printf '[shell]\nbackground-color=0xff000000\npanel-position=none\n[input-method]\npath=\n' \
        >"$wayland_dir/weston.ini"
    "$wayland_dir/as-user" weston --config="$wayland_dir/weston.ini" --backend=headless-backend.so --use-pixman \
        --width="${size%x*}" --height="${size#*x}" --socket=wayland-1 --idle-time=0 --debug \
        >"$session_log_dir/weston.log" 2>&1 &
    wayland_pid=$!
    wayland_add_env WAYLAND_DISPLAY=wayland-1 XDG_SESSION_TYPE=wayland
    wayland_wait_for_file "weston's socket" "$wayland_dir/runtime" 'wayland-1'
    session_wait_for "weston" 100 as_user weston-info
}

# wayland_wait_for_file <what> <folder> <glob>: polls for a file there, for at most 10 s.
wayland_wait_for_file() {
    local what=$1 folder=$2 glob=$3
    for _ in $(seq 100); do
        compgen -G "$folder/$glob" >/dev/null && return 0
        kill -0 "$wayland_pid" 2>/dev/null || fail "the compositor ended while waiting for $what (log in $session_log_dir)"
        sleep 0.1
    done
    fail "$what did not appear within 10 s (log in $session_log_dir)"
}

# wayland_screen_level <png>: width, height, brightest channel value and mean of a screenshot.
wayland_screen_level() {
    identify -format '%w %h %[fx:maxima] %[fx:mean]\n' "$1"
}

# wayland_wait_for_picture <screenshot command> <seconds>: takes screenshots until one shows a
# bright picture (the first scene rises from dark); sets wayland_picture to "W H PEAK MEAN".
wayland_wait_for_picture() {
    local take=$1 limit_seconds=$2 started png
    started=$(now)
    while at_most "$(seconds_since "$started")" "$limit_seconds"; do
        png=$("$take") || fail "no screenshot"
        wayland_picture=$(wayland_screen_level "$png")
        awk -v level="$wayland_picture" 'BEGIN { split(level, l, " "); exit !(l[3] >= 0.3 && l[4] >= 0.05) }' &&
            return 0
        kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended while waiting for its picture"
        sleep 0.5
    done
    fail "no bright picture on the screen within $limit_seconds s (last width, height, peak, mean: $wayland_picture)"
}

# Screenshots, each printing the file it wrote.
wayland_grim() {
    as_user grim "$wayland_dir/shots/screen.png" && echo "$wayland_dir/shots/screen.png"
}

wayland_weston_screenshot() {
    rm -f "$wayland_dir"/shots/*.png
    (cd "$wayland_dir/shots" && as_user weston-screenshooter) >/dev/null 2>&1 &&
        ls "$wayland_dir"/shots/*.png | head -n1
}

wayland_stop() {
    if [ -n "$wayland_pid" ]; then
        kill -TERM "$wayland_pid" 2>/dev/null || true
        wait "$wayland_pid" 2>/dev/null || true
        wayland_pid=""
        # The compositor takes its own clients (weston's shell) with it; its folder goes next.
    fi
    [ -z "$wayland_dir" ] || rm -rf "$wayland_dir"
    wayland_dir=""
}
