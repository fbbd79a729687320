#!/usr/bin/env bash
# The Windows release package as a viewer gets it: CPack makes the zip from the cross build; it
# holds exactly the expected files; unpacked into an empty folder, its morvask.exe started there
# (as a double-click starts it) under wine shows the first scene full screen on a virtual
# display and quits on Escape with status 0.
# Needs what tools/lib/session.sh and tools/lib/demo.sh need, cpack, unzip and wine; the wine
# prefix comes from tools/lib/wine-prefix.sh (WINEPREFIX).
# Usage: windows-package.sh <Windows build folder> <package name> <work folder>
set -euo pipefail

build=$(realpath "$1")
name=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
source "$here/package-lib.sh"

[ -f "$build/CPackConfig.cmake" ] || fail "no Windows build in $build: tools/build-windows.sh makes it"
demo_session_begin "$work"
archive=$(make_package "$build" "$work" "$name.zip")
unzip -Z1 "$archive" | check_listing "$name" LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt beam2.fs beam3.fs \
    morvask.exe morvask-preview.exe sfx/ambient.mp3
unzip -p "$archive" "$name/THIRD-PARTY-NOTICES.txt" |
    grep -q 'MinGW-w64 runtime' || fail "THIRD-PARTY-NOTICES.txt does not name the MinGW-w64 runtime"
ok "THIRD-PARTY-NOTICES.txt names the MinGW-w64 runtime linked into the program"

mkdir "$work/unpacked"
unzip -q "$archive" -d "$work/unpacked"
folder=$work/unpacked/$name
session_start_sound
export MORVASK_EXE=$folder/morvask.exe
demo_start "$here/../../tools/lib/wine-morvask.sh" "$folder" "$work/demo.log"
window=$(demo_window)
check_window "$window"
wait_for_screen picture 40
ok "the first scene (peak and mean: $screen_seen)"
demo_quit_with_escape run
