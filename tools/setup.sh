#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Morvask, then configures and builds it.
# Installs the Debian packages it needs (as root, or through sudo), builds GLFW 3.4 and raylib
# from Debian's source packages when no raylib 5.5 or later is installed, and reuses that build.
# Usage: tools/setup.sh [build-dir]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
source "$root/tools/deps.sh"
deps_prefix="$deps_cache/raylib-6.0-glfw-3.4"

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

build_raylib() {
    echo "setup: building GLFW 3.4 and raylib into $deps_prefix"
    deps_fetch_sources
    local work="$deps_prefix.work" glfw_src=$deps_glfw_src raylib_src=$deps_raylib_src
    rm -rf "$work" "$deps_prefix"
    cmake -S "$glfw_src" -B "$work/glfw" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps_prefix" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
        -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON \
        -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
    cmake --build "$work/glfw" -j"$(nproc)"
    cmake --install "$work/glfw"
    cmake -S "$raylib_src" -B "$work/raylib" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps_prefix" \
        -DCMAKE_PREFIX_PATH="$deps_prefix" -DBUILD_SHARED_LIBS=OFF -DUSE_EXTERNAL_GLFW=ON \
        -DOpenGL_GL_PREFERENCE=GLVND -DBUILD_EXAMPLES=OFF
    cmake --build "$work/raylib" -j"$(nproc)"
    cmake --install "$work/raylib"
    rm -rf "$work"
    deps_mark_ready "$deps_prefix"
}

# An installed raylib 5.5 or later wins; otherwise the cached build, made once.
raylib_prefix() {
    if deps_variant_ready "$deps_prefix"; then
        echo "$deps_prefix"
    elif cmake -S "$root/tools/find-raylib" -B "$build/find-raylib" >/dev/null 2>&1; then
        echo ""
    else
        build_raylib >&2
        echo "$deps_prefix"
    fi
}

install_packages
prefix=$(raylib_prefix)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${prefix:+-DCMAKE_PREFIX_PATH="$prefix"} \
    ${MORVASK_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
