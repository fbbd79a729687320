#!/usr/bin/python3
# Starts a desktop entry file the way a GLib desktop's file manager or menu does, waits for the
# program it started and exits with that program's status; a TERM is passed on to the program.
# Needs python3-gi. Usage: start-desktop-entry.py FILE.desktop

import os
import signal
import sys

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

started = []
entry = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
if entry is None:
    sys.exit(f"start-desktop-entry: {sys.argv[1]} is not a desktop entry that can be started")
entry.launch_uris_as_manager([], None, GLib.SpawnFlags.SEARCH_PATH | GLib.SpawnFlags.DO_NOT_REAP_CHILD,
                             None, None, lambda _entry, pid, _data: started.append(pid), None)
signal.signal(signal.SIGTERM, lambda _signal, _frame: os.kill(started[0], signal.SIGTERM))
_, status = os.waitpid(started[0], 0)
sys.exit(os.waitstatus_to_exitcode(status) & 0xFF)
