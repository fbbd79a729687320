#!/usr/bin/env bash
# THIRD-PARTY-NOTICES is what tools/make-notices.sh makes from the Debian sources the build
# came from: a fallback to other versions, or a changed copyright file, shows up here.
# Skipped (status 77) where the set-up fetched no sources because raylib is installed.
# Usage: check-notices.sh <checkout> <work folder>
set -euo pipefail

checkout=$1
work=$2
source "$checkout/tools/lib/report.sh"
source "$checkout/tools/lib/deps.sh"
if [ ! -f "$deps_cache/sources/selected" ]; then
    echo "skip: no dependency sources fetched here (an installed raylib is in use)"
    exit 77
fi
mkdir -p "$work"
"$checkout/tools/make-notices.sh" "$work/THIRD-PARTY-NOTICES" >/dev/null
if ! diff -u "$checkout/THIRD-PARTY-NOTICES" "$work/THIRD-PARTY-NOTICES" >"$work/notices.diff"; then
    head -40 "$work/notices.diff"
    fail "THIRD-PARTY-NOTICES differs from the fetched sources' (run tools/make-notices.sh), above"
fi
ok "THIRD-PARTY-NOTICES matches the copyright files of the fetched sources"
