#!/usr/bin/env bash
# Makes the release packages into dist/: a release build of the demo (the release preset, set up
# like every other build by tools/setup.sh) packaged by CPack from the project's own install
# rules, with a SHA-256 file beside each package: morvask-<version>-linux-x64.tar.gz and the
# Debian package morvask_<version>_amd64.deb, the Windows program cross-built with MinGW-w64 (the
# windows preset) as morvask-<version>-windows-x64.zip, and the web version (the web preset) as
# morvask-<version>-web.zip.
# The same tree gives the same packages, byte for byte (platform/package.cmake says how); here
# they are packed in UTC, as root (under fakeroot for another user). A tree with changes that
# are not committed (changed, added or removed files that Git does not ignore) is packed under a
# version that says so, <version>+dirty.<the first 8 hex digits of a hash of the changes>, and
# the script says so first. Each build sets up what it needs; the packing's own tools are the
# packaging group of the package list (tools/lib/packages.sh).
# Usage: tools/package.sh [--version]
#   --version  print the version the packages would get, and make nothing
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd -P)
source "$root/tools/lib/args.sh"
[ $# -eq 0 ] || { [ $# -eq 1 ] && [ "$1" = --version ]; } || { usage >&2; exit 2; }
dist=$root/dist

# The project's version, marked when the tree has changes; says so on standard error.
package_version() {
    local version changes count
    version=$(sed -n 's/^project(morvask VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
    [ -n "$version" ] || { echo "package: no version in $root/CMakeLists.txt" >&2; return 1; }
    # Only the tree's own repository counts, not one it was unpacked in.
    if [ "$(git -C "$root" rev-parse --show-toplevel 2>/dev/null)" != "$root" ] ||
        ! changes=$(git -C "$root" status --porcelain --untracked-files=all 2>/dev/null); then
        echo "package: $root is not a Git checkout: its packages are not marked for any changes" >&2
    elif [ -n "$changes" ]; then
        version=$version+dirty.$( {
            git -C "$root" diff HEAD --binary
            git -C "$root" ls-files --others --exclude-standard -z | (cd "$root" && xargs -0r sha256sum --)
        } | sha256sum | cut -c1-8)
        count=$(wc -l <<<"$changes")
        echo "package: the tree has changes that are not committed, in $count file$([ "$count" -eq 1 ] || echo s):" \
            "the packages are marked $version" >&2
    fi
    echo "$version"
}

version=$(package_version)
if [ "${1:-}" = --version ]; then
    echo "$version"
    exit 0
fi

# package <build folder>: CPack on that build, its packages moved into dist/.
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(fakeroot)
package() {
    local build=$1 work=$1/package
    rm -rf "$work"
    TZ=UTC "${as_root[@]}" cpack --config "$build/CPackConfig.cmake" -B "$work" -D CPACK_PACKAGE_VERSION="$version"
    mv "$work"/morvask[-_]* "$dist/"
}

mkdir -p "$dist"
umask 022  # the permissions CPack gives the parts of a .deb
source "$root/tools/lib/ready.sh"
ready_packages packaging
"$root/tools/setup.sh" -d -p release
package "$(preset_folder release)"
# The other platforms' builds go through the same install rules (platform/package.cmake).
"$root/tools/build-windows.sh" >/dev/null
package "$(preset_folder windows)"
"$root/tools/build-web.sh" >/dev/null
package "$(preset_folder web)"
ls -l "$dist"
[ "$version" = "$(package_version 2>/dev/null)" ] ||
    echo "package: the tree changed while it was packed; the packages are marked $version" >&2
