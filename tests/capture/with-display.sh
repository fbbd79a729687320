#!/usr/bin/env bash
# Runs a command on a virtual display of its own (tools/lib/session.sh), stopped afterwards.
# Usage: with-display.sh COMMAND [ARGUMENT...]
set -euo pipefail

source "$(dirname "$0")/../../tools/lib/session.sh"
session_begin
trap session_stop EXIT
session_start_display 640x480
"$@"
