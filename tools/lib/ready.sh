# Each command's own set-up, so that it works from a fresh clone as tools/run.sh does: the Debian
# packages of its groups of the one list (packages.sh), the npm packages a lock file pins, and the
# build of a preset. Each step does nothing where its work is done already, and says on standard
# error what it does, so that a command's own output stays as it is. Source it from a bash
# script; it loads packages.sh and args.sh beside it.
#   ready_packages GROUP...           installs the groups' packages that are missing (as root,
#                                     or through sudo)
#   ready_npm_packages FOLDER [INTO]  npm ci of FOLDER's package-lock.json, into INTO (default
#                                     FOLDER), again only when the lock file has changed
#   ready_build PRESET PROGRAM...     the preset's build, set up by tools/setup.sh -d where
#                                     there is none (its packages, GLFW and raylib, the build),
#                                     else the programs (paths in the build) missing from it built
source "$(dirname "${BASH_SOURCE[0]}")/packages.sh"
source "$(dirname "${BASH_SOURCE[0]}")/args.sh"
ready_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

ready_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The name a command's lines start with: tools/build-web.sh says "build-web: ...".
ready_name() {
    basename "$0" .sh
}

ready_packages() {
    local wanted missing
    wanted=$(packages_needed "$@")
    # One query for all of them: the commands that call this run often, in the tests too.
    missing=$(dpkg-query -W -f='${Package} ${Status}\n' $wanted 2>/dev/null |
        awk '$NF == "installed" { installed[$1] = 1 } END { for (p in installed) print p }' |
        sort | comm -23 <(sort -u <<<"$wanted") -)
    [ -z "$missing" ] && return 0
    echo "$(ready_name): installing" $missing >&2
    ready_as_root apt-get update -q >&2
    # shellcheck disable=SC2086
    ready_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >&2
}

ready_npm_packages() {
    local folder=$1 into=${2:-$1}
    cmp -s "$folder/package-lock.json" "$into/node_modules/.installed-lock.json" && return 0
    ready_packages node
    echo "$(ready_name): installing the npm packages of $folder/package-lock.json into $into" >&2
    if [ "$into" != "$folder" ]; then
        mkdir -p "$into"
        cp "$folder/package.json" "$folder/package-lock.json" "$into/"
    fi
    (cd "$into" && npm ci --no-audit --no-fund --loglevel=error) >&2
    cp "$folder/package-lock.json" "$into/node_modules/.installed-lock.json"
}

ready_build() {
    local preset=$1 build program targets=()
    shift
    build=$(preset_folder "$preset") || exit 2
    if [ ! -f "$build/CMakeCache.txt" ]; then
        case $preset in
        default | ci | sanitize | release) ;;
        *)
            echo "$(ready_name): no build in $build: make the $preset preset's build first" >&2
            exit 1
            ;;
        esac
        echo "$(ready_name): no build in $build yet, so it is set up first (tools/setup.sh -d -p $preset)" >&2
        "$ready_root/tools/setup.sh" -d -p "$preset" >&2
    fi
    for program in "$@"; do
        [ -x "$build/$program" ] || targets+=("$(basename "$program")")
    done
    [ ${#targets[@]} -eq 0 ] || cmake --build "$build" --target "${targets[@]}" -j"$(nproc)" >&2
}
