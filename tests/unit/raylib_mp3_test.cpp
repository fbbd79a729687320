// raylib's MP3 decoding, in the raylib the demo links: decoded in parts at once
// (platform/raylib/mp3-decoding-in-parts.patch) it gives the very samples of dr_mp3's own whole
// read on one thread, for the demo's track in any number of parts and for every file of the fuzz
// corpus cut after any one or two of its frames, and a stream's samples do not depend on the
// amounts it is read in. Needs a raylib built with the project's patches (morvask_raylib_patched).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "raylib.h"
#include "raylib_mp3.h"

namespace
{

using Bytes = std::vector<unsigned char>;

// What a decoding gave: its samples, interleaved, and the stream's channels and rate.
struct Decoded {
    bool opened = false;
    unsigned int channels = 0;
    unsigned int rateHz = 0;
    std::vector<float> samples;
};

bool operator==(const Decoded &a, const Decoded &b)
{
    // Bit for bit: a sample that is NaN, or -0.0 against 0.0, must match too.
    return a.opened == b.opened && a.channels == b.channels && a.rateHz == b.rateHz &&
           a.samples.size() == b.samples.size() &&
           (a.samples.empty() ||
            std::memcmp(a.samples.data(), b.samples.data(), a.samples.size() * sizeof(float)) == 0);
}

void PrintTo(const Decoded &decoded, std::ostream *out)
{
    *out << decoded.samples.size() << " samples, " << decoded.channels << " channels at " << decoded.rateHz << " Hz";
}

Bytes readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Decoded keep(float *frames, drmp3_uint64 frameCount, drmp3_config config)
{
    Decoded decoded;
    decoded.opened = frames != nullptr;
    decoded.channels = config.channels;
    decoded.rateHz = config.sampleRate;
    if (frames != nullptr) decoded.samples.assign(frames, frames + frameCount * config.channels);
    drmp3_free(frames, nullptr);
    return decoded;
}

// dr_mp3's own whole read, on one thread: what raylib decoded before.
Decoded decodeOnOneThread(const Bytes &mp3)
{
    drmp3_config config = {0, 0};
    drmp3_uint64 frames = 0;
    float *samples = drmp3_open_memory_and_read_pcm_frames_f32(mp3.data(), mp3.size(), &config, &frames, nullptr);
    return keep(samples, frames, config);
}

// In parts cut after the MP3 frames given, or, with none, as LoadWave cuts the track.
Decoded decodeInParts(const Bytes &mp3, const std::vector<unsigned int> &splitFrames, unsigned int *partsTaken)
{
    drmp3_config config = {0, 0};
    drmp3_uint64 frames = 0;
    float *samples =
        DecodeMp3InParts(mp3.data(), mp3.size(), &config, &frames, splitFrames.empty() ? nullptr : splitFrames.data(),
                         static_cast<unsigned int>(splitFrames.size()), partsTaken);
    return keep(samples, frames, config);
}

// The stream read through dr_mp3's reader in pieces of so many frames each.
Decoded decodeInPieces(const Bytes &mp3, drmp3_uint64 framesAPiece)
{
    Decoded decoded;
    drmp3 decoder;
    decoded.opened = drmp3_init_memory(&decoder, mp3.data(), mp3.size(), nullptr);
    if (!decoded.opened) return decoded;
    decoded.channels = decoder.channels;
    decoded.rateHz = decoder.sampleRate;
    std::vector<float> piece(framesAPiece * decoder.channels);
    for (;;) {
        const drmp3_uint64 read = drmp3_read_pcm_frames_f32(&decoder, framesAPiece, piece.data());
        decoded.samples.insert(decoded.samples.end(), piece.begin(), piece.begin() + long(read * decoder.channels));
        if (read < framesAPiece) break;
    }
    drmp3_uninit(&decoder);
    return decoded;
}

drmp3_uint64 countMp3Frames(const Bytes &mp3)
{
    drmp3 decoder;
    if (!drmp3_init_memory(&decoder, mp3.data(), mp3.size(), nullptr)) return 0;
    drmp3_uint64 mp3Frames = 0;
    drmp3_uint64 pcmFrames = 0;
    drmp3_get_mp3_and_pcm_frame_count(&decoder, &mp3Frames, &pcmFrames);
    drmp3_uninit(&decoder);
    return mp3Frames;
}

const std::filesystem::path sourceDir = MORVASK_SOURCE_DIR;
const std::filesystem::path shippedTrack = sourceDir / "assets/sfx/ambient.mp3";
const std::filesystem::path corpusDir = sourceDir / "tools/fuzz/corpus/track";

// The shipped track as LoadWave cuts it, and in 2, 3 and 4 even parts: every part is taken.
TEST(Mp3InParts, TheShippedTrackInAnyPartsGivesOneThreadsSamples)
{
    const Bytes mp3 = readFile(shippedTrack);
    const Decoded oneThread = decodeOnOneThread(mp3);
    ASSERT_TRUE(oneThread.opened);
    ASSERT_EQ(oneThread.channels, 2u);
    const drmp3_uint64 mp3Frames = countMp3Frames(mp3);

    unsigned int partsTaken = 0;
    EXPECT_EQ(decodeInParts(mp3, {}, &partsTaken), oneThread);
    EXPECT_GE(partsTaken, 1u);
    if (std::thread::hardware_concurrency() >= 2) {
        EXPECT_GE(partsTaken, 2u) << "on " << std::thread::hardware_concurrency() << " processors";
    }
    for (unsigned int parts = 2; parts <= 4; parts++) {
        std::vector<unsigned int> splits;
        for (unsigned int part = 1; part < parts; part++) splits.push_back(unsigned(mp3Frames * part / parts));
        partsTaken = 0;
        EXPECT_EQ(decodeInParts(mp3, splits, &partsTaken), oneThread) << "in " << parts << " parts";
        EXPECT_EQ(partsTaken, parts);
    }
}

TEST(Mp3InParts, LoadWaveGivesOneThreadsSamples)
{
    const Decoded oneThread = decodeOnOneThread(readFile(shippedTrack));
    SetTraceLogLevel(LOG_WARNING);
    Wave wave = LoadWave(shippedTrack.string().c_str());
    ASSERT_TRUE(IsWaveValid(wave));
    ASSERT_EQ(wave.sampleSize, 32u);

    const float *samples = static_cast<const float *>(wave.data);
    Decoded loaded;
    loaded.opened = true;
    loaded.channels = wave.channels;
    loaded.rateHz = wave.sampleRate;
    loaded.samples.assign(samples, samples + size_t(wave.frameCount) * wave.channels);
    UnloadWave(wave);
    EXPECT_EQ(loaded, oneThread);
}

class CorpusFile : public testing::TestWithParam<std::string>
{
};

// Every cut a file allows, and one past them (which is not made), after one frame and after two:
// each must give one thread's samples, and some cut of every file of a few frames must be taken.
TEST_P(CorpusFile, GivesOneThreadsSamplesCutAnywhere)
{
    const Bytes mp3 = readFile(corpusDir / GetParam());
    const Decoded oneThread = decodeOnOneThread(mp3);
    const unsigned int mp3Frames = unsigned(countMp3Frames(mp3));

    int taken = 0;
    for (unsigned int split = 1; split <= mp3Frames + 1; split++) {
        unsigned int partsTaken = 0;
        EXPECT_EQ(decodeInParts(mp3, {split}, &partsTaken), oneThread) << "cut after MP3 frame " << split;
        taken += partsTaken >= 2 ? 1 : 0;
        for (unsigned int secondSplit = split + 1; secondSplit <= mp3Frames + 1; secondSplit++) {
            EXPECT_EQ(decodeInParts(mp3, {split, secondSplit}, nullptr), oneThread)
                << "cut after MP3 frames " << split << " and " << secondSplit;
        }
    }
    if (mp3Frames >= 4) {
        EXPECT_GT(taken, 0) << "no cut of its " << mp3Frames << " MP3 frames was taken";
    }
}

std::vector<std::string> corpusFiles()
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(corpusDir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string corpusCaseName(const testing::TestParamInfo<std::string> &tested)
{
    std::string name = tested.param.substr(0, tested.param.rfind('.'));
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFile, testing::ValuesIn(corpusFiles()), corpusCaseName);

// A stereo stream that goes on in mono at the same rate, as joined tracks do.
TEST(Mp3Channels, AStreamGivesTheSameSamplesInPiecesOfAnySize)
{
    const Bytes mp3 = readFile(corpusDir / "concatenated-channels.mp3");
    const Decoded whole = decodeOnOneThread(mp3);
    ASSERT_EQ(whole.channels, 2u);
    for (const drmp3_uint64 framesAPiece : {1ull, 7ull, 1000ull, 1152ull, 4096ull})
        EXPECT_EQ(decodeInPieces(mp3, framesAPiece), whole) << "in pieces of " << framesAPiece << " frames";
}

TEST(Mp3Channels, MonoFramesInAStereoStreamPlayOnBothChannels)
{
    const Decoded decoded = decodeOnOneThread(readFile(corpusDir / "concatenated-channels.mp3"));
    ASSERT_EQ(decoded.channels, 2u);
    const size_t frames = decoded.samples.size() / 2;
    // Its second half is mono; its first has a tone of its own on each channel.
    ASSERT_GT(frames, 40000u);
    int unequalInMono = 0;
    int unequalInStereo = 0;
    for (size_t frame = 0; frame < frames; frame++) {
        const bool unequal = decoded.samples[2 * frame] != decoded.samples[2 * frame + 1];
        if (frame < 20000) unequalInStereo += unequal ? 1 : 0;
        if (frame >= frames - 20000) unequalInMono += unequal ? 1 : 0;
    }
    EXPECT_EQ(unequalInMono, 0);
    EXPECT_GT(unequalInStereo, 10000);
}

}  // namespace
