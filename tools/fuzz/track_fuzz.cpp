// Fuzz target: a replacement track (sfx/ambient.mp3), as the demo's LoadSound takes it. raylib's
// MP3 path decodes the bytes once, then the sound is converted to the sound device's format,
// 32-bit float stereo, at 48000 or 44100 Hz. One input in eight, chosen by its bytes, is also
// decoded in parts at once and must give the samples of one decoder; a replayed file always is.
// Needs a raylib built with the project's patches (raylib_mp3.h).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "asset_file.hpp"
#include "fuzz_target.hpp"
#include "raylib.h"
#include "raylib_mp3.h"

// The device rates a desktop sound server most often runs at.
constexpr int deviceRatesHz[] = {48000, 44100};
// The decoding in parts decodes each input three times: run on one input in this many, the
// decoder itself sees most of the fuzzer's inputs.
constexpr unsigned int partsCheckEvery = 8;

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

// raylib decodes a track of many frames in parts at once, and must give the samples of dr_mp3's
// own whole read on one thread: the bytes decoded in one to three parts, cut after MP3 frames that
// their last bytes pick (inputs are short; the track itself is cut evenly), are set against it.
static void checkDecodingInParts(const unsigned char *bytes, int size)
{
    drmp3_config oneConfig = {0, 0};
    drmp3_config partsConfig = {0, 0};
    drmp3_uint64 oneFrames = 0;
    drmp3_uint64 partsFrames = 0;
    const unsigned char last = bytes[size - 1];
    const unsigned char beforeLast = size > 1 ? bytes[size - 2] : 0;
    const unsigned int splits[2] = {1u + last % 24u, 2u + last % 24u + beforeLast % 16u};
    const unsigned int splitCount = beforeLast % 3u;
    float *one = drmp3_open_memory_and_read_pcm_frames_f32(bytes, size_t(size), &oneConfig, &oneFrames, nullptr);
    float *parts = DecodeMp3InParts(bytes, size_t(size), &partsConfig, &partsFrames, splits, splitCount, nullptr);
    const bool same =
        (one == nullptr) == (parts == nullptr) && oneFrames == partsFrames &&
        oneConfig.channels == partsConfig.channels && oneConfig.sampleRate == partsConfig.sampleRate &&
        (one == nullptr || std::memcmp(one, parts, size_t(oneFrames) * oneConfig.channels * sizeof(float)) == 0);
    drmp3_free(one, nullptr);
    drmp3_free(parts, nullptr);
    if (!same) {
        std::fprintf(stderr,
                     "track: decoded in %u part(s), cut after MP3 frames %u and %u, it differs from one decoder\n",
                     splitCount + 1, splits[0], splits[1]);
        std::abort();
    }
}

// LoadSound's steps after the file is read whole: LoadWave hands the bytes to
// LoadWaveFromMemory with the file's extension, always ".mp3" for the demo's track; then the
// sound is converted for a device at each of the given rates.
static void loadTrack(const unsigned char *bytes, int size, const int *ratesHz, int rateCount)
{
    Wave decoded = LoadWaveFromMemory(".mp3", bytes, size);
    if (decoded.data == nullptr) return;
    for (int i = 0; i < rateCount; i++) convertForDevice(decoded, ratesHz[i]);
    UnloadWave(decoded);
}

// FNV-1a: which inputs get the check of the decoding in parts, the same each time an input runs.
static unsigned int inputHash(const unsigned char *bytes, int size)
{
    unsigned int hash = 2166136261u;
    for (int i = 0; i < size; i++) hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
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
    const unsigned int hash = inputHash(data, static_cast<int>(size));
    if (hash % partsCheckEvery == 0) checkDecodingInParts(data, static_cast<int>(size));
    loadTrack(data, static_cast<int>(size), &deviceRatesHz[(hash / partsCheckEvery) % 2], 1);
    return 0;
}

void checkAssetFile(const char *path)
{
    // The file read as LoadWave reads it, whatever its name (a saved crash has no extension).
    int size = 0;
    unsigned char *bytes = LoadFileData(loadableAssetPath(path), &size);
    if (bytes != nullptr) {
        checkDecodingInParts(bytes, size);
        loadTrack(bytes, size, deviceRatesHz, 2);
    }
    UnloadFileData(bytes);
}
