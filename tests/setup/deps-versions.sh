#!/usr/bin/env bash
# Which GLFW and raylib the set-up fetches, decided by tools/deps.sh from Debian's Sources
# indexes of trixie, forky and sid: here fake ones, so nothing is fetched. The verified versions
# (tools/deps.sha256) while any suite has them, quietly; else the newest in the accepted range,
# loudly; none at all is an error. Downloads of a verified version must match its SHA-256.
# Usage: deps-versions.sh <work folder>
set -euo pipefail

work=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/e2e-lib.sh"
source "$here/../../tools/deps.sh"
rm -rf "$work"
mkdir -p "$work"

# fake_index <suite:package=version>...: the index lines deps.sh reads out of each suite's
# Sources file, made from Sources stanzas (with a package of a similar name in each suite).
fake_index() {
    local entry suite
    for suite in "${deps_suites[@]}"; do
        {
            printf 'Package: raylib-games\nVersion: 6.5-1\n\n'
            for entry in "$@"; do
                [ "${entry%%:*}" = "$suite" ] || continue
                entry=${entry#*:}
                printf 'Package: %s\nBinary: lib%s-dev\nVersion: %s\nFormat: 3.0 (quilt)\n\n' \
                    "${entry%%=*}" "${entry%%=*}" "${entry#*=}"
            done
        } | deps_index_versions "$suite"
    done
}

# Verified: glfw3 3.4-3 and raylib 6.0+ds-2. Each case: what it shows | GLFW picked | raylib
# picked ("none": the fetch stops) | the suites' contents.
cases=(
    "verified versions present, newer ones ignored | 3.4-3 | 6.0+ds-2 |
     trixie:glfw3=3.4-3 forky:glfw3=3.5.1-1 forky:raylib=6.0+ds-2 sid:raylib=6.1+ds-1 sid:glfw3=3.5.1-1"
    "raylib moved on in forky, 7 in sid is too new | 3.4-3 | 6.1+ds-1 |
     trixie:glfw3=3.4-3 forky:raylib=6.1+ds-1 sid:raylib=7.0+ds-1"
    "Debian revisions compare as numbers | 3.4-3 | 6.0+ds-10 |
     trixie:glfw3=3.4-3 forky:raylib=6.0+ds-9 sid:raylib=6.0+ds-10"
    "a release candidate of 5.5 is too old, 5.5 itself will do | 3.4-3 | 5.5+ds-1 |
     trixie:glfw3=3.4-3 sid:raylib=5.5~rc1-1 forky:raylib=5.5+ds-1 sid:raylib=5.0-1"
    "GLFW updated in trixie, newer in sid | 3.5.1-1 | 6.0+ds-2 |
     trixie:glfw3=3.4-3+deb13u1 sid:glfw3=3.5.1-1 forky:raylib=6.0+ds-2 sid:glfw3=4.0-1"
    "only a raylib outside the range | 3.4-3 | none |
     trixie:glfw3=3.4-3 forky:raylib=7.1-1 sid:raylib=5.0+ds-3"
    "no raylib at all | 3.4-3 | none |
     trixie:glfw3=3.4-3"
)

failures=0
for case in "${cases[@]}"; do
    IFS='|' read -r name want_glfw want_raylib entries <<<"$(tr -s ' \n' ' ' <<<"$case")"
    name=$(xargs <<<"$name")
    # shellcheck disable=SC2086
    fake_index $entries >"$work/index"
    for package in glfw3 raylib; do
        want=$([ "$package" = glfw3 ] && echo "$want_glfw" || echo "$want_raylib")
        want=$(xargs <<<"$want")
        got=$(deps_pick_version "$package" <"$work/index" 2>"$work/stderr") || got=none
        said=$(cat "$work/stderr")
        if [ "$got" != "$want" ]; then
            echo "FAIL  $name: $package $got, wanted $want"
            failures=$((failures + 1))
        elif [ "$got" = "$(deps_pinned_version "$package")" ] && [ -n "$said" ]; then
            echo "FAIL  $name: $package is the verified version, yet the fetch said: $said"
            failures=$((failures + 1))
        elif [ "$got" != "$(deps_pinned_version "$package")" ] && ! grep -q "$package" <<<"$said"; then
            echo "FAIL  $name: $package $got is not the verified version, and the fetch did not say so"
            failures=$((failures + 1))
        else
            echo "ok    $name: $package $got${said:+ (said: $(grep -m1 -v '####' <<<"$said" | sed 's/^deps: //'))}"
        fi
    done
done

# The downloaded files of a verified version against the recorded SHA-256: intact, one changed,
# one missing.
mkdir -p "$work/download"
for file in raylib_6.0+ds-2.dsc raylib_6.0+ds.orig.tar.gz raylib_6.0+ds-2.debian.tar.xz; do
    echo "$file" >"$work/download/$file"
done
(cd "$work/download" && sha256sum ./*) | sed 's|  \./|  |' >"$work/pins"
deps_pins=$work/pins
for change in intact changed missing; do
    case $change in
    changed) echo "something else" >"$work/download/raylib_6.0+ds.orig.tar.gz" ;;
    missing) rm "$work/download/raylib_6.0+ds-2.debian.tar.xz" ;;
    esac
    if deps_check_pinned "$work/download" raylib 2>/dev/null; then accepted=yes; else accepted=no; fi
    if [ "$accepted" = "$([ "$change" = intact ] && echo yes || echo no)" ]; then
        echo "ok    download $change: accepted $accepted"
    else
        echo "FAIL  download $change: accepted $accepted"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
