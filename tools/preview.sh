#!/usr/bin/env bash
# Starts morvask-preview, the scene author's view of the demo, on a folder of scenes and track
# (default: assets/). Sets its build up first where there is none yet (tools/lib/ready.sh, with
# the packages tools/run.sh installs), and brings an existing build up to date. Options go to the
# program: tools/preview.sh --rate 30 my-scenes/
# Usage: tools/preview.sh [-p PRESET] [--rate N] [FOLDER]
#   -p  the build whose morvask-preview runs, by its preset in CMakePresets.json (default:
#       default; set up first if need be)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
preset=default
if [ "${1:-}" = -p ]; then
    [ $# -ge 2 ] || { usage >&2; exit 2; }
    preset=$2
    shift 2
fi
build=$(preset_folder "$preset")
ready_build "$preset"
cmake --build "$build" --target morvask-preview >/dev/null

# Without a folder among the arguments, the demo's own assets. A --rate without its number is
# left last, for the preview to name.
arguments=("$@")
folder_given=no
for ((i = 0; i < ${#arguments[@]}; i++)); do
    case ${arguments[i]} in
    --rate)
        i=$((i + 1))
        [ "$i" -lt ${#arguments[@]} ] || folder_given=yes
        ;;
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
