#!/usr/bin/env bash
# Checks scene files written to replace beam2.fs or beam3.fs, and says in plain words what is
# wrong with each: whether it is a GLSL 3.30 core fragment shader that compiles, whether it takes
# iTime as a float and iResolution as a vec2, whether it reads inputs raylib does not provide,
# whether it is written in another shader site's convention (and the command that converts it),
# whether the frame it is cut in on (iTime 0, iResolution (0, 0)) shows NaN or a flash, and
# what it costs to draw: a frame that takes seconds fails, and loops that never end, have no
# fixed bound or run more rounds than a frame has room for, and a cost far above the shipped
# scenes', are warned of, since a viewer's GPU could stall on them. The compilers' messages are
# shown whatever bytes the scene holds, made printable.
# The judgements are the scene rules' (tools/scene_rules/, which the preview shares); glslang
# compiles the scene as a second opinion beside the driver. Renders on a virtual display of its
# own (Xvfb, Mesa). Sets up what it needs first where it is missing (tools/lib/ready.sh): the
# scenes group of the package list (glslang) and the preset's build.
# Usage: tools/check-scene.sh [-p PRESET] [--] SCENE.fs...
#   -p  the build whose scene_rules, scene_still and bench/scene_bench run, by its preset in CMakePresets.json (default: default)
#   --  ends the options, so that a scene whose name begins with a dash can follow
# Exit status: 0 when every scene passes, 1 when one fails, 2 when the checks cannot run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -ge 1 ] || bad_argument "no scene to check"
ready_packages scenes
ready_build "$preset" scene_rules scene_still bench/scene_bench
scene_rules=$build/scene_rules
scene_still=$build/scene_still
scene_bench=$build/bench/scene_bench

# The frame of the cut against the frame after it, at an ordinary window size.
readonly still_size=(640 360)
readonly next_frame_seconds=0.0167
# The cost: one frame at a small size must come within this many seconds on the software
# renderer, and the scene's cost against a flat fill is measured there beside the costlier of the
# shipped scenes'.
readonly cost_size=(320 180)
readonly frame_limit_s=20
readonly bench_limit_s=90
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

# say_findings: the scene rules' lines ("ok|note|warn|FAIL<tab>words") on standard input, said;
# fed by a here-string, not a pipe, so that a failure it says counts in this shell.
say_findings() {
    local mark words
    while IFS=$'\t' read -r mark words; do
        case $mark in
        ok) say_ok "$words" ;;
        note) say_note "$words" ;;
        warn) say_warn "$words" ;;
        FAIL) say_fail "$words" ;;
        esac
    done
}

# shown_name <path>: the path as the checker prints it, quoted as bash would type it where it
# holds a line break or another control character, so that it stays on its line.
shown_name() {
    if [[ $1 == *[[:cntrl:]]* ]]; then printf '%q' "$1"; else printf '%s' "$1"; fi
}

# compiler_lines <pattern>: the compiler's lines on standard input that match, indented, made
# printable (a compiler quotes the scene's bytes as they are).
compiler_lines() {
    { grep -a -E "$1" || true; } | sed 's/^/          /' | printable
}

# check_source <scene>: the scene rules on its text, then whether it compiles (glslang, a
# compiler other than the driver's); false when it cannot be rendered. glslang reads it through a
# link of a plain name, whose messages then name the scene as the checker prints it.
check_source() {
    local scene=$1 findings messages line name
    name=$(shown_name "$scene")
    if ! findings=$("$scene_rules" "$scene"); then
        say_findings <<<"$findings"
        return 1
    fi
    say_findings <<<"$findings"
    # Written for another shader site: the command that converts this one.
    if grep -qF "tools/convert-scene.sh converts it" <<<"$findings"; then
        echo "        to convert it: tools/convert-scene.sh $(printf '%q %q' "$scene" "${scene%.fs}-converted.fs")"
    fi
    ln -sfn "$(realpath -- "$scene")" "$session_dir/scene.fs"
    if ! messages=$(cd "$session_dir" && glslangValidator -S frag -l -q scene.fs 2>&1); then
        say_fail "does not compile as a fragment shader (the demo shows black); the compiler says:"
        while IFS= read -r line; do echo "${line//scene.fs:/$name:}"; done <<<"$messages" | compiler_lines 'ERROR|WARNING'
        return 1
    fi
    say_ok "compiles as a GLSL fragment shader"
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
        compiler_lines 'WARNING|ERROR|error' <<<"$output"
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
    local pixels=$((still_size[0] * still_size[1]))
    say_findings <<<"$("$scene_rules" --cut "$scene" "$non_finite" "$pixels" "$mean" "$next_non_finite" \
        "$pixels" "$next_mean" "$next_frame_seconds")"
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
    # Mesa refuses it (glslang took it): the frame of the cut says so, with raylib's words.
    [ "$status" -eq 0 ] || return 0
    [ -n "$shipped_ratio" ] || shipped_ratio=$(bench_ratio "$shipped_scene")
    ratio=$(bench_ratio "$scene")
    say_findings <<<"$("$scene_rules" --cost "${ratio:--1}" "${shipped_ratio:-0}" \
        "$(basename "$shipped_scene")" "${cost_size[0]}x${cost_size[1]}" "$bench_limit_s")"
}

source "$root/tools/lib/session.sh"
session_begin
trap session_stop EXIT
session_start_display 640x480

for scene in "$@"; do
    scene=$(plain_path "$scene")
    name=$(shown_name "$scene")
    echo "$name"
    scene_failed=no
    scene_warnings=0
    # The demo's own check of an asset path, which the still renderer applies.
    if refused=$("$scene_still" --check "$scene"); then
        if check_source "$scene"; then
            # The cost first: a scene that takes seconds a frame would hold up the rest.
            check_cost "$scene"
            [ "$scene_failed" = yes ] || check_cut "$scene"
        fi
    else
        say_fail "${refused#"$scene" }: the demo shows white"
    fi
    if [ "$scene_failed" = yes ]; then
        failures=$((failures + 1))
        echo "$name: NOT fit to be a scene"
    elif [ "$scene_warnings" -gt 0 ]; then
        echo "$name: fit to be a scene, with $scene_warnings warning(s) above"
    else
        echo "$name: fit to be a scene"
    fi
done
[ "$failures" -eq 0 ] || exit 1
