#!/usr/bin/env bash
# Builds the demo for web browsers (WebGL 2 and Web Audio) with Debian's emscripten: raylib for
# the web once into the dependency cache (platform/web/ holds its patch and GLFW header), then
# the program by the project's own CMake. Needs emscripten (tools/setup.sh installs it).
# Writes <out-dir>/site, a static folder any web server can host, and prints its files' sizes;
# tools/package.sh packs it into the download morvask-<version>-web.zip.
# Usage: tools/build-web.sh [out-dir]   (default: build-web)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-"$root/build-web"}" && cd "${1:-"$root/build-web"}" && pwd)
source "$root/tools/deps.sh"

# Debian's emscripten loads acorn from Debian's node modules, which a node installed from
# elsewhere does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

if ! command -v emcmake >/dev/null; then
    echo "build-web: emscripten not found; tools/setup.sh installs Debian's" >&2
    exit 1
fi

# What the cached raylib is built from: a change to either rebuilds it.
web_inputs=(platform/web/raylib-web.patch platform/web/glfw-3.2-compat.h)

# build_web_raylib <prefix>: raylib's web platform for WebGL 2 (GLSL ES 3.00 scenes), built from
# a copy of the shared source with the patches every raylib build gets, then the web's own, so
# the source stays as every other build needs it.
# Only the sysroot that Debian's emscripten ships ready-built is used; nothing is added to it.
build_web_raylib() {
    local prefix=$1 work="$1.work"
    echo "build-web: building raylib for the web into $prefix"
    rm -rf "$work" "$prefix"
    deps_patched_raylib "$work"
    patch -d "$work" -p1 --quiet <"$root/platform/web/raylib-web.patch"
    emcmake cmake -S "$work" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPLATFORM=Web -DOPENGL_VERSION="ES 3.0" -DBUILD_EXAMPLES=OFF \
        -DCMAKE_C_FLAGS="-include $root/platform/web/glfw-3.2-compat.h"
    cmake --build "$work/build" -j"$(nproc)"
    cmake --install "$work/build"
    rm -rf "$work"
    (cd "$root" && sha256sum "${web_inputs[@]}") >"$prefix/inputs"
    deps_mark_ready "$prefix"
}

deps_fetch_sources
prefix="$deps_cache/$deps_raylib_name-web-emscripten-$(emcc -dumpversion)"
if ! deps_variant_ready "$prefix" || ! (cd "$root" && sha256sum --check --status "$prefix/inputs"); then
    build_web_raylib "$prefix" >&2
fi

# MORVASK_CMAKE_ARGS as for the desktop build (CI treats warnings as errors there too).
emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DMORVASK_BUILD_TESTS=OFF \
    -Draylib_DIR="$prefix/lib/cmake/raylib" ${MORVASK_CMAKE_ARGS:-} >&2
cmake --build "$out" -j"$(nproc)" >&2

site=$out/site
echo "build-web: the site is $site (serve it, e.g. python3 -m http.server -d $site)"
for file in "$site"/*; do
    printf '  %-12s %8d bytes, %8d gzipped\n' "$(basename "$file")" "$(stat -c %s "$file")" \
        "$(gzip -9c "$file" | wc -c)"
done

