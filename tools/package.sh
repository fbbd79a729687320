#!/usr/bin/env bash
# Makes the release packages into dist/: a release build of the demo (the release preset, set up
# like every other build by tools/setup.sh) packaged by CPack from the project's own install
# rules, with a SHA-256 file beside each archive: morvask-<version>-linux-x64.tar.gz, the Windows
# program cross-built with MinGW-w64 (the windows preset) as morvask-<version>-windows-x64.zip,
# and the web version (the web preset) as morvask-<version>-web.zip.
# Usage: tools/package.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
[ $# -eq 0 ] || { usage >&2; exit 2; }
dist=$root/dist

# package <build folder>: CPack on that build, its archives moved into dist/.
package() {
    local build=$1 work=$1/package
    rm -rf "$work"
    cpack --config "$build/CPackConfig.cmake" -B "$work"
    mv "$work"/morvask-* "$dist/"
}

mkdir -p "$dist"
"$root/tools/setup.sh" -p release
package "$root/build-release"
# The other platforms' builds go through the same install rules (platform/package.cmake).
"$root/tools/build-windows.sh" >/dev/null
package "$root/build-windows"
"$root/tools/build-web.sh" >/dev/null
package "$root/build-web"
ls -l "$dist"
