#!/usr/bin/env bash
# The Windows program as a Windows user receives it: a 64-bit GUI-subsystem executable (no
# console window) that imports only DLLs every Windows has, so it runs with no runtime beside it.
# Needs binutils-mingw-w64-x86-64. Usage: check-exe.sh <morvask.exe>
set -euo pipefail

exe=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" >/dev/null ||
    fail "no $objdump here: install the Debian package binutils-mingw-w64-x86-64"
[ -f "$exe" ] || fail "no Windows program at $exe: build it with tools/build-windows.sh," \
    "which needs the Debian package g++-mingw-w64-x86-64-posix"

headers=$("$objdump" -p "$exe")
grep -q '^architecture: i386:x86-64' <<<"$("$objdump" -f "$exe")" ||
    fail "$exe is not a 64-bit x86 program"
subsystem=$(awk '$1 == "Subsystem" { print $2 }' <<<"$headers")
[ "$subsystem" = 00000002 ] || fail "subsystem $subsystem, wanted 00000002 (Windows GUI)"
ok "64-bit Windows GUI program"

# The system's own DLLs; anything else (libstdc++-6, libwinpthread-1, glfw3, raylib) would have
# to be shipped beside the program.
system_dlls='^(kernel32|user32|gdi32|opengl32|winmm|shell32|advapi32|ole32|msvcrt|ucrtbase'
system_dlls+='|api-ms-win-crt-[a-z-]+-l1-1-0)\.dll$'
dlls=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
others=$(tr 'A-Z' 'a-z' <<<"$dlls" | grep -Ev "$system_dlls" || true)
[ -z "$others" ] || fail "imports DLLs that are not part of Windows: $(echo $others)"
ok "imports only system DLLs: $(echo $dlls)"
echo "      size $(stat -c %s "$exe") bytes"
