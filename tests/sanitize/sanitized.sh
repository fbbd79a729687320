#!/usr/bin/env bash
# Runs the sanitizer build's programs under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, set so that any finding ends the program with a failure status:
#   unit         its unit tests, the demo's and the preview's, and those of raylib's sound loading;
#   short-run    its demo from the assets on a virtual display and sound device, quit with Escape
#                a few seconds in;
#   preview-run  its preview on a copy of the assets, the same way, with a jump to the second
#                scene, a broken save of the first and its fix in between.
# Only the leaks listed in lsan.supp are allowed, and only as many as the program holds by design.
# Needs what tools/lib/session.sh and tools/lib/demo.sh need.
# Usage: sanitized.sh <unit|short-run|preview-run> <sanitizer build folder> <assets folder> <work folder>
set -euo pipefail

run=$1
build=$2
assets=$3
work=$4
here=$(cd "$(dirname "$0")" && pwd)
readonly run_seconds=3
# The scene shaders held at the end: the demo's two; the preview's two on screen and the second
# link of its second scene, never fed, which it draws on the frame of the cut.
held_scene_shaders=2
[ "$run" != preview-run ] || held_scene_shaders=3

tests=$build/tests/unit/morvask_tests
raylib_tests=$build/tests/unit/morvask_raylib_tests
program=$build/morvask
[ "$run" != preview-run ] || program=$build/morvask-preview
if [ ! -x "$tests" ] || [ ! -x "$raylib_tests" ] || [ ! -x "$program" ]; then
    echo "FAIL  no sanitizer build in $build: make it with tools/setup.sh -p sanitize (tools/test.sh does)" >&2
    exit 1
fi

# Stop at the first finding of any of the three, with a stack and a status that fails.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=1

case $run in
unit)
    "$tests" --gtest_brief=1
    exec "$raylib_tests" --gtest_brief=1
    ;;
short-run | preview-run) ;;
*)
    echo "FAIL  unknown run $run" >&2
    exit 1
    ;;
esac

source "$here/../../tools/lib/demo.sh"
demo_session_begin "$work"

# Closing the window unloads Mesa's GL driver, and whatever it still held in its own variables
# would then be reported as leaked, with no stack to tell where from. Loaded ahead of the demo,
# the driver stays to the end; the sanitizer runtime has to come first.
asan_runtime=$(ldd "$program" | awk '/libasan/ { print $3 }')
gl_driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
[ -f "$asan_runtime" ] && [ -f "$gl_driver" ] ||
    fail "no sanitizer runtime ($asan_runtime) or Mesa driver ($gl_driver) to load ahead of the demo"
printf '#!/bin/sh\nLD_PRELOAD="%s %s" exec "%s"\n' "$asan_runtime" "$gl_driver" "$(realpath "$program")" \
    >"$work/morvask"
chmod +x "$work/morvask"

session_start_sound
if [ "$run" = short-run ]; then
    demo_start "$work/morvask" "$assets" "$work/demo.log"
    demo_window >/dev/null
    wait_for_screen lit 60
    sleep "$run_seconds"
else
    # The preview on a copy of the assets, whose first scene is saved broken and then fixed.
    cp -r "$assets" "$work/assets"
    demo_start "$work/morvask" "$work/assets" "$work/demo.log"
    wait_for_screen lit 60
    xdotool key 2
    sed -i 's/smoothstep/smoothstp/' "$work/assets/beam2.fs"
    session_wait_for "the broken save" 100 grep -q 'beam2.fs does not compile' "$work/demo.log.stderr"
    cp "$assets/beam2.fs" "$work/assets/beam2.fs"
    compiled_again() { [ "$(grep -c 'beam2.fs compiled' "$work/demo.log.stderr")" -ge 2 ]; }
    session_wait_for "the fix" 100 compiled_again
    xdotool key Home
    sleep "$run_seconds"
fi
wait_for_screen lit 1
xdotool key Escape
# The leak check at the end takes its time: this is no measure of how fast Escape is answered.
demo_wait_exit 60
if [ "$demo_status" -ne 0 ]; then
    cat "$work/demo.log.stderr" >&2
    fail "exit status $demo_status, wanted 0: a sanitizer finding, see above"
fi
# The suppressions that matched, as LeakSanitizer counts them: exactly the scene shaders the
# program holds at its end (lsan.supp). One more is a shader that a reload, a failed load or a jump
# left behind without unloading it, which the suppression would otherwise hide.
used=$(sed -n '/Suppressions used:/,$p' "$work/demo.log.stderr")
echo "$used"
held=$(awk '$3 == "LoadShaderFromMemory" { print $1 }' <<<"$used")
[ "${held:-0}" -eq "$held_scene_shaders" ] ||
    fail "LeakSanitizer found ${held:-0} scene shaders' uniform tables left at the end, wanted the $held_scene_shaders it holds: a shader was not unloaded (log: $work/demo.log.stderr)"
ok "$run: a run of $run_seconds s and Escape: status 0, no sanitizer finding, the $held_scene_shaders scene shaders held to the end"
