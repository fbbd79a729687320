#!/bin/sh
# Starts Morvask from wherever it is called (a file manager, a desktop entry, a terminal in
# another folder): the demo reads its scenes and score from the folder it is started in, so
# this changes into its own folder, following links to it, and starts the demo there.
cd "$(dirname "$(readlink -f "$0")")" || exit 1
exec ./morvask "$@"
