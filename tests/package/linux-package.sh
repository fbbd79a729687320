#!/usr/bin/env bash
# The Linux release package as a viewer gets it. CPack makes it from this build; it holds
# exactly the expected files; its README.txt names every library the program and the preview
# beside it link and the oldest glibc they run on; its desktop entry is valid. Unpacked into an
# empty folder, the launcher started from another folder, and then the desktop entry started as
# a desktop starts it, each show the first scene full screen on a virtual display and quit on
# Escape with status 0.
# Needs what tools/lib/session.sh and tools/lib/demo.sh need, cpack, binutils, desktop-file-utils
# and python3-gi.
# Usage: linux-package.sh <build folder> <package name> <work folder>
set -euo pipefail

build=$(realpath "$1")
name=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
source "$here/package-lib.sh"

demo_session_begin "$work"
archive=$(make_package "$build" "$work" "$name.tar.gz" TGZ)
tar tzf "$archive" | check_listing "$name" LICENSE README.txt THIRD-PARTY-NOTICES beam2.fs beam3.fs morvask \
    morvask-preview morvask.desktop morvask.png morvask.sh sfx/ambient.mp3

mkdir "$work/unpacked"
tar xzf "$archive" -C "$work/unpacked"
folder=$work/unpacked/$name
[ -x "$folder/morvask" ] && [ -x "$folder/morvask.sh" ] && [ -x "$folder/morvask-preview" ] ||
    fail "the program, the launcher or the preview is not executable"

# README.txt against the programs: each library they link, and their newest glibc symbol version.
for program in morvask morvask-preview; do
    for library in $(readelf -d "$folder/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        grep -qF "$library" "$folder/README.txt" || fail "README.txt does not name $library, which $program links"
    done
    glibc=$(objdump -T "$folder/$program" | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -V | tail -n1)
    grep -qF "glibc $glibc or later" "$folder/README.txt" ||
        fail "README.txt does not say \"glibc $glibc or later\", which $program needs"
    ok "README.txt names the libraries $program links ($(readelf -d "$folder/$program" | grep -c NEEDED)) and glibc $glibc"
done
desktop-file-validate "$folder/morvask.desktop" || fail "morvask.desktop is not a valid desktop entry"
ok "morvask.desktop is a valid desktop entry"

# run_from_elsewhere <what> <program> [arguments...]: started from an empty folder elsewhere.
run_from_elsewhere() {
    local what=$1 window
    shift
    rm -rf "$work/elsewhere"
    mkdir "$work/elsewhere"
    demo_start "$1" "$work/elsewhere" "$work/$what.log" "${@:2}"
    window=$(demo_window)
    check_window "$window"
    wait_for_screen picture 25
    ok "$what: the first scene (peak and mean: $screen_seen)"
    demo_quit_with_escape "run of $what"
}

session_start_sound
run_from_elsewhere launcher "$folder/morvask.sh"
run_from_elsewhere desktop-entry /usr/bin/python3 "$here/start-desktop-entry.py" "$folder/morvask.desktop"
