#!/usr/bin/env bash
# Checks scene files written to replace beam2.fs or beam3.fs, and says in plain words what is
# wrong with each: whether it is a GLSL 3.30 core fragment shader that compiles, whether it takes
# iTime as a float and iResolution as a vec2, whether it reads inputs raylib does not provide,
# whether the frame it is cut in on (iTime 0, iResolution (0, 0)) shows NaN or a flash, and
# what it costs to draw: a frame that takes seconds fails, and loops with no fixed bound or a
# cost far above the shipped scenes' are warned of, since a viewer's GPU could stall on them.
# Needs glslang-tools, python3, and a build for the still renderer and the scene benchmark (run
# tools/setup.sh first); renders on a virtual display of its own (Xvfb, Mesa).
# Usage: tools/check-scene.sh [-p PRESET] [--] SCENE.fs...
#   -p  the build whose scene_still and bench/scene_bench run, by its preset in CMakePresets.json (default: default)
#   --  ends the options, so that a scene whose name begins with a dash can follow
# Exit status: 0 when every scene passes, 1 when one fails, 2 when the checks cannot run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -ge 1 ] || bad_argument "no scene to check"
scene_still=$build/scene_still
scene_bench=$build/bench/scene_bench
for program in "$scene_still" "$scene_bench"; do
    [ -x "$program" ] || { echo "check-scene: no $program: build the demo first (tools/setup.sh)" >&2; exit 2; }
done
command -v glslangValidator >/dev/null || {
    echo "check-scene: glslangValidator not found: install glslang-tools" >&2
    exit 2
}

# The frame of the cut against the frame after it, at an ordinary window size: brighter by more
# than this in mean (0 to 1) is a flash.
readonly still_size=(640 360)
readonly next_frame_seconds=0.0167
readonly flash_mean_rise=0.2
# The cost: one frame at a small size must come within this many seconds on the software
# renderer, and the scene's cost against a flat fill is measured there beside the costlier of the
# shipped scenes'; more than this many times theirs is far above.
readonly cost_size=(320 180)
readonly frame_limit_s=20
readonly bench_limit_s=90
readonly far_above_shipped=4
readonly shipped_scene=$root/assets/beam3.fs

failures=0
scene_failed=no
say_ok() { echo "  ok    $*"; }
say_fail() {
    echo "  FAIL  $*"
    scene_failed=yes
}
say_note() { echo "  note  $*"; }
say_warn() {
    echo "  warn  $*"
    scene_warnings=$((scene_warnings + 1))
}

# GL type codes, as glslang's reflection prints them, by name.
type_name() {
    case $1 in
    1404) echo int ;; 1405) echo uint ;; 1406) echo float ;; 8b56) echo bool ;;
    8b50) echo vec2 ;; 8b51) echo vec3 ;; 8b52) echo vec4 ;;
    8b53) echo ivec2 ;; 8b54) echo ivec3 ;; 8b55) echo ivec4 ;; 8b5e) echo sampler2D ;;
    *) echo "a type of GL code 0x$1" ;;
    esac
}

# check_source <scene>: version, compilation, uniforms and inputs; false when it cannot be rendered.
check_source() {
    local scene=$1 version reflection name type rest wanted
    # What follows "#version" on its line, without a comment, in single spaces.
    version=$(sed -n 's/^[[:space:]]*#[[:space:]]*version[[:space:]]*//p' "$scene" | head -n1 |
        sed 's|//.*||; s|/\*.*\*/||g' | tr -s ' \t\r' ' ')
    version=${version% }
    case $version in
    330 | "330 core") say_ok "declares #version $version" ;;
    "") say_fail "declares no #version, so it is read as GLSL 1.10, which an OpenGL 3.3 core driver need not take (it shows black where refused); start it with #version 330" ;;
    *) say_fail "declares #version $version, not 330: the demo asks for OpenGL 3.3 core, whose drivers need not take it (it shows black where refused)" ;;
    esac

    if ! reflection=$(glslangValidator -S frag -l -q --reflect-intermediate-io "$scene" 2>&1); then
        say_fail "does not compile as a fragment shader (the demo shows black); the compiler says:"
        grep -E 'ERROR|WARNING' <<<"$reflection" | sed 's/^/          /'
        return 1
    fi
    say_ok "compiles as a GLSL fragment shader"

    # Active uniforms only: one the scene declares but never reads is not there to receive anything.
    local uniforms inputs
    uniforms=$(sed -n '/^Uniform reflection:/,/^$/p' <<<"$reflection" | sed '1d;/^$/d')
    inputs=$(sed -n '/^Pipeline input reflection:/,/^$/p' <<<"$reflection" | sed '1d;/^$/d')
    local uses_time=no uses_resolution=no
    while IFS=: read -r name rest; do
        [ -n "$name" ] || continue
        type=$(type_name "$(sed -n 's/.*type \([0-9a-f]*\),.*/\1/p' <<<"$rest")")
        case $name in
        iTime | iResolution)
            if [ "$name" = iTime ]; then wanted=float uses_time=yes; else wanted=vec2 uses_resolution=yes; fi
            if [ "$type" != "$wanted" ]; then
                say_fail "declares $name as $type, not $wanted: the demo's values never reach it and raylib says nothing (the scene most likely shows black)"
            else
                say_ok "takes $name as a $wanted"
            fi
            ;;
        texture0 | colDiffuse) ;;  # raylib sets these on every draw
        *) say_note "reads the uniform $name, which the demo never sets: it keeps its initial value (0 unless given one)" ;;
        esac
    done <<<"$uniforms"
    [ "$uses_time$uses_resolution" != nono ] ||
        say_note "reads neither iTime nor iResolution: the demo can give it neither time nor size"

    local foreign=no
    while IFS=: read -r name rest; do
        [ -n "$name" ] || continue
        type=$(type_name "$(sed -n 's/.*type \([0-9a-f]*\),.*/\1/p' <<<"$rest")")
        case "$name $type" in
        gl_* | "fragTexCoord vec2" | "fragColor vec4") ;;
        fragTexCoord* | fragColor*)
            say_fail "reads $name as a $type, but raylib's vertex stage writes a $([ "$name" = fragColor ] && echo vec4 || echo vec2): it fails to link and the demo shows white"
            foreign=yes
            ;;
        *)
            say_fail "reads the input $name, which raylib's vertex stage does not write: its value is undefined (garbage or NaN on Mesa), and a stricter driver refuses to link it (white)"
            foreign=yes
            ;;
        esac
    done <<<"$inputs"
    [ "$foreign" = yes ] || say_ok "reads no inputs but fragTexCoord (vec2) and fragColor (vec4)"
}

# still <scene> <time or --first-frame>: sets still_report to scene_still's figures (non-finite,
# not opaque, mean, peak); false when raylib refused the scene.
still_report=""
still() {
    local output
    output=$("$scene_still" "$1" "${still_size[@]}" "$2" 2>&1) || true
    still_report=$(grep '^non_finite=' <<<"$output" | sed 's/[a-z_]*=//g') || true
    if [ -z "$still_report" ]; then
        say_fail "Mesa does not compile or link it (the demo shows black or white); raylib says:"
        grep -E 'WARNING|ERROR|error' <<<"$output" | sed 's/^/          /'
        return 1
    fi
}

# check_cut <scene>: the frame of the cut, before any uniform arrives, against the frame after it.
check_cut() {
    local scene=$1 non_finite mean next_non_finite next_mean _
    still "$scene" --first-frame || return 0
    read -r non_finite _ mean _ <<<"$still_report"
    still "$scene" "$next_frame_seconds" || return 0
    read -r next_non_finite _ next_mean _ <<<"$still_report"
    if [ "$non_finite" != 0 ]; then
        say_fail "on the frame of the cut (iTime 0, iResolution (0, 0)) $non_finite of ${still_size[0]}x${still_size[1]} pixels are NaN or infinite: guard divisions by iResolution"
    elif awk -v a="$mean" -v b="$next_mean" -v rise="$flash_mean_rise" 'BEGIN { exit !(a > b + rise) }'; then
        say_fail "flashes on the frame of the cut (iTime 0, iResolution (0, 0)): mean brightness $mean, against $next_mean a frame later"
    else
        say_ok "the frame of the cut (iTime 0, iResolution (0, 0)) has no NaN and no flash (mean $mean, a frame later $next_mean)"
    fi
    if [ "$next_non_finite" != 0 ]; then
        say_fail "at iTime $next_frame_seconds, ${still_size[0]}x${still_size[1]}, $next_non_finite pixels are NaN or infinite"
    fi
}

# check_loops <scene>: the loops a GPU could run without end.
check_loops() {
    local found line head
    found=$(/usr/bin/python3 "$root/tools/lib/scene_loops.py" "$1")
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        head=${line#*: }
        say_warn "line ${line%%:*}: the loop $head has no fixed bound the checker can see: a GPU runs it as long as it takes, and a driver that waits too long resets (the software renderer gives up early, so the picture here does not show it); count to a number or a constant"
    done <<<"$found"
    [ -n "$found" ] || say_ok "every loop counts to a fixed bound"
}

# bench_ratio <scene>: the scene's mean frame cost over a flat fill's, measured in the same run by
# the benchmark's scene program; nothing when it ran out of time.
bench_ratio() {
    timeout "$bench_limit_s" "$scene_bench" "$1" "${cost_size[@]}" 1 2>/dev/null |
        sed -n 's/.* mean_ratio=\([0-9.]*\).*/\1/p'
}

# check_cost <scene>: one frame within the limit, then the cost against the shipped scene's.
shipped_ratio=""
check_cost() {
    local scene=$1 status=0 ratio
    timeout "$frame_limit_s" "$scene_still" "$scene" "${cost_size[@]}" 10 >/dev/null 2>&1 || status=$?
    if [ "$status" -eq 124 ]; then
        say_fail "one ${cost_size[0]}x${cost_size[1]} frame takes more than $frame_limit_s s to draw on the software renderer: on a viewer's GPU the demo would freeze, or the driver reset"
        return
    fi
    [ -n "$shipped_ratio" ] || shipped_ratio=$(bench_ratio "$shipped_scene")
    ratio=$(bench_ratio "$scene")
    if [ -z "$ratio" ]; then
        say_warn "costs far more than a flat fill to draw: its measurement ran out of time after $bench_limit_s s (the shipped $(basename "$shipped_scene"): ${shipped_ratio:-?} times a flat fill); a viewer's GPU may not keep up"
    elif [ -n "$shipped_ratio" ] && awk -v r="$ratio" -v s="$shipped_ratio" -v k="$far_above_shipped" 'BEGIN { exit !(r > k * s) }'; then
        say_warn "costs $ratio times a flat fill to draw at ${cost_size[0]}x${cost_size[1]}, more than $far_above_shipped times the shipped $(basename "$shipped_scene")'s $shipped_ratio, measured in the same run: a viewer's GPU may not keep up"
    else
        say_ok "costs $ratio times a flat fill to draw at ${cost_size[0]}x${cost_size[1]} (the shipped $(basename "$shipped_scene"): ${shipped_ratio:-?})"
    fi
}

source "$root/tools/lib/session.sh"
session_begin
trap session_stop EXIT
session_start_display 640x480

for scene in "$@"; do
    scene=$(plain_path "$scene")
    echo "$scene"
    scene_failed=no
    scene_warnings=0
    # The demo's own check of an asset path, which the still renderer applies.
    if refused=$("$scene_still" --check "$scene"); then
        if check_source "$scene"; then
            check_loops "$scene"
            # The cost first: a scene that takes seconds a frame would hold up the rest.
            check_cost "$scene"
            [ "$scene_failed" = yes ] || check_cut "$scene"
        fi
    else
        say_fail "${refused#"$scene" }: the demo shows white"
    fi
    if [ "$scene_failed" = yes ]; then
        failures=$((failures + 1))
        echo "$scene: NOT fit to be a scene"
    elif [ "$scene_warnings" -gt 0 ]; then
        echo "$scene: fit to be a scene, with $scene_warnings warning(s) above"
    else
        echo "$scene: fit to be a scene"
    fi
done
[ "$failures" -eq 0 ] || exit 1
