# Output files written whole, and never over anything but an earlier output of their kind: a
# path is refused before a run when something else is there (a scene, the track, a device, a
# file of another kind, one of the run's inputs through any link), each file is written under a
# partial name beside where it goes, checked whole, and renamed into place, so a failed or
# interrupted run leaves the older file as it was. Source it, and call files_discard from the
# EXIT trap, which removes what a run leaves half-written and says which. Needs coreutils and,
# for videos, ffmpeg.

files_partial=()  # partial and scratch files of this run, removed by files_discard
partial=""        # the name files_begin gave last

# files_same <path> <path>: both name one file (symbolic links followed, hard links too).
files_same() {
    local a b
    a=$(stat -L -c '%d:%i' -- "$1" 2>/dev/null) || return 1
    b=$(stat -L -c '%d:%i' -- "$2" 2>/dev/null) || return 1
    [ "$a" = "$b" ]
}

# files_kind_of <path> <kind>: the file is one of that kind: "video" (an MP4 with a video
# stream), "png" (a PNG's signature) or "log" (raylib's log, as the tools write it, or empty).
files_kind_of() {
    local path=$1 kind=$2
    case $kind in
    video)
        local probed
        probed=$(ffprobe -v error -show_entries format=format_name:stream=codec_type -of default=nw=1 \
            "file:$path" 2>/dev/null) || return 1
        grep -q '^codec_type=video$' <<<"$probed" && grep -q '^format_name=.*mp4' <<<"$probed"
        ;;
    png) [ "$(head -c 8 -- "$path" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ;;
    # An empty log is one a run stopped before raylib said anything.
    log) [ ! -s "$path" ] || head -n 1 -- "$path" | grep -q '^INFO: Initializing raylib' ;;
    *) return 1 ;;
    esac
}

# files_refusal <path> <kind> [input...]: nothing, and success, when the path may be written:
# nothing is there, or an earlier file of the kind that is none of the inputs (which is then
# replaced whole). Otherwise a line that says why not, and failure.
files_refusal() {
    local path=$1 kind=$2 input
    shift 2
    for input in "$@"; do
        if files_same "$path" "$input"; then
            local through=""
            [ "$path" = "$input" ] || through=" ($input)"
            echo "$path is one of the run's inputs$through: name another path for the $kind"
            return 1
        fi
    done
    if [ -L "$path" ] && [ ! -e "$path" ]; then
        echo "$path is a link to nothing: name another path for the $kind, or remove the link"
        return 1
    fi
    [ -e "$path" ] || return 0
    if [ ! -f "$path" ]; then
        echo "$path is there and is not a file (a folder, a device or a pipe): name another path for the $kind"
        return 1
    fi
    if ! files_kind_of "$path" "$kind"; then
        echo "$path is there and is not a $kind: name another path, or remove it if it may go"
        return 1
    fi
}

# files_writable <folder>: a file can be made in the folder (made if need be), or a line that
# says why not, and failure.
files_writable() {
    local folder=$1 probe
    mkdir -p -- "$folder" 2>/dev/null || {
        echo "cannot make the folder $folder"
        return 1
    }
    probe=$(mktemp -p "$folder" .partial-probe-XXXXXX 2>/dev/null) || {
        echo "cannot write in the folder $folder"
        return 1
    }
    rm -f -- "$probe"
}

# files_whole <path> <kind>: the file is whole (a PNG to its last chunk, a video every packet of
# which reads), or a line that says what is wrong with it, and failure.
files_whole() {
    local path=$1 kind=$2 bytes
    bytes=$(stat -c %s -- "$path" 2>/dev/null) || bytes=0
    if [ "$bytes" -eq 0 ]; then
        echo "came out empty"
        return 1
    fi
    case $kind in
    png)
        if ! files_kind_of "$path" png || [ "$(tail -c 12 -- "$path" | od -An -tx1 | tr -d ' \n')" != \
            0000000049454e44ae426082 ]; then
            echo "came out cut short, at $bytes bytes"
            return 1
        fi
        ;;
    video)
        if ! files_kind_of "$path" video || [ -n "$(ffmpeg -nostdin -v error -i "file:$path" -map 0 -c copy -f null - 2>&1)" ]; then
            echo "came out cut short or broken, at $bytes bytes"
            return 1
        fi
        ;;
    esac
}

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

# files_commit <final path> <kind>: the finished partial file takes the final name once it is
# checked whole; otherwise it is removed, the line says so, and the script ends with status 1.
files_commit() {
    local written problem
    written=$(dirname "$1")/.partial-$$-$(basename "$1")
    if ! problem=$(files_whole "$written" "$2"); then
        echo "$(basename "$0" .sh): $1 $problem (is the disk full?); not written" >&2
        exit 1
    fi
    mv -f -- "$written" "$1"
}

# files_discard: removes the partial and scratch files that are there, and says which.
files_discard() {
    local file
    for file in "${files_partial[@]}"; do
        [ -e "$file" ] || [ -L "$file" ] || continue
        rm -f -- "$file"
        echo "$(basename "$0" .sh): removed the half-written $file" >&2
    done
    files_partial=()
}
