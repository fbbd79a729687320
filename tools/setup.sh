#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Morvask, then configures and builds it.
# Installs the Debian packages it needs (as root, or through sudo), builds GLFW 3.4 and raylib
# from Debian's source packages when no raylib 5.5 or later is installed, and reuses that build.
# With --sanitizers it makes the AddressSanitizer and UndefinedBehaviorSanitizer build instead,
# on a GLFW and raylib built with the same instrumentation (always the cached build).
# Usage: tools/setup.sh [--sanitizers] [build-dir]   (default: build, or build-asan)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/deps.sh"
sanitizers=no
if [ "${1:-}" = --sanitizers ]; then
    sanitizers=yes
    shift
fi
if [ "$sanitizers" = yes ]; then
    build=${1:-"$root/build-asan"}
    deps_prefix="$deps_cache/raylib-6.0-glfw-3.4-asan"
    # The instrumentation CMakeLists.txt's MORVASK_SANITIZERS gives the demo, with line numbers,
    # at the optimisation the sanitizers suggest, which also keeps the compilation short.
    deps_args=(-DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -g"
        -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG")
    project_args=(-DMORVASK_SANITIZERS=ON)
else
    build=${1:-"$root/build"}
    deps_prefix="$deps_cache/raylib-6.0-glfw-3.4"
    deps_args=()
    project_args=()
fi

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Build tools and libraries, the sound libraries the demo opens at run time, and what the
# tests and tools drive: a virtual display, a sound server, screen and sound capture.
packages=(
    cmake g++ make pkg-config dpkg-dev ca-certificates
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
    # Benchmark plots.
    python3-matplotlib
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

# build_raylib <prefix> [CMake arguments for both...]: static GLFW (X11) and raylib, in release.
build_raylib() {
    local prefix=$1
    shift
    echo "setup: building GLFW 3.4 and raylib into $prefix"
    deps_fetch_sources
    local work="$prefix.work" glfw_src=$deps_glfw_src raylib_src=$deps_raylib_src
    rm -rf "$work" "$prefix"
    cmake -S "$glfw_src" -B "$work/glfw" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON \
        -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF "$@"
    cmake --build "$work/glfw" -j"$(nproc)"
    cmake --install "$work/glfw"
    cmake -S "$raylib_src" -B "$work/raylib" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_EXTERNAL_GLFW=ON \
        -DOpenGL_GL_PREFERENCE=GLVND -DBUILD_EXAMPLES=OFF "$@"
    cmake --build "$work/raylib" -j"$(nproc)"
    cmake --install "$work/raylib"
    rm -rf "$work"
    deps_mark_ready "$prefix"
}

# An installed raylib 5.5 or later wins, except for the sanitizer build; otherwise the cached
# build, made once.
raylib_prefix() {
    if deps_variant_ready "$deps_prefix"; then
        echo "$deps_prefix"
    elif [ "$sanitizers" = no ] && cmake -S "$root/tools/find-raylib" -B "$build/find-raylib" >/dev/null 2>&1; then
        echo ""
    else
        build_raylib "$deps_prefix" "${deps_args[@]}" >&2
        echo "$deps_prefix"
    fi
}

install_packages
prefix=$(raylib_prefix)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${prefix:+-DCMAKE_PREFIX_PATH="$prefix"} \
    "${project_args[@]}" ${MORVASK_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
