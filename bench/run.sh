#!/usr/bin/env bash
# Every benchmark, each writing its figures as the benchmark page's data (benchmarks/ beside the
# page) and the page anew from all of it (bench/page.py): first the dropouts under load
# (bench/dropouts.sh) and the browser's (bench/playground.mjs, bench/web-start.mjs,
# bench/video-export.mjs, bench/web-ratio.mjs), then its own measurement of start-up, frame cost
# and memory of the demo against bare baselines measured in the same run, and the track's
# decoding in parts at once against one thread, each the minimum, median and maximum over several
# runs, on virtual displays and a 48 kHz virtual sound device of its own, with a plot of the frame
# times over one whole run of the demo in docs/frame-times.png. It prints figures and never fails
# because the machine is slow.
# Needs a build (tools/setup.sh), what tools/lib/session.sh needs, python3-matplotlib and
# python3-jinja2; the others' needs in their headers (the web build: tools/build-web.sh and -b).
# Usage: bench/run.sh [-p PRESET] [-W WEB-PRESET] [-b BENCHMARKS] [-r RUNS] [-m MOMENTS] [-s WIDTHxHEIGHT] [-o FOLDER] [-q] [-h]
#   -p  the build, by its preset in CMakePresets.json (default: default)
#   -W  the web build's preset for the browser's benchmarks (default web); "-W none" leaves them out
#   -b  only these benchmarks, by name: demo dropouts playground web-start video-export web-ratio
#       (default: all)
#   -r  runs of each measurement of the demo (default 5)
#   -m  moments of each scene timed for the frame cost (default 40)
#   -s  the virtual screen the demo and the bare window fill (default 1280x720)
#   -o  where benchmarks.md, its data (benchmarks/) and frame-times.png go (default docs)
#   -q  a quick check that every measurement works: one run at tiny sizes, without the
#       ten-minute track and the whole run (the plot then shows the first seconds), and each
#       other benchmark's own quick check
set -euo pipefail
export LC_ALL=C  # a decimal point in bash's EPOCHREALTIME and in every figure

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
runs=5
moments=40
screen=1280x720
benchmarks="demo dropouts playground web-start video-export web-ratio"
read_bench_options "m:moments b:benchmarks" "$@"
for name in $benchmarks; do
    [[ " demo dropouts playground web-start video-export web-ratio " == *" $name "* ]] || bad_argument "-b: no benchmark \"$name\""
done
chosen() {
    [[ " $benchmarks " == *" $1 "* ]]
}
# The other benchmarks, with the same build, page and quickness; before this script's own, whose
# virtual display and sound server they would otherwise find named in the environment after
# they have stopped.
run_the_others() {
    local name
    if chosen dropouts; then
        "$root/bench/dropouts.sh" -p "$preset" -W "$web_preset" -o "$out" ${quick:+-q}
    fi
    for name in playground web-start video-export web-ratio; do
        chosen "$name" || continue
        if [ "$web_preset" = none ]; then
            echo "bench: $name left out (-W none)" >&2
        elif [ "$name" = video-export ]; then  # against the desktop build's capture
            node "$root/bench/$name.mjs" -p "$preset" -W "$web_preset" -o "$out" ${quick:+-q}
        else
            node "$root/bench/$name.mjs" -p "$web_preset" -o "$out" ${quick:+-q}
        fi
    done
}
run_the_others
chosen demo || exit 0
frame_cost_sizes=("1280 720" "1920 1080")
frame_cost_screen=1920x1080
steady_after_s=3       # steady memory is read this long after the first scene frame
sound_rate=48000       # what most desktop sound devices run at
whole_run_limit_s=600  # a demo still running after this is stopped; its frames are plotted
if [ -n "$quick" ]; then
    runs=1
    moments=4
    screen=320x180
    frame_cost_sizes=("128 72" "192 108")
    frame_cost_screen=320x180
    steady_after_s=1
fi

program=$build/morvask
bare=$build/bench/bare_window
steps=$build/bench/startup_steps
mp3_decode=$build/bench/mp3_decode  # only with the dependency cache's raylib
scene_bench=$build/bench/scene_bench
frame_stamp=$build/bench/libframe_stamp.so
for file in "$program" "$bare" "$steps" "$scene_bench" "$frame_stamp"; do
    [ -e "$file" ] || { echo "bench: no $file; build first (tools/setup.sh)" >&2; exit 1; }
done

scratch=$build/bench-work${quick:+-quick}
rm -rf "$scratch"
mkdir -p "$scratch/stamps" "$scratch/steps" "$scratch/logs" "$out"
# Mesa keeps the machine code of every shader it has built in a cache on disk, which spares
# every run after the first most of the shaders' cost. A cache of the benchmark's own, warmed
# before anything is timed, makes every run such a later run; a few runs time an empty one.
export MESA_SHADER_CACHE_DIR=$scratch/shader-cache
source "$root/tools/lib/session.sh"
source "$root/tools/lib/demo.sh"
trap 'demo_stop; session_stop' EXIT

note() {
    echo "bench: $*" >&2
}

# --- The machine, and the load it carries as the run begins -----------------------------------
machine=$scratch/machine.txt
{
    echo "cpu	$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
    echo "cores	$(nproc)"
    echo "memory_kb	$(awk '/^MemTotal:/ { print $2 }' /proc/meminfo)"
    echo "system	$(. /etc/os-release && echo "$PRETTY_NAME"), Linux $(uname -r)"
    echo "mesa_package	$(dpkg-query -W -f='${Version}' libgl1-mesa-dri 2>/dev/null || echo unknown)"
    echo "screen	$screen"
    echo "frame_cost_screen	$frame_cost_screen"
    echo "sound_rate	$sound_rate"
    echo "runs	$runs"
    echo "moments	$moments"
    echo "steady_after_s	$steady_after_s"
    echo "quick	${quick:-no}"
    echo "load_start	$(cut -d' ' -f1-3 /proc/loadavg)"
} >"$machine"

# --- Track variants in the scratch folder, each in a folder laid out as assets/ ---------------
# as-shipped: the track itself; ten-minutes: the track ten times over, for what a longer track
# costs in memory.
make_variant() {
    local name=$1 folder=$scratch/variants/$1
    mkdir -p "$folder/sfx"
    ln -s "$root/assets/beam2.fs" "$root/assets/beam3.fs" "$folder/"
    echo "$folder"
}
track=$root/assets/sfx/ambient.mp3
ln -s "$track" "$(make_variant as-shipped)/sfx/ambient.mp3"
echo "track_length_s	$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$track")" >>"$machine"
echo "track_rate	$(ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of csv=p=0 "$track")" >>"$machine"
[ -n "$quick" ] || ffmpeg -nostdin -v error -stream_loop 9 -i "$track" -c copy "$(make_variant ten-minutes)/sfx/ambient.mp3"

# --- Frame cost: each scene against a flat fill, at each size, on a display that holds both ---
note "frame cost: both scenes at ${#frame_cost_sizes[@]} sizes, $moments moments each; runs: $runs"
session_begin "$scratch/logs"
session_start_display "$frame_cost_screen"
# The second scene with one searchlight instead of seven, at the first size: what the others cost.
one_beam=$scratch/variants/beam3-one-searchlight.fs
sed 's/^const int BEAM_COUNT = 7;/const int BEAM_COUNT = 1;/' "$root/assets/beam3.fs" >"$one_beam"
cmp -s "$one_beam" "$root/assets/beam3.fs" && { note "beam3 no longer sets BEAM_COUNT = 7; no variant"; one_beam=""; }
for run in $(seq "$runs"); do
    for size in "${frame_cost_sizes[@]}"; do
        for scene in "$root/assets/beam2.fs" "$root/assets/beam3.fs"; do
            # shellcheck disable=SC2086  # width and height are two arguments
            echo "run=$run $("$scene_bench" "$scene" $size "$moments")" >>"$scratch/frame-cost.txt"
        done
    done
    # shellcheck disable=SC2086
    [ -z "$one_beam" ] || echo "run=$run $("$scene_bench" "$one_beam" ${frame_cost_sizes[0]} "$moments")" >>"$scratch/frame-cost.txt"
done
session_stop

# --- Start-up and memory: the demo and the bare window, stamped from outside ------------------
session_begin "$scratch/logs"
session_start_display "$screen"
session_sample_rate=$sound_rate
session_start_sound

# launch_stamped <name> <folder> <program> [args...]: starts the program from the folder with
# its buffer swaps stamped into stamps/<name>.txt and its output in logs/<name>.log, as demo_pid
# (tools/lib/demo.sh), which demo_stop stops. The launch is stamped just before the program
# itself starts, so the preload library's figures hold nothing of the script's own.
launch_stamped() {
    local name=$1 folder=$2
    shift 2
    (cd "$folder" && FRAME_STAMP_OUT=$scratch/stamps/$name.txt FRAME_STAMP_LAUNCHED=$EPOCHREALTIME \
        LD_PRELOAD=$frame_stamp exec "$@") >"$scratch/logs/$name.log" 2>&1 &
    demo_pid=$!
}

# wait_for_drawn_frame <name>: until the program has presented a frame it drew something in
# (the last field lists the shader programs of its draws). Five minutes without one is a fault
# (no window, or swaps that are not stamped), not a slow machine.
wait_for_drawn_frame() {
    local stamps=$scratch/stamps/$1.txt waited=0
    while ! awk '$NF != "-" && $1 !~ /^#/ { found = 1; exit } END { exit !found }' "$stamps" 2>/dev/null; do
        if ! kill -0 "$demo_pid" 2>/dev/null || [ "$waited" -ge 3000 ]; then
            note "$1 drew no frame that was stamped; its log: $scratch/logs/$1.log"
            exit 1
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
}

# measure_run <name> <folder> <program> [args...]: starts the program with its swaps stamped;
# a few seconds after its first drawn frame, notes its peak and current resident memory in
# memory.txt and stops it: the demo with Escape, as a viewer quits it (quit_with_escape), the
# bare window, which has no keys, by its id.
measure_run() {
    local name=$1
    launch_stamped "$@"
    wait_for_drawn_frame "$name"
    sleep "$steady_after_s"
    awk -v name="$name" '/^VmHWM:/ { peak = $2 } /^VmRSS:/ { now = $2 } END { print name, peak, now }' \
        "/proc/$demo_pid/status" >>"$scratch/memory.txt"
    if [[ $name == demo-* ]]; then quit_with_escape "$name"; else demo_stop; fi
}

# quit_with_escape <name>: presses Escape and notes in quit.txt how long the program took to end
# after it, which the tests only bound; one still running after half a minute is stopped.
quit_with_escape() {
    local pressed waited=0
    pressed=$EPOCHREALTIME
    xdotool key Escape
    while kill -0 "$demo_pid" 2>/dev/null && [ "$waited" -lt 3000 ]; do
        sleep 0.01
        waited=$((waited + 1))
    done
    if kill -0 "$demo_pid" 2>/dev/null; then
        note "$1 was still running 30 s after Escape; stopped"
        demo_stop
        return
    fi
    echo "$1 $(awk -v a="$pressed" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')" >>"$scratch/quit.txt"
    wait "$demo_pid" 2>/dev/null || true
    demo_pid=""
}

# warm_up <name> <folder> <program> [args...]: runs the program to its first drawn frame, untimed.
warm_up() {
    launch_stamped "$@"
    wait_for_drawn_frame "$1"
    demo_stop
}

# The demo with the track as shipped and with the ten-minute track, taking turns in every run.
other_variants=()
[ -n "$quick" ] || other_variants+=(ten-minutes)
warm_up warm-up-bare "$scratch" "$bare" 3600
warm_up warm-up-demo "$scratch/variants/as-shipped" "$program"
note "start-up and memory: the bare window and the demo on a $screen screen; runs: $runs"
for run in $(seq "$runs"); do
    measure_run "bare-$run" "$scratch" "$bare" 3600
    measure_run "demo-$run" "$scratch/variants/as-shipped" "$program"
    for variant in "${other_variants[@]}"; do
        measure_run "demo-$variant-$run" "$scratch/variants/$variant" "$program"
    done
done

note "start-up steps, with the shader cache warm and empty; runs: $runs"
for run in $(seq "$runs"); do
    (cd "$scratch/variants/as-shipped" && exec "$steps") >"$scratch/steps/as-shipped-$run.txt" \
        2>"$scratch/logs/steps-as-shipped-$run.log"
    (cd "$scratch/variants/as-shipped" && MESA_SHADER_CACHE_DIR=$scratch/empty-shader-cache-$run exec "$steps") \
        >"$scratch/steps/empty-shader-cache-$run.txt" 2>"$scratch/logs/steps-empty-shader-cache-$run.log"
done

if [ -x "$mp3_decode" ]; then
    note "the track decoded in parts at once and on one thread; runs: $runs"
    for run in $(seq "$runs"); do
        "$mp3_decode" "$track" >"$scratch/steps/mp3-decode-$run.txt" 2>"$scratch/logs/mp3-decode-$run.log" ||
            note "run $run: the parts' samples differ from one thread's ($scratch/steps/mp3-decode-$run.txt)"
    done
fi

# The renderer as raylib reports it to the demo.
sed -n -e 's/^INFO: *> Renderer: *\(.*\)/renderer\t\1/p' -e 's/^INFO: *> Version: *\(.*\)/gl_version\t\1/p' \
    -e 's/^INFO: Initializing raylib \(.*\)/raylib\t\1/p' "$scratch/logs/demo-1.log" | sed 's/ *$//' >>"$machine"

# --- One whole run of the demo, every frame stamped ------------------------------------------
whole_run=demo-1
if [ -z "$quick" ]; then
    note "one whole run of the demo (about a minute)"
    whole_run=whole-run
    launch_stamped "$whole_run" "$scratch/variants/as-shipped" "$program"
    waited=0
    while kill -0 "$demo_pid" 2>/dev/null && [ "$waited" -lt "$((whole_run_limit_s * 10))" ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$demo_pid" 2>/dev/null; then
        note "the demo was still running after $whole_run_limit_s s; plotting what it drew"
        echo "whole_run_stopped	yes" >>"$machine"
        demo_stop
    else
        status=0
        wait "$demo_pid" || status=$?
        demo_pid=""
        [ "$status" -eq 0 ] || { note "the demo ended with status $status; its log: $scratch/logs/$whole_run.log"; exit 1; }
    fi
fi
session_stop
echo "load_end	$(cut -d' ' -f1-3 /proc/loadavg)" >>"$machine"

/usr/bin/python3 "$root/bench/demo_figures.py" "$scratch" "$out"
/usr/bin/python3 "$root/bench/page.py" "$out"
/usr/bin/python3 "$root/bench/plot_frame_times.py" "$scratch/stamps/$whole_run.txt" "$out/frame-times.png"
note "wrote the demo's figures, $out/benchmarks.md and $out/frame-times.png in $((SECONDS / 60)) min $((SECONDS % 60)) s (raw figures in $scratch)"
