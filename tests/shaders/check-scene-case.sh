#!/usr/bin/env bash
# One broken scene through tools/check-scene.sh: the checker must reject it (status 1) and say
# what its header says it must ("check-scene.sh must say: ...").
# Usage: check-scene-case.sh CHECK-SCENE BROKEN-SCENE.fs   (build folder: $MORVASK_BUILD)
set -euo pipefail

checker=$1
scene=$2
expected=$(sed -n 's|^// check-scene.sh must say: ||p' "$scene")
[ -n "$expected" ] || { echo "FAIL  $scene has no \"check-scene.sh must say:\" line"; exit 1; }

status=0
output=$(bash "$checker" "$scene" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 1 ] || { echo "FAIL  check-scene.sh ended with status $status, wanted 1"; exit 1; }
grep -qF -- "$expected" <<<"$output" || { echo "FAIL  check-scene.sh did not say \"$expected\""; exit 1; }
echo "ok    rejected, saying \"$expected\""
