#!/usr/bin/env bash
# The web release package: CPack makes the zip from the web build, and it holds exactly the site
# the browser tests run (the demo's page, program, assets package and scene link reader, and the
# playground's page, editor, program and scenes, and the examples as written with their list)
# with its README, licence and notices.
# Needs cpack and unzip. Usage: web-package.sh <web build folder> <package name> <work folder>
set -euo pipefail

build=$(realpath "$1")
name=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"
source "$here/package-lib.sh"

[ -f "$build/CPackConfig.cmake" ] || fail "no web build in $build: tools/build-web.sh makes it"
rm -rf "$work"
mkdir -p "$work"
archive=$(make_package "$build" "$work" "$name.zip")
examples=$(cd "$here/../../examples" && ls -- *.fs)
# shellcheck disable=SC2086 # the examples' names are words
unzip -Z1 "$archive" | check_listing "$name" LICENSE.txt README.txt THIRD-PARTY-NOTICES.txt assets.data assets.js \
    beam2.fs beam3.fs index.html index.js index.wasm playground-editor.js playground-notices.txt playground.html \
    playground.js playground.wasm scene-link.js scene-rules.js scene-rules.wasm video-panel.js video.js video.wasm \
    examples/index.json $(printf 'examples/%s ' $examples)
unzip -q "$archive" -d "$work/unpacked"
diff -r "$build/site" "$work/unpacked/$name" -x '*.txt' >/dev/null ||
    fail "the package's site differs from the web build's $build/site"
ok "the site in the package is the web build's"
diff -r "$here/../../examples" "$work/unpacked/$name/examples" -x index.json >/dev/null ||
    fail "the package's examples differ from those in examples/"
listed=$(python3 -c 'import json, sys; print(" ".join(e["file"] for e in json.load(open(sys.argv[1]))))' \
    "$work/unpacked/$name/examples/index.json")
[ "$listed" = "$(echo $examples)" ] || fail "the package's list of examples holds \"$listed\", not \"$(echo $examples)\""
ok "the package holds the examples as written, each on its list: $listed"
