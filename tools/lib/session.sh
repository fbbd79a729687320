# A virtual display and sound device for running the demo where there are none: Xvfb (Mesa's
# software renderer gives OpenGL 3.3 core), a PulseAudio server whose default device is a null
# sink, an optional window manager and an ffmpeg capture of screen and sound.
# Source it from a bash script and run session_stop on exit; it stops what it started, by id.
# Needs xvfb, x11-utils, pulseaudio, pulseaudio-utils, openbox, wmctrl, ffmpeg.
[ -z "${session_loaded:-}" ] || return 0
session_loaded=yes

session_dir=""          # runtime folder: display number, sound server socket, client config
session_log_dir=""      # the servers' logs, kept for a look after a failure
session_pids=()         # servers started here, stopped in reverse order
session_capture_pid=""
session_sink=demo       # the null sink; its monitor source carries everything the demo plays
session_sample_rate=48000  # the null sink's: what most sound devices run at, and the track's rate

# Polls a command until it succeeds, every 0.1 s for at most the given number of tries.
session_wait_for() {
    local what=$1 tries=$2
    shift 2
    for _ in $(seq "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "session: $what did not come up; logs in $session_log_dir" >&2
    return 1
}

# session_begin [log folder]. The runtime folder lives under /tmp: a socket path must stay short.
# Without a log folder the logs stay in the runtime folder and go with it.
session_begin() {
    session_dir=$(mktemp -d /tmp/morvask-session.XXXXXX)
    session_log_dir=${1:-$session_dir/logs}
    mkdir -p "$session_log_dir"
}

# session_start_display <width>x<height>: a display of its own (Xvfb picks a free number and
# writes it once it accepts clients); exports DISPLAY, and the session's folder as the runtime
# folder, so that no Wayland desktop is in sight. -noreset: by default the server resets when its
# last client leaves (the readiness probe below, a demo that quit) and turns away whoever connects
# during the reset, which a loaded machine stretches long enough to meet the next start.
session_start_display() {
    local size=$1 display_number
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$session_dir/display" \
        >"$session_log_dir/xvfb.log" 2>&1 &
    session_pids+=($!)
    session_wait_for "Xvfb" 100 test -s "$session_dir/display"
    read -r display_number <"$session_dir/display"
    export DISPLAY=":$display_number"
    # An X11 session and nothing else: the demo's window system would take a Wayland desktop
    # it finds (the user's own, say) over this display.
    export XDG_SESSION_TYPE=x11 XDG_RUNTIME_DIR=$session_dir
    unset WAYLAND_DISPLAY
    session_wait_for "display $DISPLAY" 50 xdpyinfo
}

# session_start_sound: a PulseAudio server of its own with a null sink as the only, and so the
# default, device; exports what points clients (the demo, ffmpeg, pactl) at it.
session_start_sound() {
    local pulse_dir=$session_dir/pulse
    mkdir -p "$pulse_dir"
    session_use_own_sound_config
    export PULSE_SERVER=unix:$pulse_dir/native
    # No DISPLAY and a home of its own: the server neither looks for a session bus through X
    # nor leaves a cookie in the user's home.
    env -u DISPLAY HOME="$pulse_dir" PULSE_RUNTIME_PATH="$pulse_dir" PULSE_STATE_PATH="$pulse_dir" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --realtime=no --high-priority=no --log-target=stderr \
        --load="module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1" \
        --load="module-null-sink sink_name=$session_sink rate=$session_sample_rate channels=2" \
        >"$session_log_dir/pulseaudio.log" 2>&1 &
    session_pids+=($!)
    session_wait_for "PulseAudio" 100 pactl info
}

# session_without_sound: no sound server for the demo to find, and none started on its behalf.
session_without_sound() {
    session_use_own_sound_config
    export PULSE_SERVER=unix:$session_dir/no-sound-server
}

# Client settings of the session's own: never start the user's sound server, keep the cookie here.
session_use_own_sound_config() {
    printf 'autospawn = no\n' >"$session_dir/client.conf"
    export PULSE_CLIENTCONFIG=$session_dir/client.conf
    export PULSE_COOKIE=$session_dir/cookie
}

# session_start_window_manager: openbox, so that a close request reaches the window the way a
# desktop sends it. Ready once it has announced itself to EWMH clients such as wmctrl.
session_start_window_manager() {
    XDG_CONFIG_HOME="$session_dir/config" XDG_CACHE_HOME="$session_dir/cache" \
        openbox --sm-disable >"$session_log_dir/openbox.log" 2>&1 &
    session_pids+=($!)
    session_wait_for "openbox" 100 wmctrl -m
}

# session_start_capture <file> <frames per second> [ffmpeg output options...]: grabs the whole
# display and, when the session has a sound server, the null sink's monitor into <file>. Both
# streams keep the wall-clock time at which they were taken (-copyts), so picture and sound
# can be placed against each other and against the demo's start and end. Returns once both
# streams are flowing, so nothing the demo does at its start is missed.
session_start_capture() {
    local file=$1 fps=$2 size
    shift 2
    size=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
    local sound_input=()
    if pactl info >/dev/null 2>&1; then
        sound_input=(-thread_queue_size 1024 -f pulse -sample_rate "$session_sample_rate" -channels 2
            -i "$session_sink.monitor")
    fi
    local progress=$session_dir/capture.progress
    : >"$progress"
    ffmpeg -nostdin -hide_banner -loglevel error -progress "$progress" \
        -thread_queue_size 1024 -f x11grab -draw_mouse 0 -framerate "$fps" -video_size "$size" -i "$DISPLAY" \
        "${sound_input[@]}" -copyts "$@" -y "$file" >"$session_log_dir/capture.log" 2>&1 &
    session_capture_pid=$!
    # The first progress report comes once the output is written, that is once every input delivers.
    session_wait_for "the capture" 100 grep -q '^frame=[1-9]' "$progress"
}

# session_stop_capture: ffmpeg finishes the file on SIGTERM.
session_stop_capture() {
    [ -n "$session_capture_pid" ] || return 0
    kill -TERM "$session_capture_pid" 2>/dev/null || true
    wait "$session_capture_pid" 2>/dev/null || true
    session_capture_pid=""
}

session_stop() {
    session_stop_capture
    local i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${session_pids[i]}" 2>/dev/null || true
        wait "${session_pids[i]}" 2>/dev/null || true
    done
    session_pids=()
    [ -z "$session_dir" ] || rm -rf "$session_dir"
    session_dir=""
}
