// The score generator's last steps: measuring loudness the way broadcast meters do (ITU-R BS.1770
// K-weighting with gating), holding peaks under a ceiling, and writing a 16-bit stereo WAV file.
// Needs only the C++17 standard library.
#pragma once

#include <cstddef>
#include <vector>

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
};

StereoBuffer makeStereoBuffer(size_t frameCount);

// Integrated loudness in LUFS: 400 ms blocks every 100 ms, absolute gate at -70 LUFS and
// relative gate 10 LU under the ungated mean, so silence and quiet tails do not pull it down.
double integratedLoudness(const StereoBuffer &audio);

// Highest absolute sample value, in dBFS.
double samplePeakDb(const StereoBuffer &audio);

// Look-ahead limiter: turns the gain down smoothly just before any sample would pass the ceiling
// and lets it recover slowly, so the rare loud moment is tamed without a click.
void limitPeaks(StereoBuffer &audio, double ceilingDb);

// 16-bit PCM at the score's rate, samples rounded to the nearest step (exact silence stays exact).
bool writeWav(const char *path, const StereoBuffer &audio);
