# Starting the demo (or what starts it) on the virtual session, waiting for its end, reading the
# screen and finding its window. Source it; it loads session.sh and report.sh beside it.
# Needs x11-utils, xdotool and ImageMagick.
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/report.sh"

demo_pid=""
demo_status=""
demo_launched=""  # wall-clock seconds, to set against the capture's timestamps
demo_exited=""
demo_clock_offset=""  # the wall clock less the monotonic one at the launch ...
demo_clock_shift=""   # ... and how far the wall clock was set between the launch and the end
demo_log=""       # what the demo prints; its errors go to the same name with ".stderr" added
screen_seen=""  # peak and mean of the display when wait_for_screen last returned
readonly demo_title="Morvask | demo"
# How long a demo (or the preview) may take to end once asked to, by Escape or a close request:
# a bound, not a measure (bench/run.sh times it): many times what it takes on a loaded machine,
# yet short of the 8 counted seconds the demo still runs when asked during its cover, so a demo
# that let the request pass and ended by itself would fail.
readonly demo_quit_limit_seconds=5

# demo_session_begin <work folder>: a clean work folder and a session with its display, both
# stopped on exit together with any demo still running. The display is small so that the software
# renderer keeps the demo well above 50 frames a second, enough for the fade to reach black
# before the cut.
demo_session_begin() {
    local work=$1
    rm -rf "$work"
    mkdir -p "$work"
    trap 'demo_stop; session_stop' EXIT
    session_begin "$work/logs"
    session_start_display 320x180
}

now() {
    date +%s.%N
}

# wall_clock_offset: the wall clock less the monotonic clock, read together in one process. It
# stays put unless the system clock is set (a virtual machine's clock brought into line, say),
# which moves the capture's wall-clock stamps but not the demo's frame times.
wall_clock_offset() {
    python3 -c 'import time; print(f"{time.time() - time.monotonic():.6f}")'
}

# seconds_since <wall-clock seconds>
seconds_since() {
    awk -v then="$1" -v now="$(now)" 'BEGIN { printf "%.2f", now - then }'
}

# at_most <value> <limit>: passes when value <= limit.
at_most() {
    awk -v v="$1" -v limit="$2" 'BEGIN { exit !(v + 0 <= limit + 0) }'
}

# demo_start <program> <folder> <log file> [arguments...]: starts the demo, or what starts it,
# from that folder, as a viewer would.
demo_start() {
    local program=$1 folder=$2 log=$3
    shift 3
    demo_clock_offset=$(wall_clock_offset)
    demo_launched=$(now)
    demo_log=$log
    (cd "$folder" && exec "$program" "$@") >"$log" 2>"$log.stderr" &
    demo_pid=$!
}

# demo_wait_exit <seconds>: waits for the demo to end and sets demo_status and demo_exited; a
# demo still running after that long is stopped and the test fails.
demo_wait_exit() {
    local limit_seconds=$1 tries
    tries=$(awk -v s="$limit_seconds" 'BEGIN { print int(s / 0.02) }')
    for _ in $(seq "$tries"); do
        kill -0 "$demo_pid" 2>/dev/null || break
        sleep 0.02
    done
    demo_exited=$(now)
    demo_clock_shift=$(awk -v a="$demo_clock_offset" -v b="$(wall_clock_offset)" 'BEGIN { printf "%.3f", b - a }')
    if kill -0 "$demo_pid" 2>/dev/null; then
        demo_stop
        fail "the demo was still running after $limit_seconds s"
    fi
    demo_status=0
    wait "$demo_pid" || demo_status=$?
    demo_pid=""
}

# demo_quit_with_escape <what> [seconds]: presses Escape on the X display, as a viewer quits,
# then demo_ended_by Escape.
demo_quit_with_escape() {
    xdotool key Escape
    demo_ended_by Escape "$@"
}

# demo_ended_by <how> <what> [seconds]: once the demo (or the preview, the "what" of the line) has
# been asked to end, by Escape or a close request, waits for it to end within that bound (default
# demo_quit_limit_seconds); it must end with status 0. Says how long it took, which it also
# leaves in demo_quit_seconds.
demo_quit_seconds=""
demo_ended_by() {
    local how=$1 what=$2 limit_seconds=${3:-$demo_quit_limit_seconds} asked
    asked=$(now)
    demo_wait_exit "$limit_seconds"
    demo_quit_seconds=$(awk -v a="$asked" -v b="$demo_exited" 'BEGIN { printf "%.2f", b - a }')
    [ "$demo_status" -eq 0 ] || fail "exit status $demo_status after $how, wanted 0 (logs: $demo_log*)"
    ok "$how ended the $what in $demo_quit_seconds s with status 0"
}

# demo_wall_clock_steady: whether the system clock stayed within 0.05 s between the demo's launch
# and its end, so that wall-clock stamps measure the run.
demo_wall_clock_steady() {
    awk -v shift="$demo_clock_shift" 'BEGIN { exit !(shift <= 0.05 && shift >= -0.05) }'
}

# Ends a demo left running by a failed test; run on exit, before session_stop.
demo_stop() {
    [ -n "$demo_pid" ] || return 0
    kill -TERM "$demo_pid" 2>/dev/null || true
    wait "$demo_pid" 2>/dev/null || true
    demo_pid=""
}

# screen_level: the brightest channel value and the mean of the whole display, 0 to 1.
screen_level() {
    import -silent -window root -format '%[fx:maxima] %[fx:mean]\n' info:
}

# wait_for_screen <lit|picture|black|white|dimmer-than MEAN> <seconds>: polls the display until
# it is lit (anything drawn), a bright picture that is not flat white (a scene that loaded), black
# (nothing above the faintest grey), white (flat white, as raylib's default shader paints a
# scene) or below half the given mean.
wait_for_screen() {
    local want=$1 reference=0 started level condition
    [ "$want" != dimmer-than ] || { reference=$2; shift; }
    local limit_seconds=$2
    case $want in
    lit) condition='peak > 0.02' ;;
    picture) condition='peak >= 0.3 && mean >= 0.05 && mean <= 0.9' ;;
    black) condition='peak <= 0.01' ;;
    white) condition='mean >= 0.98' ;;
    dimmer-than) condition='mean < reference / 2' ;;
    *) fail "no such screen: $want" ;;
    esac
    started=$(now)
    while at_most "$(seconds_since "$started")" "$limit_seconds"; do
        level=$(screen_level)
        awk -v peak="${level% *}" -v mean="${level#* }" -v reference="$reference" \
            "BEGIN { exit !($condition) }" && { screen_seen=$level; return 0; }
        kill -0 "$demo_pid" 2>/dev/null || fail "the demo ended while waiting for a $want screen"
        sleep 0.1
    done
    fail "the screen was not $want within $limit_seconds s (last peak and mean: $level)"
}

# demo_window: the id of the demo's window, once it is mapped.
demo_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^${demo_title//|/\\|}\$" 2>/dev/null | head -n1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$demo_pid" 2>/dev/null ||
            fail "the demo ended before its window appeared; it said: $(tail -n 3 "$demo_log" "$demo_log.stderr" 2>&1)"
        sleep 0.1
    done
    fail "no window titled \"$demo_title\" within 20 s"
}

# check_window <window id>: titled as the demo, and covering the whole screen.
check_window() {
    local id=$1 name screen geometry
    name=$(xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
    [ "$name" = "$demo_title" ] || fail "window title is \"$name\", wanted \"$demo_title\""
    screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
    geometry=$(xwininfo -id "$id" | awk '
        /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } /Map State:/ { state = $3 }
        END { printf "%sx%s+%s+%s %s", w, h, x, y, state }')
    [ "$geometry" = "$screen+0+0 IsViewable" ] ||
        fail "window is $geometry, wanted it to cover the screen ($screen+0+0 IsViewable)"
    ok "window \"$name\" covers the screen ($screen)"
}
