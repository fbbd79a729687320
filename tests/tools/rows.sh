# The odd-input tables of the tools' tests share this: one row runs one command and checks its
# status, the words it says, and that it left no partial file behind. Source it; it loads
# tools/lib/report.sh.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/report.sh"

# rows_begin CHECKOUT PRESET WORK: sets checkout, preset (the build the tools run, by its
# preset), work and out (an empty folder in work).
rows_begin() {
    checkout=$1
    preset=$2
    work=$3
    out=$work/out
    rm -rf "$work"
    mkdir -p "$out"
}

# row <what it shows> <status> <words> <folder that must hold no partial file> <command...>
# (what the command said is kept in WORK/row.out).
# (CTest's time limit bounds a command that hangs.)
row() {
    local name=$1 want_status=$2 words=$3 folder=$4 status=0 output leftovers
    shift 4
    output=$("$@" 2>&1) || status=$?
    echo "$output" >"$work/row.out"
    leftovers=$(find "$folder" -name '.partial-*' -o -name '*.video.mp4' 2>/dev/null | head -n 3)
    if [ "$status" -ne "$want_status" ]; then
        fail_later "$name: status $status, wanted $want_status: $(tail -n 3 <<<"$output")"
    elif ! grep -qF -- "$words" <<<"$output"; then
        fail_later "$name: status $status, but it did not say \"$words\": $(tail -n 3 <<<"$output")"
    elif [ -n "$leftovers" ]; then
        fail_later "$name: left $(echo $leftovers) behind"
    else
        ok "$name: status $status, saying \"$words\""
    fi
}

# interrupted [-INT] <words> <command...>: starts the command, and once it has said the words
# (its progress: it is at work), stops it with SIGTERM (or SIGINT, as Ctrl-C does) by its id;
# ends with its status, having printed what it said. A command that ends first ends it with its
# own status; one that says nothing of the kind within the bound is stopped all the same, and
# ends it with 124.
readonly interrupt_wait_limit_seconds=120
interrupted() {
    local signal=TERM pid status=0 waited=0 words
    if [ "$1" = -INT ]; then
        signal=INT
        shift
    fi
    words=$1
    shift
    # With job control on, the command does not start with SIGINT ignored, as a background
    # command of a script otherwise would.
    # Emptied first: under load the command may not have opened it yet when the wait below looks,
    # and the words of the row before must not count.
    : >"$work/interrupted.out"
    set -m
    "$@" >"$work/interrupted.out" 2>&1 &
    pid=$!
    set +m
    until grep -qF -- "$words" "$work/interrupted.out"; do
        kill -0 "$pid" 2>/dev/null || break
        if [ "$waited" -ge $((interrupt_wait_limit_seconds * 10)) ]; then
            kill -TERM "$pid" 2>/dev/null || true
            wait "$pid" || true
            cat "$work/interrupted.out"
            return 124
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -"$signal" "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    cat "$work/interrupted.out"
    return "$status"
}
