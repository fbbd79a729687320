# The libraries the demo links, GLFW 3.4 and raylib, fetched as Debian source packages of newer
# suites and built once per variant (Linux, cross builds, instrumented builds) into a cache
# folder outside the checkout. Source it from a bash script; needs apt-get, dpkg-dev, cmake.
#
#   deps_fetch_sources       fetches and unpacks the sources once; sets deps_glfw_src, deps_raylib_src
#   deps_variant_ready DIR   true when DIR holds a finished build
#   deps_mark_ready DIR      marks DIR as a finished build

deps_cache=${MORVASK_DEPS_CACHE:-"$HOME/.cache/morvask-deps"}
deps_glfw_src=""
deps_raylib_src=""

# The mirror this machine already uses for Debian, so no host is written down anywhere.
deps_debian_mirror() {
    apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' |
        awk '$2 == "bookworm" && $3 == "deb" { print $1; exit }'
}

# GLFW 3.4 and raylib are source packages of newer Debian suites only. A private apt setup
# fetches them (apt checks the signed checksums) without touching the machine's own sources.
deps_fetch_sources() {
    local src=$deps_cache/src
    if [ ! -f "$src/.complete" ]; then
        local apt_dir=$deps_cache/apt mirror
        mirror=$(deps_debian_mirror)
        if [ -z "$mirror" ]; then
            echo "deps: no Debian bookworm entry found in the apt sources" >&2
            return 1
        fi
        mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src"
        printf 'deb-src %s trixie main\ndeb-src %s forky main\n' "$mirror" "$mirror" >"$apt_dir/sources.list"
        local apt_opts=(
            -o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
            -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
        )
        apt-get "${apt_opts[@]}" update -q >&2
        (
            cd "$src"
            rm -rf glfw3-* raylib-* glfw3_* raylib_*
            apt-get "${apt_opts[@]}" source --download-only glfw3/trixie raylib/forky
            for dsc in glfw3_*.dsc raylib_*.dsc; do dpkg-source -x "$dsc"; done
        ) >&2
        touch "$src/.complete"
    fi
    deps_glfw_src=$(find "$src" -maxdepth 1 -type d -name 'glfw3-*' | head -n1)
    deps_raylib_src=$(find "$src" -maxdepth 1 -type d -name 'raylib-*' | head -n1)
}

deps_variant_ready() {
    [ -f "$1/.complete" ]
}

deps_mark_ready() {
    touch "$1/.complete"
}
