#!/usr/bin/env bash
# Converts a scene written for another shader site (a mainImage function, iResolution as a vec3,
# GLSL ES or old GLSL, the classic time and resolution uniforms) into a scene of ours: writes it
# to OUT, or to standard output, and says on standard error what it changed, line by line, what
# stands in for what the demo does not have, and what it cannot convert (a texture read), by the
# line and the reason. The author's lines keep their numbers in every compiler message. It never
# writes over its input, nor over a file that is not a scene; a scene it replaces is kept as
# OUT.~N~, and OUT is written whole or not at all. Where the preset has no build yet, it is set up
# first (tools/lib/ready.sh).
# Usage: tools/convert-scene.sh [-p PRESET] [--] IN.fs [OUT.fs]
#   -p  the build whose convert_scene runs, by its preset in CMakePresets.json (default: default)
#   --  ends the options, so that a scene whose name begins with a dash can follow
# Exit status: 0 when written, 1 when it cannot be converted or written, 2 for wrong arguments.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/lib/report.sh"
source "$root/tools/lib/args.sh"
source "$root/tools/lib/ready.sh"
read_preset_option "$@"
set -- "${arguments[@]}"
[ $# -ge 1 ] || bad_argument "no scene to convert"
[ $# -le 2 ] || bad_argument "one scene and one file to write at most"
ready_build "$preset" convert_scene
convert_scene=$build/convert_scene
arguments=("$(plain_path "$1")")
[ $# -lt 2 ] || arguments+=("$(plain_path "$2")")
exec "$convert_scene" "${arguments[@]}"
