# raylib's build-time settings for every raylib build (Linux, the sanitizer build, Windows, the
# web): included at the end of raylib's project() by tools/lib/deps.sh and tools/build-web.sh, and
# part of the name of each cached raylib build, so a change here rebuilds them all.
# raylib's src/raudio.c gives each of these a default under #ifndef; src/config.h leaves them out.

# The sound device's period, in frames, a power of two (PipeWire rounds to one). raylib's default,
# 0, lets miniaudio pick about 10 ms (25 ms on PulseAudio), which runs dry when the mixing thread
# or the sound server waits longer than that for a processor, and the track breaks up. The demo
# has no interactive sound, so latency costs nothing: 4096 frames at 48 kHz is 85 ms, a buffer of
# one period on PulseAudio and PipeWire, three under WASAPI, and the ScriptProcessorNode's block
# in a browser (at most 16384 there).
# bench/dropouts.sh measures the track's dropouts under load against raylib's defaults.
set(AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES 4096)

# The device's rate: the track's (assets/sfx/ambient.mp3 is made at 48 kHz), so raylib never
# converts it at load. A device that runs at another rate is served by its sound server's own
# resampler (PulseAudio, PipeWire, WASAPI's), streaming, and a browser's AudioContext runs at
# this rate and resamples to its output. raylib's default, 0, takes the device's rate and
# converts the whole track to it while the demo starts.
set(AUDIO_DEVICE_SAMPLE_RATE 48000)

add_compile_definitions(AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES=${AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES}
                        AUDIO_DEVICE_SAMPLE_RATE=${AUDIO_DEVICE_SAMPLE_RATE})
