#!/usr/bin/env bash
# How much of raylib's MP3 decoder (dr_mp3.h, as patched for every build) a corpus reaches: builds
# decoder_coverage.c with clang's source-based coverage, decodes every file of the given folders
# with it, and prints llvm-cov's report for dr_mp3.h (regions, functions, lines, branches). The
# fuzzing runs' own figure, libFuzzer's "cov", counts edges of the whole program instead.
# Installs what it needs first where it is missing: the build and fuzz groups of
# tools/lib/packages.sh (what fetches the sources, clang and llvm).
# Usage: tools/fuzz/decoder-coverage.sh CORPUS-FOLDER...
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: tools/fuzz/decoder-coverage.sh CORPUS-FOLDER..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/../lib/deps.sh"
source "$here/../lib/ready.sh"
ready_packages build fuzz
deps_fetch_sources
deps_patched_raylib "$work/raylib"

clang -O1 -fprofile-instr-generate -fcoverage-mapping -I"$work/raylib/src" "$here/decoder_coverage.c" \
    -o "$work/decoder_coverage" -lm
find "$@" -type f -print0 | LLVM_PROFILE_FILE=$work/decoder.profraw xargs -0 "$work/decoder_coverage"
llvm-profdata merge -o "$work/decoder.profdata" "$work"/decoder.profraw
echo "decoder-coverage: $(find "$@" -type f | wc -l) files; dr_mp3.h as reached by the memory decoder"
llvm-cov report "$work/decoder_coverage" -instr-profile="$work/decoder.profdata" \
    "$work/raylib/src/external/dr_mp3.h" | sed "s|$work/raylib/src/external/||"
