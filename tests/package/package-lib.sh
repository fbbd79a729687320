# What the package tests share: making a build's package with CPack and checking that it holds
# exactly the expected files, in one folder named as the archive. Source it after tools/lib/report.sh.

# make_package <build folder> <work folder> <archive file name> [generator]: prints the archive's
# path. With a generator, CPack makes only that build's package of that kind.
make_package() {
    local build=$1 work=$2 archive=$2/cpack/$3
    cpack --config "$build/CPackConfig.cmake" -B "$work/cpack" ${4:+-G "$4"} >"$work/cpack.log" 2>&1 ||
        fail "cpack failed (log: $work/cpack.log)"
    [ -f "$archive" ] || fail "no $archive (log: $work/cpack.log)"
    echo "$archive"
}

# check_listing <package name> <expected file>...: the archive's file listing, on standard input,
# against the expected files under the package's folder.
check_listing() {
    local name=$1 listed wanted
    shift
    listed=$(grep -v '/$' | sort)
    wanted=$(printf "$name/%s\n" "$@" | sort)
    [ "$listed" = "$wanted" ] ||
        fail "the archive holds other files than expected: $(diff <(echo "$wanted") <(echo "$listed") | grep '^[<>]' | tr '\n' ' ')"
    ok "the archive holds exactly the $# expected files in $name/"
}
