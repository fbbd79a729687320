#!/usr/bin/env bash
# Prints what each scene shader costs to draw at 1280x720 with 4x multisampling, as a ratio to
# a flat fill, on a virtual display of its own (Xvfb with Mesa's software renderer). Aim for at
# most 6x: on a mid-range desktop GPU that keeps a scene at 60 frames a second at 3840x2160.
# Usage: bench/run.sh [build-dir] [moments]   (default: build, 40 moments of each scene)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
moments=${2:-40}

# Xvfb picks a free display number and writes it to fd 3.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$display_file")

for scene in beam2 beam3; do
    "$build/bench/scene_bench" "$root/assets/$scene.fs" "$moments"
done
