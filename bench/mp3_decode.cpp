// Times raylib's decoding of a track as LoadSound does it, in parts at once on threads of their own
// (platform/raylib/mp3-decoding-in-parts.patch), against dr_mp3's own whole read on one thread,
// taking turns, in wall time and in the CPU time of all the process's threads; and checks that
// both give the same samples. Needs a raylib built with the project's patches. Prints one
// "name value" line per figure, the timings the median of the rounds.
// Usage: mp3_decode TRACK [ROUNDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

#include "raylib_mp3.h"

struct Lap {
    double wallS;
    double cpuS;
};

static double clockS(clockid_t clock)
{
    timespec now = {};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

static double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Decoding {
    float *frames;
    drmp3_uint64 frameCount;
    drmp3_config config;
    unsigned int partsTaken;
};

static Lap timeDecoding(const std::vector<unsigned char> &mp3, bool inParts, Decoding *decoding)
{
    const double wallBefore = clockS(CLOCK_MONOTONIC);
    const double cpuBefore = clockS(CLOCK_PROCESS_CPUTIME_ID);
    decoding->partsTaken = 1;
    if (inParts) {
        decoding->frames = DecodeMp3InParts(mp3.data(), mp3.size(), &decoding->config, &decoding->frameCount, nullptr,
                                            0, &decoding->partsTaken);
    } else {
        decoding->frames = drmp3_open_memory_and_read_pcm_frames_f32(mp3.data(), mp3.size(), &decoding->config,
                                                                     &decoding->frameCount, nullptr);
    }
    return {clockS(CLOCK_MONOTONIC) - wallBefore, clockS(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore};
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: mp3_decode TRACK [ROUNDS]\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> mp3((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 7;

    std::vector<double> oneWall, oneCpu, partsWall, partsCpu;
    bool sameSamples = true;
    unsigned int fewestPartsTaken = ~0u;
    for (int round = 0; round < rounds; round++) {
        Decoding one = {};
        Decoding parts = {};
        const Lap oneLap = timeDecoding(mp3, false, &one);
        const Lap partsLap = timeDecoding(mp3, true, &parts);
        oneWall.push_back(oneLap.wallS);
        oneCpu.push_back(oneLap.cpuS);
        partsWall.push_back(partsLap.wallS);
        partsCpu.push_back(partsLap.cpuS);
        fewestPartsTaken = std::min(fewestPartsTaken, parts.partsTaken);
        sameSamples =
            sameSamples && one.frames != nullptr && parts.frames != nullptr && one.frameCount == parts.frameCount &&
            one.config.channels == parts.config.channels &&
            std::memcmp(one.frames, parts.frames, size_t(one.frameCount) * one.config.channels * sizeof(float)) == 0;
        drmp3_free(one.frames, nullptr);
        drmp3_free(parts.frames, nullptr);
    }
    std::printf("one_thread_s %.6f\n", medianOf(oneWall));
    std::printf("one_thread_cpu_s %.6f\n", medianOf(oneCpu));
    std::printf("parts_s %.6f\n", medianOf(partsWall));
    std::printf("parts_cpu_s %.6f\n", medianOf(partsCpu));
    std::printf("parts_taken %u\n", fewestPartsTaken);
    std::printf("same_samples %d\n", sameSamples ? 1 : 0);
    return sameSamples ? 0 : 1;
}
