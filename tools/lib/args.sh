# Checks of the tools' arguments, made before any work starts: each prints nothing and succeeds,
# or fails with the usage of the calling script's header on standard error (report.sh's usage),
# after one line that says what is wrong. Source it; it loads report.sh beside it.
source "$(dirname "${BASH_SOURCE[0]}")/report.sh"

# preset_folder <preset>: prints the preset's build folder, its binaryDir in CMakePresets.json
# (preset_folder.py), so that no script spells a build folder of its own; for a preset the file
# does not have, the line, then the usage, then status 2.
preset_folder() {
    local folder
    command -v python3 >/dev/null ||
        { echo "$(basename "$0" .sh): python3 reads the presets: run tools/setup.sh -d first" >&2; exit 1; }
    folder=$(python3 "$(dirname "${BASH_SOURCE[0]}")/preset_folder.py" "$1" 2>&1) || bad_argument "$folder"
    echo "$folder"
}

# read_preset_option "$@": for a script whose one option is -p PRESET: sets preset (default:
# default), build (its folder) and arguments, the words after the options. Scripts with more
# options read -p in their own getopts and call preset_folder.
read_preset_option() {
    local OPTIND option
    preset=default
    while getopts ":p:" option; do
        case $option in
        p) preset=$OPTARG ;;
        *) bad_option "$option" ;;
        esac
    done
    shift $((OPTIND - 1))
    arguments=("$@")
    build=$(preset_folder "$preset") || exit 2
}

# read_run_options <own options> "$@": the options of the tools that run the demo's scenes from a
# folder (tools/capture.sh, tools/record.sh): -p PRESET (sets preset, default default, and build,
# its folder), -a FOLDER (sets assets, default assets/), -f (sets anyway to yes, else no), and the
# script's own, each with a value: words of a letter and the variable its value goes to
# ("s:size r:rate"), which keep the defaults the script set before (set_own_option). Words after
# the options are refused. read_run_folder then checks the folder, after the script's own checks.
read_run_options() {
    local own=$1 OPTIND option
    shift
    preset=default
    assets=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/assets
    anyway=no
    while getopts ":p:a:f$(own_letters "$own")" option; do
        case $option in
        p) preset=$OPTARG ;;
        a) assets=$OPTARG ;;
        f) anyway=yes ;;
        : | \?) bad_option "$option" ;;
        *) set_own_option "$own" "$option" "$OPTARG" ;;
        esac
    done
    shift $((OPTIND - 1))
    build=$(preset_folder "$preset") || exit 2
    [ $# -eq 0 ] || bad_argument "unexpected argument \"$1\""
}

# own_letters <own options>: the words' letters as getopts spells options that take a value
# ("s:size r:rate" gives "s:r:").
own_letters() {
    local word letters=""
    for word in $1; do
        letters+="${word%%:*}:"
    done
    echo "$letters"
}

# set_own_option <own options> <letter> <value>: the value into the variable beside the letter in
# the words ("t:still_times"); appended to it where it is an array, for an option given again.
set_own_option() {
    local word
    for word in $1; do
        [ "${word%%:*}" = "$2" ] || continue
        if [[ $(declare -p "${word#*:}" 2>/dev/null) == "declare -a"* ]]; then
            local -n own_values=${word#*:}
            own_values+=("$3")
        else
            printf -v "${word#*:}" '%s' "$3"
        fi
    done
}

# read_run_folder: the folder that read_run_options read holds scenes and track, or the usage;
# assets becomes its full path.
read_run_folder() {
    [ -d "$assets" ] || bad_argument "no folder \"$assets\" of scenes and track"
    assets=$(cd -- "$assets" && pwd)
}

# bad_argument <what>: the line, then the usage, then status 2.
bad_argument() {
    echo "$(basename "$0" .sh): $*" >&2
    usage >&2
    exit 2
}

# bad_option <getopts' option>: for a getopts loop whose option list starts with ":" (so that
# getopts itself says nothing): an option given without its value, or one the script does not
# have, named in one line; then the usage and status 2.
bad_option() {
    if [ "$1" = ":" ]; then
        bad_argument "-$OPTARG needs a value"
    else
        bad_argument "-$OPTARG: no such option"
    fi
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

# plain_size <WIDTHxHEIGHT>: the size that is_size_in passed, as the display and the file names
# spell it (0320x0180 is 320x180).
plain_size() {
    [[ $1 =~ ^([0-9]+)x([0-9]+)$ ]]
    echo "$((10#${BASH_REMATCH[1]}))x$((10#${BASH_REMATCH[2]}))"
}

# plain_path <path>: the path as every program reads it as a file, never as an option: a
# relative path that begins with a dash gets "./" in front.
plain_path() {
    case $1 in
    -*) echo "./$1" ;;
    *) echo "$1" ;;
    esac
}

# read_bench_options <own options> "$@": the options the benchmarks share (bench/run.sh,
# bench/dropouts.sh): -p PRESET (sets preset, default default, and build, its folder), -W
# WEB-PRESET (web_preset, default web; "none" leaves the browser out), -r RUNS (runs), -s
# WIDTHxHEIGHT (screen), -o FOLDER (out, default docs), -q (quick: yes, else empty) and -h (the
# usage, status 0); runs and screen keep the defaults the script set before. The script's own
# options are words of a letter and the variable its value goes to ("m:moments b:benchmarks");
# those too keep the script's defaults. Words after the options are refused.
read_bench_options() {
    local own=$1 OPTIND option
    shift
    preset=default
    web_preset=web
    out=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/docs
    quick=""
    while getopts ":p:W:r:s:o:qh$(own_letters "$own")" option; do
        case $option in
        p) preset=$OPTARG ;;
        W) web_preset=$OPTARG ;;
        r) runs=$OPTARG ;;
        s) screen=$OPTARG ;;
        o) out=$OPTARG ;;
        q) quick=yes ;;
        h) usage; exit 0 ;;
        : | \?) bad_option "$option" ;;
        *) set_own_option "$own" "$option" "$OPTARG" ;;
        esac
    done
    shift $((OPTIND - 1))
    build=$(preset_folder "$preset") || exit 2
    [ $# -eq 0 ] || bad_argument "unexpected argument \"$1\""
}
