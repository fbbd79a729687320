#!/usr/bin/env bash
# Regenerates the ambient track with tools/make-score.sh and compares it byte for byte with the
# committed assets/sfx/ambient.mp3. It fails when the generator's output varies between runs, or
# when the generator changed and the track was not regenerated. Needs lame and a configured build (its preset).
# Usage: check-score-reproducible.sh <source-dir> <preset>
set -euo pipefail

root=$1
preset=$2
source "$root/tools/lib/report.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/tools/make-score.sh" -p "$preset" -o "$work/ambient.mp3" >/dev/null
cmp "$work/ambient.mp3" "$root/assets/sfx/ambient.mp3" ||
    fail "assets/sfx/ambient.mp3 differs from a fresh run of tools/make-score.sh"
ok "assets/sfx/ambient.mp3 is what the generator makes"
