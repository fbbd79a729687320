#!/usr/bin/env bash
# Cross-builds the Windows program, morvask.exe (64-bit, GUI subsystem, linked statically), and
# the scene author's preview beside it, morvask-preview.exe (a console program), with MinGW-w64
# and the project's own CMake (the windows preset, into its folder). GLFW 3.4 and raylib are
# cross-built once, from the same Debian sources as the Linux build, into a folder of their own
# in the dependency cache. Sets up what it needs first: the build and windows groups of the
# package list (tools/lib/packages.sh: MinGW-w64, and wine to run what it builds). Prints the paths
# of the two .exe files, morvask.exe's last.
# Usage: tools/build-windows.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/deps.sh"
source "$root/tools/lib/ready.sh"
[ $# -eq 0 ] || { usage >&2; exit 2; }
ready_packages build windows
out=$(preset_folder windows)

deps_fetch_sources
deps_prefix="$deps_cache/$deps_variant-windows-x64"
deps_variant_ready "$deps_prefix" || deps_build_glfw_raylib "$deps_prefix" "$deps_glfw_src" \
    -DCMAKE_TOOLCHAIN_FILE="$root/platform/windows/mingw-w64-x86_64.cmake" >&2
# The link the windows preset builds with.
ln -sfn "$(basename "$deps_prefix")" "$deps_cache/windows-x64"
export MORVASK_DEPS_CACHE=$deps_cache

# The programs alone: the tests, the benchmark and the score tools are built for Linux only.
# A failed build leaves no older program behind to be taken for this one.
# Its notices name the MinGW-w64 runtime linked into it too, for the package (tools/package.sh).
exe=$out/morvask.exe
preview_exe=$out/morvask-preview.exe
if ! {
    mkdir -p "$out" && "$root/tools/make-notices.sh" --windows "$out/THIRD-PARTY-NOTICES" >/dev/null &&
        cd "$root" && cmake --preset windows && cmake --build --preset windows -j"$(nproc)"
} >&2; then
    rm -f "$exe" "$preview_exe"
    exit 1
fi
echo "$preview_exe"
echo "$exe"
