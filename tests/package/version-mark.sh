#!/usr/bin/env bash
# tools/package.sh marks the version of packages made from a tree with changes that are not
# committed, and says so: one row per kind of tree, each a fresh copy of a small Git repository
# holding the project's CMakeLists.txt (whose version it reads), tools/package.sh and .gitignore.
# The same changes give the same mark, staged or not; ignored files are no changes. Then CPack,
# given a marked version, carries it into the names of this build's packages, the folder in the
# archive, and the Debian package's version and changelog.
# Needs git, cpack, dpkg-deb. Usage: version-mark.sh <source folder> <build folder> <work folder>
set -euo pipefail

source_dir=$(realpath "$1")
build=$(realpath "$2")
work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/lib/report.sh"
rm -rf "$work"
mkdir -p "$work/base/tools/lib"
version=$(sed -n 's/^project(morvask VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

cp "$source_dir/CMakeLists.txt" "$source_dir/.gitignore" "$work/base/"
cp "$source_dir/tools/package.sh" "$work/base/tools/"
cp "$source_dir/tools/lib/report.sh" "$source_dir/tools/lib/args.sh" "$work/base/tools/lib/"
echo "A file to change." >"$work/base/notes.txt"
git -C "$work/base" init -q
git -C "$work/base" add -A
git -C "$work/base" -c user.name=test -c user.email=test@example.org commit -qm "The tree as committed"

# The changes of each row, made in the copy of the tree.
change() {
    case $1 in
    none) ;;
    edited) echo "A change." >>notes.txt ;;
    edited-again) echo "Another change." >>notes.txt ;;
    edited-and-staged) echo "A change." >>notes.txt && git add notes.txt ;;
    new-file) echo "new" >new.txt ;;
    new-file-ignored) mkdir -p build && echo "built" >build/output.txt ;;
    removed) git rm -q notes.txt ;;
    no-git) rm -rf .git ;;
    esac
}

# row: how the tree differs | the version wanted (dirty: marked) | the note wanted on standard error
rows=(
    "none|$version|"
    "edited|dirty|the tree has changes that are not committed, in 1 file: the packages are marked"
    "edited-again|dirty|the tree has changes that are not committed, in 1 file"
    "edited-and-staged|dirty|the tree has changes that are not committed, in 1 file"
    "new-file|dirty|the tree has changes that are not committed, in 1 file"
    "new-file-ignored|$version|"
    "removed|dirty|the tree has changes that are not committed, in 1 file"
    "no-git|$version|is not a Git checkout"
)
declare -A marks
for row in "${rows[@]}"; do
    IFS='|' read -r kind wanted note <<<"$row"
    tree=$work/$kind
    cp -a "$work/base" "$tree"
    (cd "$tree" && change "$kind")
    got=$(bash "$tree/tools/package.sh" --version 2>"$work/$kind.stderr") || fail "$kind: tools/package.sh --version failed"
    said=$(cat "$work/$kind.stderr")
    if [ "$wanted" = dirty ]; then
        [[ $got =~ ^$version\+dirty\.[0-9a-f]{8}$ ]] || fail "$kind: version $got, wanted $version+dirty.<8 hex digits>"
    else
        [ "$got" = "$wanted" ] || fail "$kind: version $got, wanted $wanted"
    fi
    if [ -n "$note" ]; then
        grep -qF "$note" <<<"$said" || fail "$kind: said \"$said\", wanted \"$note\""
    else
        [ -z "$said" ] || fail "$kind: said \"$said\", wanted nothing"
    fi
    marks[$kind]=$got
    ok "$kind: $got${said:+ (\"$said\")}"
done
[ "${marks[edited]}" = "${marks[edited-and-staged]}" ] || fail "the same change staged gives another mark"
[ "${marks[edited]}" != "${marks[edited-again]}" ] || fail "different changes give the same mark"
ok "the same changes give the same mark, staged or not; different changes another"

# A marked version, through CPack, in this build's packages.
marked=$version+dirty.0123abcd
cpack --config "$build/CPackConfig.cmake" -G "TGZ;DEB" -B "$work/packages" -D CPACK_PACKAGE_VERSION="$marked" \
    >"$work/cpack.log" 2>&1 || fail "cpack failed (log: $work/cpack.log)"
archive=$work/packages/morvask-$marked-linux-x64.tar.gz
deb=$work/packages/morvask_${marked}_$(dpkg --print-architecture).deb
[ -f "$archive" ] && [ -f "$deb" ] || fail "no packages named by $marked: $(ls "$work/packages" | tr '\n' ' ')"
[ -z "$(tar tzf "$archive" | grep -v "^morvask-$marked-linux-x64/")" ] ||
    fail "the archive's folder is not morvask-$marked-linux-x64"
[ "$(dpkg-deb -f "$deb" Version)" = "$marked" ] || fail "the Debian package's version is $(dpkg-deb -f "$deb" Version)"
dpkg-deb --fsys-tarfile "$deb" | tar xOf - ./usr/share/doc/morvask/changelog.gz | zcat | head -n1 |
    grep -qF "morvask ($marked)" || fail "the Debian changelog does not name $marked"
ok "$marked names the archive, its folder, the Debian package, its version and its changelog"
