# The wine settings that every run of the Windows program shares (the tests, the benchmark);
# source it.
# Quiet logs; wine never offers to download its .NET or browser engine and writes no menu
# entries into the user's home.
# Wine asks the sound server for 30 ms of buffer, which runs dry on a busy two-core machine and
# breaks the track up: it gets the 75 ms that the same server grants the Linux program's sound
# layer (a period of 3304 frames at 44.1 kHz).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export PULSE_LATENCY_MSEC=75
