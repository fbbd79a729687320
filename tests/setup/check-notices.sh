#!/usr/bin/env bash
# THIRD-PARTY-NOTICES is what tools/make-notices.sh makes from the Debian sources the build
# came from: a fallback to other versions, or a changed copyright file, shows up here. And it
# says that raylib, its MP3 decoder included, is built modified, by which patches.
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
tr -s ' \n' ' ' <"$checkout/THIRD-PARTY-NOTICES" | grep -q "so its MP3 decoder, dr_mp3, is a modified version" ||
    fail "THIRD-PARTY-NOTICES does not say that raylib's MP3 decoder is modified"
for patch in "$checkout"/platform/raylib/*.patch; do
    grep -qF "platform/raylib/$(basename "$patch")" "$checkout/THIRD-PARTY-NOTICES" ||
        fail "THIRD-PARTY-NOTICES does not name $(basename "$patch"), which changes raylib"
done
ok "THIRD-PARTY-NOTICES names raylib's patches and says its MP3 decoder is modified"
