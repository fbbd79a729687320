# Checks of the tools' arguments, made before any work starts: each prints nothing and succeeds,
# or fails with the usage of the calling script's header on standard error (report.sh's usage),
# after one line that says what is wrong. Source it; it loads report.sh beside it.
source "$(dirname "${BASH_SOURCE[0]}")/report.sh"

# read_build_option "$@": for a script whose one option is -b BUILD: sets build (default: build/
# in the checkout above tools/) and arguments, the words after the options.
read_build_option() {
    local OPTIND option
    build=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build
    while getopts "b:" option; do
        case $option in
        b) build=$OPTARG ;;
        *) usage >&2; exit 2 ;;
        esac
    done
    shift $((OPTIND - 1))
    arguments=("$@")
}

# bad_argument <what>: the line, then the usage, then status 2.
bad_argument() {
    echo "$(basename "$0" .sh): $*" >&2
    usage >&2
    exit 2
}

# is_number <text>: a number of seconds from 0 up, such as 0, 12 or 12.5.
is_number() {
    [[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]]
}

# is_whole_in <text> <lowest> <highest>: a whole number from lowest to highest.
is_whole_in() {
    [[ $1 =~ ^[0-9]+$ ]] && [ "$((10#$1))" -ge "$2" ] && [ "$((10#$1))" -le "$3" ]
}

# is_size_in <WIDTHxHEIGHT> <lowest> <highest> [even]: both sides whole numbers in the range,
# and even where asked.
is_size_in() {
    [[ $1 =~ ^([0-9]+)x([0-9]+)$ ]] || return 1
    local side
    for side in "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"; do
        is_whole_in "$side" "$2" "$3" || return 1
        [ "${4:-}" != even ] || [ $((10#$side % 2)) -eq 0 ] || return 1
    done
}

# plain_path <path>: the path as every program reads it as a file, never as an option: a
# relative path that begins with a dash gets "./" in front.
plain_path() {
    case $1 in
    -*) echo "./$1" ;;
    *) echo "$1" ;;
    esac
}
