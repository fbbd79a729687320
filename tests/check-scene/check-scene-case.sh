#!/usr/bin/env bash
# One broken scene through tools/check-scene.sh: the checker must reject it (status 1) and say
# what its header says it must ("check-scene.sh must say: ...").
# Usage: check-scene-case.sh CHECK-SCENE PRESET BROKEN-SCENE.fs
set -euo pipefail

checker=$1
preset=$2
scene=$3
source "$(dirname "$0")/../../tools/lib/report.sh"
expected=$(sed -n 's|^// check-scene.sh must say: ||p' "$scene")
[ -n "$expected" ] || fail "$scene has no \"check-scene.sh must say:\" line"

status=0
output=$(bash "$checker" -p "$preset" "$scene" 2>&1) || status=$?
echo "$output"
[ "$status" -eq 1 ] || fail "check-scene.sh ended with status $status, wanted 1"
grep -qF -- "$expected" <<<"$output" || fail "check-scene.sh did not say \"$expected\""
ok "rejected, saying \"$expected\""
