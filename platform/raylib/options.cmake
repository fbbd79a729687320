# raylib's build-time settings for every raylib build (Linux, the sanitizer build, Windows, the
# web): included at the end of raylib's project() by tools/lib/deps.sh and tools/build-web.sh, and
# part of the name of each cached raylib build, so a change here rebuilds them all.
# raylib's src/raudio.c gives each of these a default under #ifndef; src/config.h leaves them out.

# The sound device's period, in frames at 48 kHz, a power of two (PipeWire rounds to one).
# raylib's default, 0, lets miniaudio pick 10 ms (25 ms on PulseAudio): the whole buffer between
# the mixing thread and the sound server is then 25 ms on Linux and 30 ms under Windows, and it
# runs dry whenever a busy machine keeps that thread, or the server, from a processor for
# longer, which on a loaded two-core machine happens for 100 to 250 ms at a time
# (bench/dropouts.sh counts the track's dropouts under load against raylib's defaults). The demo
# has no interactive sound, so latency costs nothing but a later start of the track: each
# platform gets about a third of a second of buffer, the period times the periods its backend
# keeps queued. The track then starts that much after PlaySound, still with the first picture.
if(EMSCRIPTEN)
  # A ScriptProcessorNode's block (at most 16384), run on the page's main thread between frames;
  # the browser queues two: 341 ms.
  set(AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES 8192)
elseif(WIN32)
  # WASAPI keeps three periods queued: 256 ms.
  set(AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES 4096)
else()
  # PulseAudio and PipeWire keep one period queued (miniaudio's target length): 341 ms.
  set(AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES 16384)
endif()

# The device's rate: the track's (assets/sfx/ambient.mp3 is made at 48 kHz, the rate most
# devices run at), so raylib never converts it at load. A device that runs at another rate is
# served by its sound server's own resampler (PulseAudio's, PipeWire's, WASAPI's), streaming; a
# browser's AudioContext runs at this rate and resamples to its output. raylib's default, 0,
# takes the device's rate and converts the whole track to it while the demo starts.
set(AUDIO_DEVICE_SAMPLE_RATE 48000)

add_compile_definitions(AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES=${AUDIO_DEVICE_PERIOD_SIZE_IN_FRAMES}
                        AUDIO_DEVICE_SAMPLE_RATE=${AUDIO_DEVICE_SAMPLE_RATE})
