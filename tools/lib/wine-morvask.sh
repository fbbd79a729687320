#!/usr/bin/env bash
# Stands in for the Linux program in the end-to-end scripts: runs the Windows program under wine
# from the current folder and passes its exit status through (a crash in the program comes back
# as its exception code's low byte, a crash in wine itself as 128 plus the signal).
# The prefix's wine server is started here and stopped here by its id (SIGINT makes it end every
# process of the prefix). The script returns as soon as the program ends: the server's own
# teardown, up to a second on a busy machine, is wine's and would blur the timing of the end.
# Environment: MORVASK_EXE (the .exe) and WINEPREFIX (made by wine-prefix.sh).
set -uo pipefail
source "$(dirname "$0")/wine.sh"

# A server of an earlier run still tearing down holds the prefix's lock.
wineserver --wait
wineserver --foreground &
server_pid=$!
wine "$MORVASK_EXE" &
program_pid=$!
trap 'kill -INT "$server_pid"; wait "$server_pid" "$program_pid"; exit 143' TERM INT
status=0
wait "$program_pid" || status=$?
kill -INT "$server_pid"
exit "$status"
