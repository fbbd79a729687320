#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Morvask, then configures and builds it.
# Installs the Debian packages it needs (as root, or through sudo), builds GLFW 3.4 and raylib
# from Debian's source packages when no raylib 5.5 or later is installed, and reuses that build.
# Usage: tools/setup.sh [build-dir]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
deps_cache=${MORVASK_DEPS_CACHE:-"$HOME/.cache/morvask-deps"}
deps_prefix="$deps_cache/raylib-6.0-glfw-3.4"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Build tools and libraries, the sound libraries the demo opens at run time, and what the
# tests and tools drive: a virtual display, a sound server, screen and sound capture.
packages=(
    cmake g++ make pkg-config dpkg-dev ca-certificates
    libx11-dev libxcursor-dev libxi-dev libxinerama-dev libxrandr-dev libgl-dev libglvnd-dev
    libgl1-mesa-dri libasound2 libpulse0
    libgtest-dev libgmock-dev
    xvfb xauth x11-utils xdotool wmctrl openbox
    pulseaudio pulseaudio-utils
    ffmpeg sox libsox-fmt-mp3 lame imagemagick glslang-tools python3-numpy fonts-dejavu-core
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

# The mirror this machine already uses for Debian, so no host is written down anywhere.
debian_mirror() {
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' |
        awk '$2 == "bookworm" && $3 == "deb" { print $1; exit }'
}

# GLFW 3.4 and raylib are source packages of newer Debian suites only. A private apt setup
# fetches them (apt checks the signed checksums) without touching the machine's own sources.
fetch_sources() {
    local apt_dir="$deps_cache/apt" mirror
    mirror=$(debian_mirror)
    if [ -z "$mirror" ]; then
        echo "setup: no Debian bookworm entry found in the apt sources" >&2
        exit 1
    fi
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$deps_cache/src"
    printf 'deb-src %s trixie main\ndeb-src %s forky main\n' "$mirror" "$mirror" >"$apt_dir/sources.list"
    local apt_opts=(
        -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    )
    apt-get "${apt_opts[@]}" update -q
    (
        cd "$deps_cache/src"
        rm -rf glfw3-* raylib-*
        apt-get "${apt_opts[@]}" source --download-only glfw3/trixie raylib/forky
        for dsc in glfw3_*.dsc raylib_*.dsc; do dpkg-source -x "$dsc"; done
    )
}

build_raylib() {
    echo "setup: building GLFW 3.4 and raylib into $deps_prefix"
    fetch_sources
    local src="$deps_cache/src" work="$deps_cache/work"
    rm -rf "$work" "$deps_prefix"
    local glfw_src raylib_src
    glfw_src=$(find "$src" -maxdepth 1 -type d -name 'glfw3-*' | head -n1)
    raylib_src=$(find "$src" -maxdepth 1 -type d -name 'raylib-*' | head -n1)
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
    touch "$deps_prefix/.complete"
}

# An installed raylib 5.5 or later wins; otherwise the cached build, made once.
raylib_prefix() {
    if [ -f "$deps_prefix/.complete" ]; then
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
