# How the scripts report: "ok" lines for what held, one "FAIL" line on standard error for what did
# not (which ends the script with status 1), and a script's usage taken from its own header; the
# Python checkers (media.py) and the browser scripts (checks.mjs) say it in the same words.
# Source it from a bash script; needs nothing else.
[ -z "${report_loaded:-}" ] || return 0
report_loaded=yes

ok() {
    echo "ok    $*"
}

fail() {
    echo "FAIL  $*" >&2
    exit 1
}

# usage [script]: the header's "# Usage:" line and the indented comment lines that follow it.
usage() {
    awk '/^# Usage:/ { on = 1; print substr($0, 3); next }
        on && /^#  / { print substr($0, 3); next }
        on { exit }' "${1:-$0}"
}

# For a table of checks that goes on past a failure: fail_later prints the FAIL line and counts
# it; finish then ends the script with status 1 if any was counted.
report_failures=0
fail_later() {
    echo "FAIL  $*" >&2
    report_failures=$((report_failures + 1))
}

finish() {
    [ "$report_failures" -eq 0 ] || fail "$report_failures check(s) failed"
}

# printable: standard input as it may go to a terminal, for text that quotes a file's bytes as
# they are (a compiler's messages about a scene): a control character but tab and line break as
# "?", a byte that is not UTF-8 as U+FFFD.
printable() {
    python3 -c 'import re, sys
for line in sys.stdin.buffer:
    text = re.sub("[\x00-\x08\x0b-\x1f\x7f-\x9f]", "?", line.decode("utf-8", "replace"))
    sys.stdout.buffer.write(text.encode("utf-8"))'
}
