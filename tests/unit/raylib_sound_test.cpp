// raylib's LoadSound, in the raylib the demo links, against the samples its other path gives:
// a decoded wave converted by LoadSoundFromWave. Needs the real raylib, the miniaudio.h of the
// source it was built from, and a sound device: ALSA's null device (null-alsa.conf) unless a
// sound server runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "raylib.h"

// miniaudio as raylib's src/raudio.c includes it, for the layout of the converter that opens
// raylib's private sound buffer.
#define MA_NO_JACK
#define MA_NO_WAV
#define MA_NO_FLAC
#define MA_NO_MP3
#define MA_NO_RESOURCE_MANAGER
#define MA_NO_NODE_GRAPH
#define MA_NO_ENGINE
#define MA_NO_GENERATION
#include "miniaudio.h"

namespace
{

// The opening of raylib's rAudioBuffer (src/raudio.c) as far as the frames a sound plays.
struct RaylibAudioBuffer {
    ma_data_converter converter;
    unsigned char *converterResidual;
    unsigned int converterResidualCount;
    AudioCallback callback;
    void *processor;
    float volume;
    float pitch;
    float pan;
    bool playing;
    bool paused;
    bool looping;
    int usage;
    bool isSubBufferProcessed[2];
    unsigned int sizeInFrames;
    unsigned int frameCursorPos;
    unsigned int framesProcessed;
    unsigned char *data;
};

constexpr int deviceRateHz = 48000;  // platform/raylib/options.cmake
constexpr int deviceChannels = 2;

const RaylibAudioBuffer &soundBuffer(Sound sound)
{
    return *reinterpret_cast<const RaylibAudioBuffer *>(sound.stream.buffer);
}

struct TrackCase {
    const char *name;
    const char *path;  // from the source folder
    unsigned int rateHz;
    unsigned int channels;
};

// The demo's track and two of the fuzz corpus: one in the device's format, whose samples the
// sound takes over, and one at another rate, which is converted.
const TrackCase trackCases[] = {
    {"shipped_track", "assets/sfx/ambient.mp3", 48000, 2},
    {"corpus_48k_stereo", "tools/fuzz/corpus/track/mpeg1-48k-joint-cbr64.mp3", 48000, 2},
    {"corpus_44k_stereo", "tools/fuzz/corpus/track/mpeg1-44k-stereo-cbr128.mp3", 44100, 2},
};

// Names a case by its file in a test's output.
void PrintTo(const TrackCase &track, std::ostream *out)
{
    *out << track.path;
}

class LoadSoundSamples : public testing::TestWithParam<TrackCase>
{
protected:
    static void SetUpTestSuite()
    {
        SetTraceLogLevel(LOG_WARNING);
        setenv("ALSA_CONFIG_PATH", MORVASK_NULL_ALSA_CONF, 1);
        InitAudioDevice();
    }
    static void TearDownTestSuite()
    {
        CloseAudioDevice();
    }
};

TEST_P(LoadSoundSamples, PlaysTheFramesOfTheConvertedWave)
{
    ASSERT_TRUE(IsAudioDeviceReady());
    const std::string path = std::string(MORVASK_SOURCE_DIR) + "/" + GetParam().path;

    Wave wave = LoadWave(path.c_str());
    ASSERT_TRUE(IsWaveValid(wave));
    EXPECT_EQ(wave.sampleRate, GetParam().rateHz);
    EXPECT_EQ(wave.channels, GetParam().channels);
    Sound reference = LoadSoundFromWave(wave);
    UnloadWave(wave);
    Sound sound = LoadSound(path.c_str());
    ASSERT_TRUE(IsSoundValid(reference));
    ASSERT_TRUE(IsSoundValid(sound));

    EXPECT_EQ(sound.stream.sampleRate, unsigned(deviceRateHz));
    EXPECT_EQ(sound.stream.sampleSize, 32u);
    EXPECT_EQ(sound.stream.channels, unsigned(deviceChannels));
    ASSERT_EQ(sound.frameCount, reference.frameCount);
    // A layout that does not match raylib's would read some other field here.
    ASSERT_EQ(soundBuffer(sound).sizeInFrames, sound.frameCount);
    ASSERT_EQ(soundBuffer(reference).sizeInFrames, reference.frameCount);
    const size_t bytes = size_t(sound.frameCount) * deviceChannels * sizeof(float);
    EXPECT_EQ(std::memcmp(soundBuffer(sound).data, soundBuffer(reference).data, bytes), 0);

    UnloadSound(sound);
    UnloadSound(reference);
}

std::string trackCaseName(const testing::TestParamInfo<TrackCase> &tested)
{
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(Tracks, LoadSoundSamples, testing::ValuesIn(trackCases), trackCaseName);

}  // namespace
