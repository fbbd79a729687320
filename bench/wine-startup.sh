#!/usr/bin/env bash
# Prints how long the Windows program takes under wine from launch to its first scene on screen,
# as a ratio to the Linux program on the same virtual display and sound device. Wine is timed
# cold (its server and helper processes start with the program, as in the tests) and warm
# (already running, as a Windows desktop is). One run of each; each is quit with Escape.
# Needs what the windows tests need, and the Windows program (tools/build-windows.sh).
# Usage: bench/wine-startup.sh [-p PRESET]
#   -p  the build of the Linux program to set against, by its preset in CMakePresets.json
#       (default: default); the Windows program is the windows preset's
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/demo.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/wine.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -eq 0 ] || bad_argument "unexpected argument \"$1\""
windows_build=$(preset_folder windows)

work=$(mktemp -d /tmp/morvask-wine-startup.XXXXXX)
export WINEPREFIX=$work/wineprefix MORVASK_EXE=$windows_build/morvask.exe
server_pid=""
stop_server() {
    [ -n "$server_pid" ] || return 0
    kill -INT "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
}
trap 'demo_stop; stop_server; session_stop; rm -rf "$work"' EXIT
bash "$root/tools/lib/wine-prefix.sh" make "$MORVASK_EXE" >"$work/prefix.log" 2>&1 ||
    { cat "$work/prefix.log" >&2; exit 1; }
session_begin "$work/logs"
session_start_display 320x180
session_start_sound

# time_first_scene <program>: sets first_scene_seconds, from launch to a lit screen.
time_first_scene() {
    demo_start "$1" "$root/assets" "$work/demo.log"
    wait_for_screen lit 60
    first_scene_seconds=$(seconds_since "$demo_launched")
    xdotool key Escape
    demo_wait_exit 10
}

time_first_scene "$build/morvask"
linux=$first_scene_seconds
time_first_scene "$root/tools/lib/wine-morvask.sh"
cold=$first_scene_seconds

# Warm: a server that stays, with wine's services up, before the program alone is started.
wineserver --wait
wineserver --foreground --persistent &
server_pid=$!
wine wineboot
printf '#!/bin/sh\nexec wine "$MORVASK_EXE"\n' >"$work/wine-only"
chmod +x "$work/wine-only"
time_first_scene "$work/wine-only"
warm=$first_scene_seconds

awk -v linux="$linux" -v cold="$cold" -v warm="$warm" -v size="$(stat -c %s "$MORVASK_EXE")" 'BEGIN {
    printf "launch to first scene: Linux %.2f s; wine cold %.2f s (%.1fx), warm %.2f s (%.1fx)\n",
        linux, cold, cold / linux, warm, warm / linux
    printf "morvask.exe: %d bytes (%.1f MB)\n", size, size / 1e6 }'
