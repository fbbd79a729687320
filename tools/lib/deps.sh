# The libraries the demo links, GLFW and raylib, fetched as Debian source packages of newer
# suites and built once per variant (Linux, cross builds, instrumented builds) into a cache
# folder outside the checkout. Source it from a bash script; needs apt-get, dpkg-dev, cmake.
#
#   deps_fetch_sources       fetches and unpacks the sources once; sets deps_glfw_src,
#                            deps_raylib_src, deps_glfw_version, deps_raylib_version (Debian
#                            versions), deps_raylib_name (raylib's version, a hash of the
#                            patches every raylib build gets and deps_raylib_options_key, the
#                            hash of raylib's build settings) and deps_variant, a folder name
#                            built from that and GLFW's version
#   deps_patched_raylib DIR  copies raylib's source to DIR and applies every patch in
#                            platform/raylib/ to it
#   deps_build_glfw_raylib PREFIX GLFW-SOURCE [CMAKE ARGS...]
#                            builds GLFW from that source, then the patched raylib on it, static
#                            and in release, into PREFIX; the arguments go to both configurations
#   deps_raylib_options_args the CMake argument that gives a raylib build its settings
#   deps_variant_ready DIR   true when DIR holds a finished build
#   deps_mark_ready DIR      marks DIR as a finished build
#
# The versions the project was verified with are the ones in deps.sha256 beside this file,
# checked against the SHA-256 recorded there. Newer suites move on and drop old versions from the
# mirror; when a verified version cannot be had, the newest one within the range the demo builds
# with is taken instead, and the fetch says so loudly. The choice is made once per cache and kept
# (sources/selected); each version is unpacked in sources/<package>_<version>/source.
#
# Every raylib build, for every platform, gets the patches in platform/raylib/ (each says what it
# mends) and is configured with the settings in deps_raylib_options (platform/raylib/options.cmake,
# which says what each one is for). Both hashes are part of the cache folders' names, so a build
# made without a patch, with an older one or with other settings is never taken for a current one.

deps_cache=${MORVASK_DEPS_CACHE:-"$HOME/.cache/morvask-deps"}
deps_pins=${MORVASK_DEPS_PINS:-"$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/deps.sha256"}
deps_suites=(trixie forky sid)
deps_glfw_src=""
deps_raylib_src=""
deps_glfw_version=""
deps_raylib_version=""
deps_raylib_name=""
deps_variant=""
deps_raylib_patches=${MORVASK_RAYLIB_PATCHES:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/platform/raylib"}
deps_raylib_options="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/platform/raylib/options.cmake"
deps_raylib_options_key=""

# The versions accepted in place of a verified one that has gone: at least, and before.
declare -A deps_lowest=([glfw3]=3.4 [raylib]=5.5)
declare -A deps_below=([glfw3]=4~ [raylib]=7~)

# The mirror this machine already uses for Debian, so no host is written down anywhere.
deps_debian_mirror() {
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' |
        awk '$2 == "bookworm" && $3 == "deb" { print $1; exit }'
}

# deps_pinned_version <package>: the verified version, read from the name of its .dsc.
deps_pinned_version() {
    sed -n "s/^[0-9a-f]\{64\}  $1_\(.*\)\.dsc\$/\1/p" "$deps_pins"
}

# deps_index_versions <suite>: reads a Debian Sources index and prints "suite package version"
# for each of the two packages.
deps_index_versions() {
    awk -v suite="$1" '
        /^Package: / { package = $2 }
        /^Version: / && (package == "glfw3" || package == "raylib") { print suite, package, $2 }
        /^$/ { package = "" }'
}

# deps_candidates <package>: reads "suite package version" lines and prints the versions worth
# fetching, best first: the verified one when the index holds it, then those in the accepted
# range, newest first.
deps_candidates() {
    local package=$1 pinned version sorted=() i
    pinned=$(deps_pinned_version "$package")
    # Sorted in Debian's version order, newest first; a version may be in several suites.
    while read -r version; do
        [ "$version" = "$pinned" ] ||
            { dpkg --compare-versions "$version" ge "${deps_lowest[$package]}" &&
                dpkg --compare-versions "$version" lt "${deps_below[$package]}"; } || continue
        for ((i = 0; i < ${#sorted[@]}; i++)); do
            dpkg --compare-versions "$version" gt "${sorted[i]}" && break
        done
        sorted=("${sorted[@]:0:i}" "$version" "${sorted[@]:i}")
    done < <(awk -v package="$package" '$2 == package { print $3 }' | sort -u)
    if [ ${#sorted[@]} -eq 0 ]; then
        echo "deps: $package: neither the verified $pinned nor any version from" \
            "${deps_lowest[$package]} and before ${deps_below[$package]%\~} is in ${deps_suites[*]}" >&2
        return 1
    fi
    for version in "${sorted[@]}"; do [ "$version" != "$pinned" ] || echo "$pinned"; done
    for version in "${sorted[@]}"; do [ "$version" = "$pinned" ] || echo "$version"; done
}

# deps_fetch_first <package> <version>...: fetches the first of these versions that the mirror
# delivers and prints it; says loudly when that is not the verified one. A verified version
# that does not match its SHA-256 stops the fetch: that is no moving suite.
deps_fetch_first() {
    local package=$1 pinned version status
    shift
    pinned=$(deps_pinned_version "$package")
    for version in "$@"; do
        status=0
        deps_fetch_package "$package" "$version" || status=$?
        if [ "$status" -eq 0 ]; then
            [ "$version" = "$pinned" ] || {
                echo "deps: ################################################################"
                echo "deps: $package $pinned, the version this project was verified with, is not on"
                echo "deps: the mirror. Using $package $version instead: checked by apt's signed"
                echo "deps: index only, not against tools/lib/deps.sha256. Build and test with care."
                echo "deps: ################################################################"
            } >&2
            echo "$version"
            return 0
        fi
        [ "$status" -ne 2 ] || return 1
        echo "deps: $package $version could not be fetched" >&2
    done
    echo "deps: $package: none of $* could be fetched" >&2
    return 1
}

# deps_check_pinned <folder> <package>: the files of the verified version against their SHA-256.
deps_check_pinned() {
    local folder=$1 package=$2
    grep "  ${package}_" "$deps_pins" | (cd "$folder" && sha256sum --check --strict --quiet >&2) || {
        echo "deps: $package in $folder does not match the SHA-256 in $deps_pins" >&2
        return 1
    }
}

# apt-get on the private set-up below.
deps_apt() {
    local apt_dir=$deps_cache/apt-suites
    # The cache may lie in a home only root can enter: no sandbox user for the downloads.
    apt-get -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null -o APT::Sandbox::User=root \
        -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" "$@"
}

# A private apt set-up indexes the newer suites (apt checks the signed indexes) without
# touching the machine's own sources.
deps_update_index() {
    local apt_dir=$deps_cache/apt-suites mirror suite
    mirror=$(deps_debian_mirror)
    if [ -z "$mirror" ]; then
        echo "deps: no Debian bookworm entry found in the apt sources" >&2
        return 1
    fi
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    for suite in "${deps_suites[@]}"; do echo "deb-src $mirror $suite main"; done >"$apt_dir/sources.list"
    deps_apt update -q >&2
}

# deps_write_index: "suite package version" for both packages, from the private index.
deps_write_index() {
    local release file
    deps_apt indextargets --format '$(RELEASE) $(FILENAME)' 'Created-By: Sources' |
        while read -r release file; do
            /usr/lib/apt/apt-helper cat-file "$file" | deps_index_versions "$release"
        done >"$deps_cache/sources/index"
}

# deps_fetch_package <package> <version>: downloads, checks and unpacks into
# sources/<package>_<version>/source. Status 1: not fetched; 2: the download is not the
# verified version's.
deps_fetch_package() {
    local package=$1 version=$2 folder=$deps_cache/sources/$1_$2
    [ -f "$folder/.complete" ] && return 0
    rm -rf "$folder"
    mkdir -p "$folder"
    (cd "$folder" && deps_apt source --download-only "$package=$version") >&2 || return 1
    if [ "$version" = "$(deps_pinned_version "$package")" ]; then
        deps_check_pinned "$folder" "$package" || return 2
    fi
    dpkg-source -x "$folder/${package}_${version#*:}.dsc" "$folder/source" >&2 || return 1
    touch "$folder/.complete"
}

# deps_fetch_chosen: fetches both packages, the best version of each that can be had, and
# prints "package version" for each.
deps_fetch_chosen() {
    local package candidates version
    deps_update_index && deps_write_index || return 1
    for package in glfw3 raylib; do
        candidates=$(deps_candidates "$package" <"$deps_cache/sources/index") || return 1
        # shellcheck disable=SC2086
        version=$(deps_fetch_first "$package" $candidates) || return 1
        echo "$package $version"
    done
}

deps_fetch_sources() {
    local selected=$deps_cache/sources/selected lock package version
    mkdir -p "$deps_cache/sources"
    # One fetch at a time on this machine; the others wait and then find it done.
    exec {lock}>"$deps_cache/sources/.lock"
    flock "$lock"
    if [ ! -f "$selected" ]; then
        deps_fetch_chosen >"$selected.new" || { exec {lock}>&-; return 1; }
        mv "$selected.new" "$selected"
        echo "deps: fetched the source packages" $(<"$selected") >&2
    fi
    exec {lock}>&-
    while read -r package version; do
        case $package in
        glfw3) deps_glfw_version=$version ;;
        raylib) deps_raylib_version=$version ;;
        esac
    done <"$selected"
    deps_glfw_src=$deps_cache/sources/glfw3_$deps_glfw_version/source
    deps_raylib_src=$deps_cache/sources/raylib_$deps_raylib_version/source
    deps_raylib_options_key=o$(sha256sum <"$deps_raylib_options" | cut -c1-8)
    deps_raylib_name="raylib-$deps_raylib_version-p$(deps_raylib_patches_hash)-$deps_raylib_options_key"
    deps_variant="$deps_raylib_name-glfw-$deps_glfw_version"
}

# deps_raylib_patches_hash: eight hex digits from the names and contents of raylib's patches.
deps_raylib_patches_hash() {
    (cd "$deps_raylib_patches" && sha256sum -- *.patch) | sha256sum | cut -c1-8
}

deps_patched_raylib() {
    local dir=$1 patch
    rm -rf "$dir"
    cp -a "$deps_raylib_src" "$dir"
    for patch in "$deps_raylib_patches"/*.patch; do
        # A raylib whose code has moved on may no longer need a mend, or need it elsewhere:
        # someone has to look, so the build stops rather than ship the fault unmended.
        if ! patch -p1 -s --dry-run -d "$dir" <"$patch" >/dev/null; then
            echo "deps: $patch does not apply to raylib $deps_raylib_version; see what it mends" \
                "and port it, or remove it if this raylib no longer needs it" >&2
            return 1
        fi
        patch -p1 -s -d "$dir" <"$patch"
    done
}

# raylib's settings, read at the end of its project(): compile definitions for its sources.
deps_raylib_options_args() {
    echo "-DCMAKE_PROJECT_raylib_INCLUDE=$deps_raylib_options"
}

deps_build_glfw_raylib() {
    local prefix=$1 glfw_src=$2 work="$1.work"
    shift 2
    echo "deps: building GLFW $deps_glfw_version and raylib $deps_raylib_version into $prefix"
    rm -rf "$work" "$prefix"
    # One set of arguments for both, so each ignores the other's without a word.
    local common=(--no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DBUILD_SHARED_LIBS=OFF "$@")
    cmake -S "$glfw_src" -B "$work/glfw" "${common[@]}" \
        -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF
    cmake --build "$work/glfw" -j"$(nproc)"
    cmake --install "$work/glfw"
    # GLFW by its own folder: a cross toolchain confines package searches to its own root.
    deps_patched_raylib "$work/raylib-src" || return 1
    cmake -S "$work/raylib-src" -B "$work/raylib" "${common[@]}" -Dglfw3_DIR="$prefix/lib/cmake/glfw3" \
        -DUSE_EXTERNAL_GLFW=ON -DBUILD_EXAMPLES=OFF "$(deps_raylib_options_args)"
    cmake --build "$work/raylib" -j"$(nproc)"
    cmake --install "$work/raylib"
    rm -rf "$work"
    deps_mark_ready "$prefix"
}

deps_variant_ready() {
    [ -f "$1/.complete" ]
}

deps_mark_ready() {
    touch "$1/.complete"
}
