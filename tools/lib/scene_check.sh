# The scenes of a folder checked before a run renders them, so that a run never turns a scene it
# cannot show into a video without a word: each must be a regular file the demo reads (the demo's
# own check) that compiles and links on the run's display, as scene_still draws it; otherwise
# the demo shows it white or black. Source it after report.sh; needs a build's scene_still and,
# for the compiling, a display.

scene_check_names=(beam2.fs beam3.fs)

# scene_check_files <scene_still> <folder>: a line on standard error for each scene that is
# missing or not a regular file; fails when there is one. Needs no display.
scene_check_files() {
    local scene_still=$1 folder=$2 name refused unfit=0
    for name in "${scene_check_names[@]}"; do
        if ! refused=$("$scene_still" --check "$folder/$name"); then
            echo "$(basename "$0" .sh): $refused (the demo would show it white)" >&2
            unfit=1
        fi
    done
    return "$unfit"
}

# scene_check_compiles <scene_still> <folder>: a line on standard error for each scene that does
# not compile or link here, with what raylib and the compiler say; fails when there is one.
scene_check_compiles() {
    local scene_still=$1 folder=$2 name said unfit=0
    for name in "${scene_check_names[@]}"; do
        said=$("$scene_still" "$folder/$name" 2 2 0 2>&1) && continue
        echo "$(basename "$0" .sh): $folder/$name does not compile or link (the demo would show it black or white):" >&2
        { grep -a -E 'WARNING|ERROR|error' <<<"$said" || true; } | sed 's/^/  /' | printable >&2
        unfit=1
    done
    return "$unfit"
}
