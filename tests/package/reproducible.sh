#!/usr/bin/env bash
# Each package, packed twice from the same build by CPack, a second apart and with another umask,
# is the same file byte for byte; inside, every entry is dated to the tree's last commit, listed
# in the order of its name, and (in a tar) owned by root. A .deb is compared part by part: CPack
# gives its parts (the members of its ar archive) the packer's umask, which tools/package.sh
# sets to 022.
# Needs cpack, tar, unzip (zipinfo), dpkg-deb and git.
# Usage: reproducible.sh <work folder> <source folder> <build folder> <generator> <package file name>...
#   each build folder, generator and file name a row: one package
set -euo pipefail

work=$1
source_dir=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"

rm -rf "$work"
mkdir -p "$work"
commit_time=$(git -C "$source_dir" log -1 --format=%ct)
commit_date=$(TZ=UTC date -d "@$commit_time" '+%Y-%m-%d %H:%M')
failures=0
check() {
    if "${@:2}"; then ok "$1"; else echo "FAIL  $1" >&2; failures=$((failures + 1)); fi
}

# listing <package>: "<date> <time> <owner> <name>" for every file entry, in the package's order.
listing() {
    case $1 in
    *.tar.gz) TZ=UTC tar tzvf "$1" --full-time | awk '$1 !~ /^d/ { print substr($4, 1, 10), substr($5, 1, 5), $2, $6 }' ;;
    *.deb) TZ=UTC dpkg-deb --fsys-tarfile "$1" | tar tvf - --full-time |
        awk '$1 !~ /^d/ { print substr($4, 1, 10), substr($5, 1, 5), $2, $6 }' ;;
    *.zip) TZ=UTC zipinfo -T "$1" | awk '$1 ~ /^-/ { d = $7; print substr(d, 1, 4) "-" substr(d, 5, 2) "-" substr(d, 7, 2), substr(d, 10, 2) ":" substr(d, 12, 2), "-", $8 }' ;;
    esac
}

# same_package <package> <package>: the same bytes; for a .deb, the same parts with the same
# names, dates and owners.
same_package() {
    case $1 in
    *.deb)
        [ "$(ar tv "$1" | awk '{ print $2, $4, $5, $6, $7, $8 }')" = "$(ar tv "$2" | awk '{ print $2, $4, $5, $6, $7, $8 }')" ] ||
            return 1
        local part
        for part in $(ar t "$1"); do
            cmp <(ar p "$1" "$part") <(ar p "$2" "$part") || return 1
        done
        ;;
    *) cmp "$1" "$2" ;;
    esac
}

while [ $# -ge 3 ]; do
    build=$1 generator=$2 name=$3
    shift 3
    row=$work/$name
    [ -f "$build/CPackConfig.cmake" ] || { echo "FAIL  no build in $build for $name" >&2; failures=$((failures + 1)); continue; }
    mkdir -p "$row"
    (umask 022 && TZ=UTC cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$row/first" >"$row/first.log" 2>&1) ||
        { echo "FAIL  $name: cpack failed (log: $row/first.log)" >&2; failures=$((failures + 1)); continue; }
    sleep 1.1
    (umask 077 && TZ=UTC cpack --config "$build/CPackConfig.cmake" -G "$generator" -B "$row/second" >"$row/second.log" 2>&1) ||
        { echo "FAIL  $name: cpack failed (log: $row/second.log)" >&2; failures=$((failures + 1)); continue; }
    check "$name: packed twice, identical ($(stat -c %s "$row/first/$name") bytes)" \
        same_package "$row/first/$name" "$row/second/$name"

    listing "$row/first/$name" >"$row/listing.txt"
    names=$(awk '{ print $4 }' "$row/listing.txt")
    check "$name: $(wc -l <"$row/listing.txt") files, in the order of their names" \
        test "$names" = "$(LC_ALL=C sort <<<"$names")"
    check "$name: every file dated $commit_date UTC, the last commit" \
        test -z "$(awk -v d="$commit_date" '$1 " " $2 != d' "$row/listing.txt")"
    if [ "$generator" != ZIP ]; then
        check "$name: every file owned by root" test -z "$(awk '$3 != "root/root"' "$row/listing.txt")"
    fi
done
[ "$failures" -eq 0 ] || { echo "FAIL  $failures check(s); the packages and their listings are in $work" >&2; exit 1; }
