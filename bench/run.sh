#!/usr/bin/env bash
# Prints what each scene shader costs to draw at 1280x720 with 4x multisampling, as a ratio to
# a flat fill, on a virtual display of its own (Xvfb with Mesa's software renderer). Aim for at
# most 6x: on a mid-range desktop GPU that keeps a scene at 60 frames a second at 3840x2160.
# Usage: bench/run.sh [build-dir] [moments]   (default: build, 40 moments of each scene)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
moments=${2:-40}

# A virtual display of its own, stopped on exit.
source "$root/tools/virtual-session.sh"
session_begin
trap session_stop EXIT
session_start_display 1280x720

for scene in beam2 beam3; do
    "$build/bench/scene_bench" "$root/assets/$scene.fs" "$moments"
done
