#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Morvask, then configures and builds it.
# Installs the Debian packages it needs (as root, or through sudo), builds GLFW and raylib from
# Debian's source packages (tools/deps.sh) when no raylib 5.5 or later is installed, and reuses
# that build. With --sanitizers it makes the AddressSanitizer and UndefinedBehaviorSanitizer
# build instead, on a GLFW and raylib built with the same instrumentation (always the cached build).
# Usage: tools/setup.sh [--sanitizers] [build-dir]   (default: build, or build-asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/deps.sh"
glfw_patch=$root/platform/linux/glfw-wayland-no-seat.patch
sanitizers=no
if [ "${1:-}" = --sanitizers ]; then
    sanitizers=yes
    shift
fi
if [ "$sanitizers" = yes ]; then
    build=${1:-"$root/build-asan"}
    variant_suffix=linux-asan
    # The instrumentation CMakeLists.txt's MORVASK_SANITIZERS gives the demo, with line numbers,
    # at the optimisation the sanitizers suggest, which also keeps the compilation short.
    deps_args=(-DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -g"
        -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG")
    project_args=(-DMORVASK_SANITIZERS=ON)
else
    build=${1:-"$root/build"}
    variant_suffix=linux
    deps_args=()
    project_args=()
fi

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Build tools and libraries, the sound libraries the demo opens at run time, and what the
# tests and tools drive: a virtual display, a sound server, screen and sound capture.
packages=(
    cmake g++ make pkg-config dpkg-dev patch ca-certificates
    libx11-dev libxcursor-dev libxi-dev libxinerama-dev libxrandr-dev libgl-dev libglvnd-dev
    libwayland-dev libxkbcommon-dev
    libgl1-mesa-dri libasound2 libpulse0
    libgtest-dev libgmock-dev
    xvfb xauth x11-utils xdotool wmctrl openbox
    pulseaudio pulseaudio-utils
    ffmpeg sox libsox-fmt-mp3 lame imagemagick glslang-tools python3-numpy fonts-dejavu-core
    # Windows: the MinGW-w64 cross compilers (POSIX threads) and wine to run what they build.
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64
    # The web: Debian's emscripten and a browser to run the build in.
    emscripten chromium
    # Wayland: a headless compositor or two, a screenshot and a key for them.
    sway grim wtype weston
    # The Linux package: its desktop entry checked and started as a desktop would.
    desktop-file-utils python3-gi gir1.2-glib-2.0
    # Benchmark plots.
    python3-matplotlib
    # Fuzzing (tools/fuzz.sh): clang with libFuzzer and its sanitizer runtimes; llvm for the
    # symbolizer that names the lines in a finding's stack.
    clang libclang-rt-14-dev llvm
)

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# GLFW with both its X11 and Wayland backends, whose libraries it loads at run time, patched so
# that a Wayland session without a seat does not crash it; then raylib on that GLFW. Both
# static, into the given prefix; further arguments go to both CMake configurations.
build_raylib() {
    local prefix=$1 glfw_src="$1.glfw-src"
    shift
    rm -rf "$glfw_src"
    cp -r "$deps_glfw_src" "$glfw_src"
    if patch -p1 -s --dry-run -d "$glfw_src" <"$glfw_patch" >/dev/null; then
        patch -p1 -s -d "$glfw_src" <"$glfw_patch"
    else
        echo "setup: WARNING: $glfw_patch does not apply to GLFW $deps_glfw_version; built without" \
            "it, so a Wayland session without a seat may crash the demo"
    fi
    deps_build_glfw_raylib "$prefix" "$glfw_src" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DGLFW_BUILD_WAYLAND=ON -DGLFW_BUILD_X11=ON -DOpenGL_GL_PREFERENCE=GLVND "$@"
    rm -rf "$glfw_src"
}

# Sets prefix. Once GLFW and raylib have been fetched, their cached build (made here once, in a
# folder named by their versions); before that, an installed raylib 5.5 or later (prefix
# empty), else fetch and build. The sanitizer build always uses its own instrumented build. The
# links "linux" and "linux-asan" in the cache name the builds in use, for CMakePresets.json.
prefix=""
choose_raylib_prefix() {
    if [ "$sanitizers" = no ] && [ ! -f "$deps_cache/sources/selected" ] &&
        cmake -S "$root/tools/find-raylib" -B "$build/find-raylib" >/dev/null 2>&1; then
        return 0
    fi
    deps_fetch_sources
    prefix=$deps_cache/$deps_variant-$variant_suffix
    deps_variant_ready "$prefix" || build_raylib "$prefix" "${deps_args[@]}"
    ln -sfn "$(basename "$prefix")" "$deps_cache/$variant_suffix"
}

# The Wayland tests run their compositors as this unprivileged user: sway refuses to run as root.
add_wayland_test_user() {
    [ "$(id -u)" -eq 0 ] || return 0
    id morvask-wayland >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin morvask-wayland
}

install_packages
add_wayland_test_user
choose_raylib_prefix
# raylib and GLFW also by their folders: a build folder configured before keeps the packages it
# found, and would go on linking a build of raylib made without its current patches.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${prefix:+-DCMAKE_PREFIX_PATH="$prefix"} \
    ${prefix:+-Draylib_DIR="$prefix/lib/cmake/raylib"} ${prefix:+-Dglfw3_DIR="$prefix/lib/cmake/glfw3"} \
    "${project_args[@]}" ${MORVASK_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
