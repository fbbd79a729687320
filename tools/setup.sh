#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Morvask, then configures and builds it with a
# preset (CMakePresets.json). Installs the Debian packages it needs (tools/lib/packages.sh; as
# root, or through sudo), builds GLFW and raylib from Debian's source packages
# (tools/lib/deps.sh) when no raylib 5.5 or later is installed, and reuses that build. The
# sanitize preset builds on a GLFW and raylib built with the same instrumentation (always the
# cached build).
# Usage: tools/setup.sh [-p PRESET] [-d]
#   -p  default (the default), ci (warnings as errors), sanitize or release; each builds into
#       the folder its preset names; tools/build-windows.sh and tools/build-web.sh make the
#       windows and web presets' builds
#   -d  the demo only (tools/run.sh): only the packages that build, run and record it, and a
#       build made here has no tests (one that has them keeps them)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/deps.sh"
source "$root/tools/lib/ready.sh"
glfw_patch=$root/platform/linux/glfw-wayland-no-seat.patch
preset=default
demo_only=no
while getopts "p:d" option; do
    case $option in
    p) preset=$OPTARG ;;
    d) demo_only=yes ;;
    *) usage >&2; exit 2 ;;
    esac
done
case $preset in
default | ci | release)
    variant_suffix=linux
    deps_args=()
    ;;
sanitize)
    variant_suffix=linux-sanitize
    # The instrumentation CMakeLists.txt's MORVASK_SANITIZERS gives the demo, with line numbers,
    # at the optimisation the sanitizers suggest, which also keeps the compilation short.
    deps_args=(-DCMAKE_C_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -g"
        -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG")
    ;;
*) usage >&2; exit 2 ;;
esac
package_groups=("${packages_demo_groups[@]}")
[ "$demo_only" = yes ] || package_groups+=("${packages_test_groups[@]}")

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

# Once GLFW and raylib have been fetched, their cached build (made here once, in a folder named
# by their versions); before that, an installed raylib 5.5 or later, else fetch and build. The
# sanitizer build always uses its own instrumented build. The links "linux" and
# "linux-sanitize" in the cache name the builds in use, which the presets build with.
choose_raylib() {
    local prefix probe found=no
    if [ "$preset" != sanitize ] && [ ! -f "$deps_cache/sources/selected" ]; then
        probe=$(mktemp -d)
        ! cmake -S "$root/tools/find-raylib" -B "$probe" >/dev/null 2>&1 || found=yes
        rm -rf "$probe"
        [ "$found" = no ] || return 0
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

ready_packages "${package_groups[@]}"
# The tests need packages the demo does not (GoogleTest, node, chromium): a build for the demo
# alone is configured without them, one configured with them keeps them, and the full set-up
# gives them to every preset but release, which is the package's build.
build=$(preset_folder "$preset")
tests_args=()
if [ "$demo_only" = yes ]; then
    [ -f "$build/CMakeCache.txt" ] || tests_args=(-DMORVASK_BUILD_TESTS=OFF)
elif [ "$preset" != release ]; then
    tests_args=(-DMORVASK_BUILD_TESTS=ON)
fi
if [ "$demo_only" = no ]; then
    # The scene playground's editor (tools/playground), for the web build.
    ready_npm_packages "$root/tools/playground"
    add_wayland_test_user
fi
choose_raylib
# The cache folder the presets read, wherever the set-up put it.
export MORVASK_DEPS_CACHE=$deps_cache
cd "$root"  # where the presets are
cmake --preset "$preset" "${tests_args[@]}"
cmake --build --preset "$preset" -j"$(nproc)"
