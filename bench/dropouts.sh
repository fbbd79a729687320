#!/usr/bin/env bash
# Dropouts of the track under load: whole runs of the demo on a virtual display and sound device
# while Debian's stress-ng keeps so many busy workers per core on the processor, the null sink's
# monitor recorded and followed against the track (bench/dropouts.py), for the Linux program and
# the Windows program under wine, each as built and each against a baseline built the same way
# with raylib's own sound device defaults (bench/raylib-device-defaults.cmake in place of
# platform/raylib/options.cmake), and the web build in Chromium as it is (bench/browser-visit.sh),
# all in the same run, taking turns. Prints figures and never
# fails because sound dropped; writes them as the page's data (dropouts.json) and the page anew
# (bench/page.py).
# The first run builds the baselines: GLFW and raylib into the dependency cache (about 3 minutes
# for Linux and 2 for Windows on two quiet cores, once) and the demo on them into
# BUILD/bench-baseline (about a minute). Each run of the demo then takes about a minute: with the
# default loads and runs and all five programs, 75 runs, about an hour and a half. Three runs a
# cell, because a dropout is a rare event at any one load: one run shows little.
# Needs a build (tools/setup.sh), the Windows build (tools/build-windows.sh) for wine, the web
# build (tools/build-web.sh) and chromium for the browser, stress-ng, and what
# tools/lib/session.sh needs.
# Usage: bench/dropouts.sh [-p PRESET] [-w WINDOWS-PRESET] [-W WEB-PRESET] [-P PROGRAMS] [-l LOADS] [-r RUNS] [-s WIDTHxHEIGHT] [-o FOLDER] [-q] [-h]
#   -p  the build, by its preset in CMakePresets.json (default: default)
#   -w  the Windows build's preset (default windows); "-w none" leaves wine out
#   -W  the web build's preset (default web); "-W none" leaves the browser out
#   -P  only these of the programs, by name: linux-defaults linux wine-defaults wine browser
#       (default: all that the presets give); the table then has their columns alone
#   -l  busy workers per core, the loads measured (default "0 1 2 4 8")
#   -r  runs of each program at each load (default 3)
#   -s  the virtual screen the demo fills (default 320x180, as the end-to-end tests)
#   -o  where benchmarks.md and its data (benchmarks/) are (default docs)
#   -q  a quick check that the measurement works: the Linux program as built, one run at no load
set -euo pipefail
export LC_ALL=C

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
windows_preset=windows
loads="0 1 2 4 8"
runs=3
screen=320x180
only=""
read_bench_options "w:windows_preset P:only l:loads" "$@"
windows_build=none
[ "$windows_preset" = none ] || windows_build=$(preset_folder "$windows_preset")
web_build=none
[ "$web_preset" = none ] || web_build=$(preset_folder "$web_preset")
sound_rate=48000  # what most desktop sound devices run at, and the track's own rate
run_limit_s=300   # a demo still running after this is stopped; its recording is analysed
track=$root/assets/sfx/ambient.mp3
if [ -n "$quick" ]; then
    loads=0
    runs=1
    windows_build=none
    web_build=none
fi
[ -x "$build/morvask" ] || { echo "dropouts: no $build/morvask; build first (tools/setup.sh)" >&2; exit 1; }
command -v stress-ng >/dev/null || { echo "dropouts: no stress-ng; tools/setup.sh installs it" >&2; exit 1; }

scratch=$build/bench-dropouts${quick:+-quick}
rm -rf "$scratch"
mkdir -p "$scratch/recordings" "$scratch/logs" "$out"
note() {
    echo "dropouts: $*" >&2
}

# --- The programs: name, column label, launcher, and the .exe for the wine launcher -----------
names=(linux)
labels=("Linux, as shipped")
launchers=("$build/morvask")
exes=("")
baseline=$build/bench-baseline
# A build of the project on the baseline raylib, the morvask target only, in a folder of its own.
build_baseline_program() {
    local preset=$1 variant=$2 folder=$3
    (cd "$root" && cmake --preset "$preset" -B "$folder" -DMORVASK_DEPS_VARIANT="$variant" -DMORVASK_BUILD_TESTS=OFF \
        -DMORVASK_NOTICES_FILE="$root/THIRD-PARTY-NOTICES" && cmake --build "$folder" --target morvask -j"$(nproc)")
}
if [ -z "$quick" ]; then
    source "$root/tools/lib/deps.sh"
    deps_raylib_options=$root/bench/raylib-device-defaults.cmake
    deps_fetch_sources >&2
    export MORVASK_DEPS_CACHE=$deps_cache
    started=$SECONDS
    # The GLFW and raylib of tools/setup.sh, less the Wayland patch: the baseline runs on X11.
    prefix=$deps_cache/$deps_variant-linux-x11
    deps_variant_ready "$prefix" || deps_build_glfw_raylib "$prefix" "$deps_glfw_src" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON -DOpenGL_GL_PREFERENCE=GLVND >"$scratch/logs/baseline-linux.log" 2>&1 ||
        { note "the baseline raylib did not build; see $scratch/logs/baseline-linux.log"; exit 1; }
    build_baseline_program default "$(basename "$prefix")" "$baseline/linux" >>"$scratch/logs/baseline-linux.log" 2>&1 ||
        { note "the baseline program did not build; see $scratch/logs/baseline-linux.log"; exit 1; }
    names=(linux-defaults "${names[@]}")
    labels=("Linux, raylib's defaults" "${labels[@]}")
    launchers=("$baseline/linux/morvask" "${launchers[@]}")
    exes=("" "${exes[@]}")
    if [ "$windows_build" != none ]; then
        [ -f "$windows_build/morvask.exe" ] ||
            { note "no $windows_build/morvask.exe; build it (tools/build-windows.sh) or leave wine out (-w none)"; exit 1; }
        # The same recipe as tools/build-windows.sh, so the same name as its build would have.
        prefix=$deps_cache/$deps_variant-windows-x64
        deps_variant_ready "$prefix" || deps_build_glfw_raylib "$prefix" "$deps_glfw_src" \
            -DCMAKE_TOOLCHAIN_FILE="$root/platform/windows/mingw-w64-x86_64.cmake" >"$scratch/logs/baseline-windows.log" 2>&1 ||
            { note "the baseline raylib for Windows did not build; see $scratch/logs/baseline-windows.log"; exit 1; }
        build_baseline_program windows "$(basename "$prefix")" "$baseline/windows" >>"$scratch/logs/baseline-windows.log" 2>&1 ||
            { note "the baseline Windows program did not build; see $scratch/logs/baseline-windows.log"; exit 1; }
        names+=(wine-defaults wine)
        labels+=("wine, raylib's defaults" "wine, as shipped")
        launchers+=("$root/tools/lib/wine-morvask.sh" "$root/tools/lib/wine-morvask.sh")
        exes+=("$baseline/windows/morvask.exe" "$(realpath "$windows_build/morvask.exe")")
    fi
    note "baselines ready in $((SECONDS - started)) s"
fi
if [ "$web_build" != none ]; then
    [ -f "$web_build/site/index.html" ] ||
        { note "no web build in $web_build; build it (tools/build-web.sh) or leave the browser out (-W none)"; exit 1; }
    names+=(browser)
    labels+=("Chromium, as shipped")
    launchers+=("$root/bench/browser-visit.sh")
    exes+=("")
fi

if [ -n "$only" ]; then
    kept_names=() kept_labels=() kept_launchers=() kept_exes=()
    for index in "${!names[@]}"; do
        [[ " $only " == *" ${names[$index]} "* ]] || continue
        kept_names+=("${names[$index]}")
        kept_labels+=("${labels[$index]}")
        kept_launchers+=("${launchers[$index]}")
        kept_exes+=("${exes[$index]}")
    done
    [ ${#kept_names[@]} -gt 0 ] || { note "-P $only names none of: ${names[*]}"; exit 2; }
    names=("${kept_names[@]}") labels=("${kept_labels[@]}") launchers=("${kept_launchers[@]}") exes=("${kept_exes[@]}")
fi

# --- The machine, and the load it carries as the runs begin -----------------------------------
machine=$scratch/machine.txt
{
    echo "cpu	$(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)"
    echo "cores	$(nproc)"
    echo "screen	$screen"
    echo "sound_rate	$sound_rate"
    echo "runs	$runs"
    echo "quick	${quick:-no}"
    echo "load_start	$(cut -d' ' -f1-3 /proc/loadavg)"
} >"$machine"

source "$root/tools/lib/demo.sh"
stress_pid=""
recorder_pid=""
stop_run() {
    demo_stop
    [ -z "$recorder_pid" ] || { kill -TERM "$recorder_pid" 2>/dev/null || true; wait "$recorder_pid" 2>/dev/null || true; }
    [ -z "$stress_pid" ] || { kill -TERM "$stress_pid" 2>/dev/null || true; wait "$stress_pid" 2>/dev/null || true; }
    recorder_pid=""
    stress_pid=""
}
prefix_made=""
remove_prefix() {
    [ -z "$prefix_made" ] || bash "$root/tools/lib/wine-prefix.sh" remove >/dev/null 2>&1 || true
}
trap 'stop_run; session_stop; remove_prefix' EXIT
if [ "$windows_build" != none ] && [ -z "$quick" ]; then
    export WINEPREFIX=$scratch/wineprefix
    bash "$root/tools/lib/wine-prefix.sh" make "$windows_build/morvask.exe" >"$scratch/logs/wine-prefix.log" 2>&1 ||
        { note "no wine prefix; see $scratch/logs/wine-prefix.log"; exit 1; }
    prefix_made=yes
fi

# measure <program index> <busy workers per core> <run>: one whole run of the demo under that
# load, the sink's monitor recorded from before the launch to after the end; one line of figures.
measure() {
    local index=$1 per_core=$2 run=$3 name=${names[$1]} status=0
    local tag=$name-$per_core-$run
    session_begin "$scratch/logs/$tag"
    session_start_display "$screen"
    session_sample_rate=$sound_rate
    session_start_sound
    # A second of buffer: the recorder is never the one that loses sound, however busy the machine.
    parec --device="$session_sink.monitor" --format=s16le --rate="$sound_rate" --channels=2 --latency-msec=1000 \
        >"$scratch/recordings/$tag.raw" 2>"$scratch/logs/$tag/parec.log" &
    recorder_pid=$!
    if [ "$per_core" -gt 0 ]; then
        stress-ng --cpu "$((per_core * $(nproc)))" --cpu-method int64 --quiet >"$scratch/logs/$tag/stress.log" 2>&1 &
        stress_pid=$!
    fi
    sleep 2  # the workers running, the recorder recording
    local load_before
    load_before=$(cut -d' ' -f1 /proc/loadavg)
    export MORVASK_EXE=${exes[$index]}
    local visit=()
    [ "$name" != browser ] || visit=("$(realpath "$web_build/site")" "$scratch/logs/$tag/browser")
    demo_start "${launchers[$index]}" "$root/assets" "$scratch/logs/$tag/demo.log" "${visit[@]}"
    local tries=$((run_limit_s * 10))
    while kill -0 "$demo_pid" 2>/dev/null && [ "$tries" -gt 0 ]; do
        sleep 0.1
        tries=$((tries - 1))
    done
    local seconds
    seconds=$(seconds_since "$demo_launched")
    if kill -0 "$demo_pid" 2>/dev/null; then
        note "$tag: still running after $run_limit_s s; stopped"
        demo_stop
        status=stopped
    else
        wait "$demo_pid" || status=$?
        demo_pid=""
    fi
    sleep 1
    stop_run
    session_stop
    echo "program=$name label=${labels[$index]// /_} per_core=$per_core run=$run status=$status" \
        "run_s=$seconds load=$load_before $(/usr/bin/python3 "$root/bench/dropouts.py" analyse "$track" \
            "$scratch/recordings/$tag.raw" "$sound_rate")" | tee -a "$scratch/results.txt" >&2
}

note "programs: ${names[*]}; busy workers per core: $loads; runs: $runs"
for per_core in $loads; do
    for run in $(seq "$runs"); do
        # Each program in turn, the order turned round on every other run, so no program always
        # follows the same one.
        order=($(seq 0 $((${#names[@]} - 1))))
        [ $((run % 2)) -eq 1 ] || order=($(printf '%s\n' "${order[@]}" | tac))
        for index in "${order[@]}"; do
            measure "$index" "$per_core" "$run"
        done
    done
done
echo "load_end	$(cut -d' ' -f1-3 /proc/loadavg)" >>"$machine"

/usr/bin/python3 "$root/bench/dropouts.py" figures "$scratch/results.txt" "$machine" "$out"
/usr/bin/python3 "$root/bench/page.py" "$out"
note "wrote the dropout figures and $out/benchmarks.md in $((SECONDS / 60)) min $((SECONDS % 60)) s (recordings in $scratch)"
