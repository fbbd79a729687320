// Fuzz target: a replacement track (sfx/ambient.mp3), as the demo's LoadSound takes it. raylib's
// MP3 path decodes the bytes, then the sound is converted to the sound device's format,
// 32-bit float stereo, at 48000 and at 44100 Hz. Needs raylib.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "asset_file.hpp"
#include "fuzz_target.hpp"
#include "raylib.h"

// The device rates a desktop sound server most often runs at.
constexpr int deviceRatesHz[] = {48000, 44100};

// What LoadSoundFromWave does for a device of this rate: miniaudio's conversion to float stereo.
// It needs an open sound device; WaveFormat makes the same conversion call without one.
static void convertForDevice(Wave decoded, int deviceRateHz)
{
    const size_t bytes = size_t(decoded.frameCount) * size_t(decoded.channels) * size_t(decoded.sampleSize / 8);
    Wave sound = decoded;
    sound.data = std::malloc(bytes);
    if (sound.data == nullptr) return;
    std::memcpy(sound.data, decoded.data, bytes);
    WaveFormat(&sound, deviceRateHz, 32, 2);
    UnloadWave(sound);
}

// LoadSound's steps after the file is read whole: LoadWave hands the bytes to
// LoadWaveFromMemory with the file's extension, always ".mp3" for the demo's track.
static void loadTrack(const unsigned char *bytes, int size)
{
    Wave decoded = LoadWaveFromMemory(".mp3", bytes, size);
    if (decoded.data == nullptr) return;
    for (const int rateHz : deviceRatesHz) convertForDevice(decoded, rateHz);
    UnloadWave(decoded);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // raylib's log of every input would drown libFuzzer's own.
    SetTraceLogLevel(LOG_NONE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // raylib's file loader reads at most INT_MAX bytes, so the decoder never sees more.
    if (size == 0 || size > 0x7fffffff) return -1;
    loadTrack(data, static_cast<int>(size));
    return 0;
}

void checkAssetFile(const char *path)
{
    // The file read as LoadWave reads it, whatever its name (a saved crash has no extension).
    int size = 0;
    unsigned char *bytes = LoadFileData(loadableAssetPath(path), &size);
    if (bytes != nullptr) loadTrack(bytes, size);
    UnloadFileData(bytes);
}
