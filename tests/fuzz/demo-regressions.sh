#!/usr/bin/env bash
# The real demo on every regression input (regressions/regressions.tsv), each in a copy of the
# assets where the input replaces the track or the first scene: it must play its whole timeline
# silent, or with what it can play, and end by itself with status 0. Only that, and no crash,
# counts here, so the runs share one virtual display and sound device and go side by side, about
# a minute in all. Each runs in 1 GiB more address space than the demo takes with its own assets,
# as on a machine short of memory: a sound that would need more is left out, and the demo carries
# on silent. What the demo takes depends on the machine (the software renderer starts a thread,
# and the C library may keep a heap, for each processor: over 3 GiB on 15 processors), so it is
# measured first, on a short run of the demo with its own assets.
# Needs what tools/lib/demo.sh needs.
# Usage: demo-regressions.sh <morvask> <assets folder> <work folder>
set -euo pipefail

program=$(realpath "$1")
assets=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
readonly spare_address_space_kib=$((1024 * 1024))
# The timeline lasts 59 counted seconds, which never run ahead of the wall clock.
readonly timeline_seconds=59
readonly limit_seconds=180
source "$here/../../tools/lib/demo.sh"

demo_session_begin "$work"
demo_pids=()
stop_demos() {
    local pid
    for pid in "${demo_pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    session_stop
}
trap stop_demos EXIT
session_start_sound
bash "$here/regressions/make-large.sh" "$work/made"

# The demo's own address space: its peak by the time both scenes are loaded and a few frames drawn.
mkdir -p "$work/own-assets"
(cd "$assets" && exec "$program") >"$work/own-assets/demo.log" 2>&1 &
own_pid=$!
demo_pids+=("$own_pid")
waited=0
# raylib's default shader, then the two scenes.
until [ "$(grep -c 'Program shader loaded' "$work/own-assets/demo.log" 2>/dev/null)" -ge 3 ]; do
    kill -0 "$own_pid" 2>/dev/null && [ "$waited" -lt 600 ] || fail "the demo with its own assets did not load its scenes"
    sleep 0.1
    waited=$((waited + 1))
done
sleep 2
own_kib=$(awk '/^VmPeak:/ { print $2 }' "/proc/$own_pid/status")
kill -TERM "$own_pid"
wait "$own_pid" 2>/dev/null || true
demo_pids=()
address_space_kib=$((own_kib + spare_address_space_kib))
ok "the demo with its own assets takes $((own_kib / 1024)) MiB of address space; each run gets $((address_space_kib / 1024)) MiB"

names=()
launched=()
while IFS=$'\t' read -r file asset from _; do
    [ -n "$file" ] && [ "${file:0:1}" != "#" ] || continue
    input=$here/regressions/$file
    [ "$from" = kept ] || input=$work/made/$file
    folder=$work/$file
    mkdir -p "$folder/sfx"
    cp "$assets/beam2.fs" "$assets/beam3.fs" "$folder/"
    cp "$assets/sfx/ambient.mp3" "$folder/sfx/"
    case $asset in
    track) cp "$input" "$folder/sfx/ambient.mp3" ;;
    scene) cp --sparse=always "$input" "$folder/beam2.fs" ;;
    *) fail "$file: unknown asset $asset in regressions.tsv" ;;
    esac
    launched+=("$(now)")
    (cd "$folder" && ulimit -v "$address_space_kib" && exec "$program") >"$folder/demo.log" 2>&1 &
    demo_pids+=($!)
    names+=("$asset $file")
done <"$here/regressions/regressions.tsv"

# Each demo's end as seen by polling, until all have ended or the limit is reached.
ended=()
while :; do
    running=0
    for i in "${!demo_pids[@]}"; do
        [ -z "${ended[i]:-}" ] || continue
        if kill -0 "${demo_pids[i]}" 2>/dev/null; then
            running=$((running + 1))
        else
            ended[i]=$(seconds_since "${launched[i]}")
        fi
    done
    [ "$running" -gt 0 ] && at_most "$(seconds_since "${launched[0]}")" "$limit_seconds" || break
    sleep 0.5
done

failures=0
for i in "${!demo_pids[@]}"; do
    status=0
    if [ -z "${ended[i]:-}" ]; then
        kill -TERM "${demo_pids[i]}" 2>/dev/null || true
        wait "${demo_pids[i]}" 2>/dev/null || true
        echo "FAIL  ${names[i]}: still running after $limit_seconds s; stopped"
        failures=$((failures + 1))
        continue
    fi
    wait "${demo_pids[i]}" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL  ${names[i]}: status $status after ${ended[i]} s; the end of its log:"
        tail -n 15 "$work/${names[i]#* }/demo.log"
        failures=$((failures + 1))
    elif ! at_most "$timeline_seconds" "${ended[i]}"; then
        echo "FAIL  ${names[i]}: ended with status 0 after ${ended[i]} s, before its timeline of $timeline_seconds s"
        failures=$((failures + 1))
    else
        ok "${names[i]}: the whole timeline, then status 0 (ended by ${ended[i]} s)"
    fi
done
demo_pids=()
[ "$failures" -eq 0 ] || fail "$failures demo(s) did not play their timeline to a normal end"
