#!/usr/bin/env bash
# Writes THIRD-PARTY-NOTICES: the copyright and licences of what the demo's programs contain,
# raylib (with the libraries it bundles, such as miniaudio for sound output and dr_mp3 for
# the score) and GLFW, taken whole from the copyright files of the Debian source packages
# that tools/lib/deps.sh fetched for the build, and what Morvask changes in them: raylib's
# patches (platform/raylib/, each summed up by the first paragraph of its header). With
# --windows, for the Windows program, also the MinGW-w64 runtime that the cross compiler links
# into it, from this machine's Debian package. Installs what it needs first where it is missing:
# the build group of tools/lib/packages.sh, which fetches the sources, and for --windows the
# windows group.
# Usage: tools/make-notices.sh [--windows] [OUT]   (default: THIRD-PARTY-NOTICES in the checkout)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
windows=no
if [ "${1:-}" = --windows ]; then
    windows=yes
    shift
fi
out=${1:-"$root/THIRD-PARTY-NOTICES"}
mingw_copyright=/usr/share/doc/mingw-w64-x86-64-dev/copyright
source "$root/tools/lib/deps.sh"
source "$root/tools/lib/ready.sh"
if [ "$windows" = yes ]; then ready_packages build windows; else ready_packages build; fi
deps_fetch_sources

# raylib_changes: each raylib patch's file name and the first paragraph of its header, indented.
raylib_changes() {
    local patch
    for patch in "$deps_raylib_patches"/*.patch; do
        printf '  - platform/raylib/%s:\n' "$(basename "$patch")"
        sed '/^$/q' "$patch" | fmt -w 86 | sed '/^$/d; s/^/      /'
    done
}

{
    cat <<TEXT
Third-party notices for Morvask

The Morvask programs contain these libraries, linked into them:

- raylib $deps_raylib_version (Debian source package version), by Ramon Santamaria and others,
  under the zlib licence. raylib includes further libraries, among them miniaudio (sound
  output) and dr_mp3 (MP3 decoding), which the demo uses to play its score; each is listed
  with its licence in raylib's copyright file below. For every platform raylib is built
  modified by these patches in Morvask's source, each of which explains itself; so its MP3
  decoder, dr_mp3, is a modified version:
$(raylib_changes)
- GLFW $deps_glfw_version (Debian source package version), by Marcus Geelnard, Camilla Löwy
  and others, under the zlib licence. For Linux it is built with one small change, the file
  platform/linux/glfw-wayland-no-seat.patch in Morvask's source, which explains it.

What follows are the two packages' copyright files as Debian ships them (debian/copyright),
unchanged.

TEXT
    for package in raylib glfw3; do
        src=$([ "$package" = raylib ] && echo "$deps_raylib_src" || echo "$deps_glfw_src")
        printf '======================================================================\n'
        printf '%s: debian/copyright\n' "$package"
        printf '======================================================================\n\n'
        cat "$src/debian/copyright"
        printf '\n'
    done
    if [ "$windows" = yes ]; then
        cat <<TEXT
======================================================================
The Windows program: the MinGW-w64 runtime
======================================================================

The Windows program, morvask.exe, is linked statically with the MinGW-w64 runtime (its C
runtime start-up code and winpthreads, the POSIX threads for Windows that the sound output
runs on) and with GCC's runtime libraries (libgcc and libstdc++, under the GPL with the GCC
Runtime Library Exception, which asks for no notice). The MinGW-w64 runtime's copyright file
as Debian ships it (package mingw-w64-x86-64-dev), unchanged:

TEXT
        cat "$mingw_copyright"
    fi
} >"$out"
echo "$out"
