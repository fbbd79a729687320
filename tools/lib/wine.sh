# The wine settings that every run of the Windows program shares (the tests, the benchmark);
# source it.
# Quiet logs; wine never offers to download its .NET or browser engine and writes no menu
# entries into the user's home.
# Wine keeps 20 to 25 ms of the track in the sound server, whatever the program keeps queued in
# wine's own process (a quarter of a second: platform/raylib/options.cmake), and that runs dry
# whenever a busy machine keeps wine's sound thread from a processor for longer. What it keeps
# there follows PULSE_LATENCY_MSEC, as the server reports it (pactl list sink-inputs, Buffer
# Latency): 37 to 56 ms at 75, which still lost the track once at 4 busy workers per core
# (bench/dropouts.sh), and 170 ms at 300, near the Linux program's 190.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export PULSE_LATENCY_MSEC=300
