# Output files written whole: each is written under a partial name beside where it goes and
# renamed into place once complete, so a failed or interrupted run never leaves a half-written
# file where a finished one would be. Source it, and call files_discard from the EXIT trap.
# Needs coreutils.

files_partial=()  # partial and scratch files of this run, removed by files_discard
partial=""        # the name files_begin gave last

# files_begin <final path>: sets partial to the name to write instead (beside it, with the same
# extension, so that a program choosing a format by the name still can).
files_begin() {
    partial=$(dirname "$1")/.partial-$$-$(basename "$1")
    files_partial+=("$partial")
}

# files_scratch <path>: a file a program makes on the side (an intermediate), removed on exit.
files_scratch() {
    files_partial+=("$1")
}

# files_commit <final path>: the finished partial file takes the final name.
files_commit() {
    mv -f "$(dirname "$1")/.partial-$$-$(basename "$1")" "$1"
}

files_discard() {
    [ ${#files_partial[@]} -eq 0 ] || rm -f -- "${files_partial[@]}"
    files_partial=()
}
