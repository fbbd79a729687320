#!/usr/bin/env bash
# Starts morvask-preview, the scene author's view of the demo, on a folder of scenes and track
# (default: assets/). Builds it first where it is not built yet (tools/setup.sh), and brings an
# existing build up to date. Options go to the program: tools/preview.sh --rate 30 my-scenes/
# Usage: tools/preview.sh [-b BUILD] [--rate N] [FOLDER]
#   -b  the build folder whose morvask-preview runs (default: build/, set up first if need be)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ "${1:-}" = -b ]; then
    build=${2:?tools/preview.sh: -b needs a build folder}
    shift 2
fi
if [ -x "$build/morvask-preview" ]; then
    cmake --build "$build" --target morvask-preview >/dev/null
elif [ "$build" = "$root/build" ]; then
    "$root/tools/setup.sh"
else
    echo "preview: no morvask-preview in $build; build it first (tools/setup.sh)" >&2
    exit 1
fi

# Without a folder among the arguments, the demo's own assets.
arguments=("$@")
folder_given=no
for ((i = 0; i < ${#arguments[@]}; i++)); do
    case ${arguments[i]} in
    --rate) i=$((i + 1)) ;;
    --)
        [ $((i + 1)) -lt ${#arguments[@]} ] && folder_given=yes
        break
        ;;
    -*) ;;
    *) folder_given=yes ;;
    esac
done
[ "$folder_given" = yes ] || set -- "$@" "$root/assets"
exec "$build/morvask-preview" "$@"
