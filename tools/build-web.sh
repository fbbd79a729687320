#!/usr/bin/env bash
# Builds the demo for web browsers (WebGL 2 and Web Audio) with Debian's emscripten: raylib for
# the web once into the dependency cache (platform/web/ holds its patch and GLFW header), then
# the program by the project's own CMake (the web preset, into its folder). Sets up what it needs
# first: the build and web groups of the package list (tools/lib/packages.sh: emscripten, and
# Chromium to run the site in), node and npm, and the playground's npm packages. Writes site/ in
# that folder, a static folder any web server can host, and prints its files' sizes;
# tools/package.sh packs it into morvask-<version>-web.zip.
# Usage: tools/build-web.sh [-b]
#   -b  the benchmarks' baseline instead (bench/web-start.mjs): the same site, built into
#       bench-baseline/ in the web preset's folder on a raylib without raylib-web-sound.patch,
#       whose track raylib's mixer plays, in a ScriptProcessorNode on the page's main thread
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/deps.sh"
source "$root/tools/lib/ready.sh"
baseline=no
while getopts "b" option; do
    case $option in
    b) baseline=yes ;;
    *) usage >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -eq 0 ] || { usage >&2; exit 2; }
ready_packages build web node
# The playground's editor, which the web preset's configuration bundles.
ready_npm_packages "$root/tools/playground"
out=$(preset_folder web)

# Debian's emscripten loads acorn from Debian's node modules, which a node installed from
# elsewhere does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# What the cached raylib is built from: its folder is named by their hash (and, through
# deps_raylib_name, by raylib's patches and settings shared with every other raylib build), so a
# change builds a new one and leaves the folders other checkouts use as they are.
web_patches=(platform/web/raylib-web.patch platform/web/raylib-web-sound.patch)
[ "$baseline" = no ] || web_patches=(platform/web/raylib-web.patch)
web_inputs=("${web_patches[@]}" platform/web/glfw-3.2-compat.h)

# build_web_raylib <prefix>: raylib's web platform for WebGL 2 (GLSL ES 3.00 scenes), built from
# a copy of the shared source with the patches every raylib build gets, then the web's own, so
# the source stays as every other build needs it.
# Only the sysroot that Debian's emscripten ships ready-built is used; nothing is added to it.
build_web_raylib() {
    local prefix=$1 work="$1.work" patch
    echo "build-web: building raylib for the web into $prefix"
    rm -rf "$work" "$prefix"
    deps_patched_raylib "$work"
    for patch in "${web_patches[@]}"; do
        patch -d "$work" -p1 --quiet <"$root/$patch"
    done
    emcmake cmake -S "$work" -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPLATFORM=Web -DOPENGL_VERSION="ES 3.0" -DBUILD_EXAMPLES=OFF \
        -DCMAKE_C_FLAGS="-include $root/platform/web/glfw-3.2-compat.h" "$(deps_raylib_options_args)"
    cmake --build "$work/build" -j"$(nproc)"
    cmake --install "$work/build"
    rm -rf "$work"
    (cd "$root" && sha256sum "${web_inputs[@]}") >"$prefix/inputs"
    deps_mark_ready "$prefix"
}

deps_fetch_sources
inputs_hash=$(cd "$root" && cat "${web_inputs[@]}" | sha256sum | cut -c1-12)
prefix="$deps_cache/$deps_raylib_name-web-emscripten-$(emcc -dumpversion)-$inputs_hash"
deps_variant_ready "$prefix" || build_web_raylib "$prefix" >&2

export MORVASK_DEPS_CACHE=$deps_cache
cd "$root"  # where the presets are
if [ "$baseline" = yes ]; then
    # The web preset's settings, on the baseline's raylib by its own folder, in a folder of its own.
    out=$out/bench-baseline
    cmake --preset web -B "$out" -DMORVASK_DEPS_VARIANT="$(basename "$prefix")" >&2
    cmake --build "$out" -j"$(nproc)" >&2
else
    # The link the web preset builds with.
    ln -sfn "$(basename "$prefix")" "$deps_cache/web"
    cmake --preset web >&2
    cmake --build --preset web -j"$(nproc)" >&2
fi

site=$out/site
echo "build-web: the site is $site (serve it, e.g. python3 -m http.server -d $site)"
for file in "$site"/*; do
    [ -f "$file" ] || continue  # examples/: the examples as written
    printf '  %-22s %8d bytes, %8d gzipped\n' "$(basename "$file")" "$(stat -c %s "$file")" \
        "$(gzip -9c "$file" | wc -c)"
done

