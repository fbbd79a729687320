# raylib's settings for the dropout benchmark's baseline (bench/dropouts.sh): none, so the sound
# device keeps raylib's own defaults, against which the settings in platform/raylib/options.cmake
# are measured. tools/lib/deps.sh names the cached build by this file's hash, beside the shipped
# settings' build.
