#!/usr/bin/env bash
# Starts morvask-preview, the scene author's view of the demo, on a folder of scenes and track
# (default: assets/). Builds it first where it is not built yet (tools/setup.sh), and brings an
# existing build up to date. Options go to the program: tools/preview.sh --rate 30 my-scenes/
# Usage: tools/preview.sh [--rate N] [FOLDER]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ ! -x "$build/morvask-preview" ]; then
    "$root/tools/setup.sh" "$build"
else
    cmake --build "$build" --target morvask-preview >/dev/null
fi

# Without a folder among the arguments, the demo's own assets.
arguments=("$@")
folder_given=no
for ((i = 0; i < ${#arguments[@]}; i++)); do
    case ${arguments[i]} in
    --rate) i=$((i + 1)) ;;
    -*) ;;
    *) folder_given=yes ;;
    esac
done
[ "$folder_given" = yes ] || set -- "$@" "$root/assets"
exec "$build/morvask-preview" "$@"
