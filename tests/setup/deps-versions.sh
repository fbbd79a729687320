#!/usr/bin/env bash
# Which GLFW and raylib the set-up fetches (tools/lib/deps.sh), from fake Sources indexes of
# trixie, forky and sid and a stand-in for the download, so nothing is fetched: the verified
# versions (tools/lib/deps.sha256) first, then the newest in the accepted range; the verified one
# quietly, another loudly. Nothing in range, or a verified download that does not match its
# SHA-256, stops the fetch.
# Usage: deps-versions.sh <work folder>
set -euo pipefail

work=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"
source "$here/../../tools/lib/deps.sh"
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

# Verified: glfw3 3.4-3 and raylib 6.0+ds-2. Each case: what it shows | GLFW candidates |
# raylib candidates, best first ("none": the fetch stops) | the suites' contents.
cases=(
    "verified versions first, newer ones in range after them | 3.4-3 3.5.1-1 | 6.0+ds-2 6.1+ds-1 |
     trixie:glfw3=3.4-3 forky:glfw3=3.5.1-1 forky:raylib=6.0+ds-2 sid:raylib=6.1+ds-1 sid:glfw3=3.5.1-1"
    "raylib moved on in forky, 7 in sid is too new | 3.4-3 | 6.1+ds-1 |
     trixie:glfw3=3.4-3 forky:raylib=6.1+ds-1 sid:raylib=7.0+ds-1"
    "Debian revisions compare as numbers | 3.4-3 | 6.0+ds-10 6.0+ds-9 |
     trixie:glfw3=3.4-3 forky:raylib=6.0+ds-9 sid:raylib=6.0+ds-10"
    "a release candidate of 5.5 is too old, 5.5 itself will do | 3.4-3 | 5.5+ds-1 |
     trixie:glfw3=3.4-3 sid:raylib=5.5~rc1-1 forky:raylib=5.5+ds-1 sid:raylib=5.0-1"
    "GLFW updated in trixie, newer in sid, 4 too new | 3.5.1-1 3.4-3+deb13u1 | 6.0+ds-2 |
     trixie:glfw3=3.4-3+deb13u1 sid:glfw3=3.5.1-1 forky:raylib=6.0+ds-2 sid:glfw3=4.0-1"
    "only a raylib outside the range | 3.4-3 | none |
     trixie:glfw3=3.4-3 forky:raylib=7.1-1 sid:raylib=5.0+ds-3"
    "no raylib at all | 3.4-3 | none |
     trixie:glfw3=3.4-3"
)

for case in "${cases[@]}"; do
    IFS='|' read -r name want_glfw want_raylib entries <<<"$(tr -s ' \n' ' ' <<<"$case")"
    name=$(xargs <<<"$name")
    # shellcheck disable=SC2086
    fake_index $entries >"$work/index"
    for package in glfw3 raylib; do
        want=$(xargs <<<"$([ "$package" = glfw3 ] && echo "$want_glfw" || echo "$want_raylib")")
        got=$(deps_candidates "$package" <"$work/index" 2>"$work/stderr" | xargs) || got=none
        if [ "$got" != "$want" ]; then
            fail_later "$name: $package candidates \"$got\", wanted \"$want\""
        elif [ "$got" = none ] && ! grep -q "$package" "$work/stderr"; then
            fail_later "$name: no $package to fetch, and the fetch did not say so"
        else
            ok "$name: $package $got"
        fi
    done
done

# Fetching the candidates in turn, with a stand-in for the download: "ok" delivers, "gone" is
# not on the mirror, "tampered" does not match the recorded SHA-256. The verified version is
# taken quietly; another one loudly; a tampered verified version stops the fetch.
deps_fetch_package() {
    case ${mirror[$2]:-gone} in
    ok) return 0 ;;
    gone) return 1 ;;
    tampered) return 2 ;;
    esac
}
declare -A mirror
fetch_cases=(
    "verified version delivered | 6.0+ds-2=ok 6.1+ds-1=ok | 6.0+ds-2 quiet"
    "verified version gone from the pool | 6.0+ds-2=gone 6.1+ds-1=ok | 6.1+ds-1 loud"
    "verified version tampered with | 6.0+ds-2=tampered 6.1+ds-1=ok | none"
    "nothing delivered | 6.0+ds-2=gone 6.1+ds-1=gone | none"
)
for case in "${fetch_cases[@]}"; do
    IFS='|' read -r name offer want <<<"$case"
    name=$(xargs <<<"$name")
    mirror=()
    for entry in $offer; do mirror[${entry%=*}]=${entry#*=}; done
    got=$(deps_fetch_first raylib 6.0+ds-2 6.1+ds-1 2>"$work/stderr") || got=none
    if grep -q '####' "$work/stderr"; then said=loud; else said=quiet; fi
    [ "$got" = none ] || got="$got $said"
    if [ "$got" = "$(xargs <<<"$want")" ]; then
        ok "$name: $got"
    else
        fail_later "$name: $got, wanted $(xargs <<<"$want") ($(cat "$work/stderr"))"
    fi
done
source "$here/../../tools/lib/deps.sh"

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
        ok "download $change: accepted $accepted"
    else
        fail_later "download $change: accepted $accepted"
    fi
done
finish
