#!/usr/bin/env bash
# The Debian package as a Debian or Ubuntu user gets it. CPack makes it from this build; lintian
# finds no error in it; it holds exactly the expected files, laid out as Debian lays out games,
# with the program and the launcher executable, a changelog of its version, and a dependency on
# the package of every library the program links. Then dpkg installs it into a throwaway copy of
# the system (overlays on /usr, /etc and /var in a mount namespace of the test's own): `morvask`
# is on the PATH, and its desktop entry, started as a desktop starts it from an empty folder
# elsewhere, shows the first scene full screen on a virtual display and quits on Escape with
# status 0. Afterwards the machine is as it was: dpkg knows of no other morvask than before, and
# none of the package's paths appeared.
# Needs root (for the mount namespace), util-linux (unshare), dpkg, lintian, and what
# linux-package.sh needs.
# Usage: debian-package.sh <build folder> <package file name> <work folder>
set -euo pipefail

build=$(realpath "$1")
file_name=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/demo.sh"
source "$here/package-lib.sh"
readonly user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games  # Debian's for a user

# --- Installed in the throwaway system (this script again, in its own mount namespace) --------
if [ "${MORVASK_THROWAWAY_SYSTEM:-}" = yes ]; then
    deb=$4
    # The overlays' upper layers live in a tmpfs mounted in this namespace only: both go with it.
    mount -t tmpfs morvask-throwaway "$work/system"
    for folder in usr etc var; do
        mkdir -p "$work/system/$folder/upper" "$work/system/$folder/work"
        mount -t overlay morvask-throwaway -o \
            "lowerdir=/$folder,upperdir=$work/system/$folder/upper,workdir=$work/system/$folder/work" "/$folder"
    done
    dpkg -i "$deb" >"$work/dpkg-install.log" 2>&1 || fail "dpkg -i failed (log: $work/dpkg-install.log)"
    [ "$(dpkg-query -W -f='${Status}' morvask)" = "install ok installed" ] || fail "dpkg does not list morvask installed"
    ok "dpkg installed it ($(dpkg-query -W -f='${Version}' morvask)) with its dependencies met"
    found=$(PATH=$user_path command -v morvask) || fail "no morvask on a user's PATH ($user_path)"
    [ "$found" = /usr/games/morvask ] || fail "morvask on the PATH is $found, wanted /usr/games/morvask"
    ok "morvask is on a user's PATH: $found"
    desktop-file-validate /usr/share/applications/morvask.desktop || fail "the installed desktop entry is not valid"

    demo_session_begin "$work/run"
    session_start_sound
    mkdir "$work/run/elsewhere"
    demo_start /usr/bin/python3 "$work/run/elsewhere" "$work/run/desktop-entry.log" \
        "$here/start-desktop-entry.py" /usr/share/applications/morvask.desktop
    window=$(demo_window)
    check_window "$window"
    wait_for_screen picture 25
    ok "the desktop entry: the first scene (peak and mean: $screen_seen)"
    demo_quit_with_escape run
    exit 0
fi

# --- The package ------------------------------------------------------------------------------
[ "$(id -u)" -eq 0 ] || fail "needs root: it installs the package into a throwaway copy of the system"
rm -rf "$work"
mkdir -p "$work"
deb=$(make_package "$build" "$work" "$file_name" DEB)

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || fail "lintian found errors: $(grep '^E:' "$work/lintian.log" | tr '\n' ' ')"
ok "lintian: no errors ($(grep -c '^W:' "$work/lintian.log" || true) warnings)"

dpkg-deb -c "$deb" | awk '{ print $6 }' | check_listing . usr/games/morvask usr/lib/games/morvask/morvask \
    usr/share/applications/morvask.desktop usr/share/icons/hicolor/256x256/apps/morvask.png \
    usr/share/games/morvask/beam2.fs usr/share/games/morvask/beam3.fs usr/share/games/morvask/sfx/ambient.mp3 \
    usr/share/man/man6/morvask.6.gz usr/share/doc/morvask/README usr/share/doc/morvask/copyright \
    usr/share/doc/morvask/changelog.gz
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
for program in usr/games/morvask usr/lib/games/morvask/morvask; do
    [ -x "$work/unpacked/$program" ] || fail "/$program is not executable"
done
version=$(dpkg-deb -f "$deb" Version)
zcat "$work/unpacked/usr/share/doc/morvask/changelog.gz" | head -n1 | grep -qF "morvask ($version)" ||
    fail "the changelog's latest entry is not of version $version"
ok "the program and the launcher are executable; the changelog is of version $version"

# Each library the program links, as the dynamic loader finds it here, comes from a package the
# Debian package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
program=$work/unpacked/usr/lib/games/morvask/morvask
for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$program" | awk -v name="$library" '$1 == name { print $3 }')
    # With merged /usr, dpkg knows each library under /lib or /usr/lib, the way its package has it.
    owner=$(dpkg -S "$path" "/usr$path" "${path#/usr}" 2>/dev/null | head -n1 | sed 's/[:,].*//') || true
    [ -n "$owner" ] || fail "no installed package holds $library ($path), which the program links"
    tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$owner" ||
        fail "Depends ($depends) leaves out $owner, which holds $library"
done
ok "Depends names the package of every library the program links: $depends"

# --- Installed, in a throwaway system, and the machine as it was afterwards -------------------
# What the machine has of morvask: dpkg's record, and which of the package's paths exist.
machine_state() {
    dpkg-query -W -f='${Status} ${Version}\n' morvask 2>/dev/null || echo "unknown to dpkg"
    dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | while read -r path; do
        [ -e "$path" ] && echo "present $path" || echo "absent $path"
    done
}
machine_state >"$work/machine-before.txt"
mkdir "$work/system"
status=0
MORVASK_THROWAWAY_SYSTEM=yes unshare --mount --propagation private bash "$0" "$build" "$file_name" "$work" "$deb" ||
    status=$?
machine_state >"$work/machine-after.txt"
rmdir "$work/system"
[ "$status" -eq 0 ] || exit "$status"
diff "$work/machine-before.txt" "$work/machine-after.txt" >"$work/machine.diff" ||
    fail "the machine changed: $(tr '\n' ' ' <"$work/machine.diff")"
ok "the machine is as it was: $(head -n1 "$work/machine-after.txt"), none of the package's files installed"
