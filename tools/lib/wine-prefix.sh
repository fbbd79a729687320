#!/usr/bin/env bash
# The wine prefix that the Windows program's runs share: made fresh once per test run, after
# checking that there is a wine and a program to run in it, and removed at the end (it takes
# some 700 MB). Windows in the prefix are left unmanaged: with no window manager on the test
# display, wine would otherwise wait two seconds for one to withdraw each window it hides. A
# crash starts no debugger, which could wait for ever: the process ends with its exception code.
# Usage: tools/lib/wine-prefix.sh make <morvask.exe> | tools/lib/wine-prefix.sh remove
# Environment: WINEPREFIX, the prefix's folder.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
source "$here/report.sh"
source "$here/wine.sh"
command -v wine >/dev/null && command -v wineserver >/dev/null ||
    fail "no wine here: install the Debian package wine (tools/setup.sh does)"

case $1 in
make)
    exe=$2
    [ -f "$exe" ] || fail "no Windows program at $exe: build it with tools/build-windows.sh," \
        "which needs the Debian package g++-mingw-w64-x86-64-posix"
    rm -rf "$WINEPREFIX"
    # No display: nothing of the prefix's set-up needs one or shows a window.
    env -u DISPLAY wine wineboot --init
    env -u DISPLAY wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
    env -u DISPLAY wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f
    wineserver --wait
    ok "wine prefix made in $WINEPREFIX"
    ;;
remove)
    # The last run's server may still be ending its processes.
    [ ! -d "$WINEPREFIX" ] || wineserver --wait
    rm -rf "$WINEPREFIX"
    ok "wine prefix removed"
    ;;
*) fail "no such step: $1" ;;
esac
