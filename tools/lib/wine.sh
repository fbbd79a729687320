# The wine settings that every run of the Windows program shares (the tests, the benchmark);
# source it.
# Quiet logs; wine never offers to download its .NET or browser engine and writes no menu
# entries into the user's home.
# Wine asks the sound server for 20 to 30 ms of buffer, whatever the program keeps queued in
# wine's own (a quarter of a second: platform/raylib/options.cmake), and that runs dry on a busy
# two-core machine and breaks the track up: it gets 75 ms.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export PULSE_LATENCY_MSEC=75
