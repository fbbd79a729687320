// Loudness measurement, peak limiting and WAV output for the score generator.
// The K-weighting filters are derived for the score's rate from the two analogue prototypes of BS.1770.
#include "score_master.hpp"

#include "score_dsp.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Takes finished stereo audio held in memory as floats, measures how loud it is and how high it
// peaks, turns down the parts that exceed a ceiling, and stores it as a 16-bit WAV. The two
// measurements leave the audio as it is, while the limiter rewrites it in place, so values
// measured before limiting no longer describe it afterwards. The writer clips whatever still lies
// beyond full scale, so limiting belongs before writing. No state survives between calls; the
// filters used for measuring start afresh each time.
constexpr auto wholeRateHz = static_cast<size_t>(sampleRateHz);

// Both channels get the same length. The functions below rely on that: they take the frame count
// from the left channel and index the right one with it.
StereoBuffer makeStereoBuffer(size_t frameCount)
{
    return {std::vector<float>(frameCount, 0.0f), std::vector<float>(frameCount, 0.0f)};
}

// The five coefficients are set by position in the two builders below, so their order matters. The
// x and y fields hold the last two inputs and outputs; starting at zero means silence before the
// first sample.
struct Biquad {
    double b0, b1, b2, a1, a2;  // normalised so that a0 is 1
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

static double processBiquad(Biquad &filter, double input)
{
    double output = filter.b0 * input + filter.b1 * filter.x1 + filter.b2 * filter.x2 - filter.a1 * filter.y1 -
                    filter.a2 * filter.y2;
    // The older value moves first; the other way round, x2 would receive the new input and the
    // filter would lose a sample of history.
    filter.x2 = filter.x1;
    filter.x1 = input;
    filter.y2 = filter.y1;
    filter.y1 = output;
    return output;
}

// The head's acoustic effect: a +4 dB shelf above about 1.7 kHz.
static Biquad kWeightingShelf()
{
    constexpr double gainDb = 3.999843853973347;
    constexpr double resonanceQ = 0.7071752369554196;
    constexpr double centreHz = 1681.974450955533;
    // Divides by 40, not 20, because the shelf's gain at the top is a squared: a is about 1.26 and
    // its square about 1.58, which is 4 dB.
    double a = std::pow(10.0, gainDb / 40.0);
    double w0 = 2.0 * pi * centreHz / sampleRateHz;
    double alpha = std::sin(w0) / (2.0 * resonanceQ);
    double cosW0 = std::cos(w0);
    double a0 = (a + 1.0) - (a - 1.0) * cosW0 + 2.0 * std::sqrt(a) * alpha;
    return {a * ((a + 1.0) + (a - 1.0) * cosW0 + 2.0 * std::sqrt(a) * alpha) / a0,
            -2.0 * a * ((a - 1.0) + (a + 1.0) * cosW0) / a0,
            a * ((a + 1.0) + (a - 1.0) * cosW0 - 2.0 * std::sqrt(a) * alpha) / a0,
            2.0 * ((a - 1.0) - (a + 1.0) * cosW0) / a0,
            ((a + 1.0) - (a - 1.0) * cosW0 - 2.0 * std::sqrt(a) * alpha) / a0};
}

// Low frequencies count for less: a high-pass near 38 Hz.
static Biquad kWeightingHighPass()
{
    constexpr double resonanceQ = 0.5003270373238773;
    constexpr double cornerHz = 38.13547087602444;
    double w0 = 2.0 * pi * cornerHz / sampleRateHz;
    double alpha = std::sin(w0) / (2.0 * resonanceQ);
    double cosW0 = std::cos(w0);
    double a0 = 1.0 + alpha;
    // The first three coefficients sum to zero, so a constant offset in the audio adds nothing to
    // the loudness once the filter settles.
    return {(1.0 + cosW0) / 2.0 / a0, -(1.0 + cosW0) / a0, (1.0 + cosW0) / 2.0 / a0, -2.0 * cosW0 / a0,
            (1.0 - alpha) / a0};
}

// Each call builds its own filters, so one channel's history never leaks into the other. Squares
// are kept per sample because overlapping blocks sum them again.
static std::vector<double> kWeightedSquares(const std::vector<float> &channel)
{
    Biquad shelf = kWeightingShelf();
    Biquad highPass = kWeightingHighPass();
    std::vector<double> squares(channel.size());
    for (size_t i = 0; i < channel.size(); i++) {
        double weighted = processBiquad(highPass, processBiquad(shelf, channel[i]));
        squares[i] = weighted * weighted;
    }
    return squares;
}

// The offset makes up for the K-weighting's gain around 1 kHz. A mean square of 0.1 gives -10.691.
static double blockLoudness(double meanSquare)
{
    return -0.691 + 10.0 * std::log10(meanSquare);
}

// Returns minus infinity when the audio is shorter than one 400 ms block or no block passes the
// absolute gate.
double integratedLoudness(const StereoBuffer &audio)
{
    constexpr size_t blockSamples = wholeRateHz * 4 / 10;  // 400 ms
    constexpr size_t stepSamples = wholeRateHz / 10;       // 100 ms
    constexpr double absoluteGateLufs = -70.0;
    constexpr double relativeGateLu = -10.0;
    std::vector<double> left = kWeightedSquares(audio.left);
    std::vector<double> right = kWeightedSquares(audio.right);

    std::vector<double> blockPowers;
    // Blocks overlap by three quarters, and a tail too short for a full block is left out: one
    // second gives 7 blocks, starting at samples 0 to 28800.
    for (size_t start = 0; start + blockSamples <= left.size(); start += stepSamples) {
        double sum = 0.0;
        for (size_t i = start; i < start + blockSamples; i++) sum += left[i] + right[i];
        double power = sum / static_cast<double>(blockSamples);
        if (power > 0.0 && blockLoudness(power) > absoluteGateLufs) blockPowers.push_back(power);
    }
    if (blockPowers.empty()) return -HUGE_VAL;

    // Averages power, not decibels. With equal numbers of blocks at -20 and -40, the mean is about
    // -23 and the gate about -33, so the quiet half drops out and the result is -20.
    double ungatedSum = 0.0;
    for (double power : blockPowers) ungatedSum += power;
    double relativeGate = blockLoudness(ungatedSum / static_cast<double>(blockPowers.size())) + relativeGateLu;
    double gatedSum = 0.0;
    size_t gatedCount = 0;
    for (double power : blockPowers) {
        if (blockLoudness(power) > relativeGate) {
            gatedSum += power;
            gatedCount++;
        }
    }
    // The count cannot be zero: the loudest block is at least the mean, which lies 10 above the
    // gate.
    return blockLoudness(gatedSum / static_cast<double>(gatedCount));
}

// Looks at the stored samples only, not at the curve between them. Silence gives minus infinity.
double samplePeakDb(const StereoBuffer &audio)
{
    float peak = 0.0f;
    for (size_t i = 0; i < audio.left.size(); i++) {
        peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    }
    return 20.0 * std::log10(static_cast<double>(peak));
}

void limitPeaks(StereoBuffer &audio, double ceilingDb)
{
    constexpr size_t lookAheadSamples = wholeRateHz / 200;  // 5 ms
    constexpr double releaseHz = 1.0;                       // recovers over about a second: no audible pumping
    double ceiling = dbToGain(ceilingDb);
    size_t count = audio.left.size();

    // One gain serves both channels, taken from the louder, so limiting doesn't shift the stereo
    // image.
    std::vector<double> neededGain(count);
    for (size_t i = 0; i < count; i++) {
        double level = std::max(std::fabs(audio.left[i]), std::fabs(audio.right[i]));
        neededGain[i] = level > ceiling ? ceiling / level : 1.0;
    }
    // Each gain is the lowest needed over the samples just ahead, released slowly, then averaged
    // over the look-ahead: every sample in the average is at most what the coming peak needs.
    std::vector<double> lowestAhead(count, 1.0);
    for (size_t i = 0; i < count; i++) {
        if (neededGain[i] >= 1.0) continue;
        // With a ceiling of 0.5 and a lone peak of 1.0 at sample 1000, entries 760 to 1000 become
        // 0.5. The average below then slides from 1.0 through about 0.75 at sample 880 to 0.5 at
        // the peak.
        for (size_t j = i >= lookAheadSamples ? i - lookAheadSamples : 0; j <= i; j++) {
            lowestAhead[j] = std::min(lowestAhead[j], neededGain[i]);
        }
    }
    std::vector<double> heldGain(count);
    double released = 1.0;
    double releaseCoefficient = 1.0 - std::exp(-2.0 * pi * releaseHz / sampleRateHz);
    for (size_t i = 0; i < count; i++) {
        // Drops at once but climbs back by a small fraction of the remaining distance per sample;
        // after a second about 0.2% of the reduction is left.
        released = std::min(lowestAhead[i], released + releaseCoefficient * (1.0 - released));
        heldGain[i] = released;
    }
    double windowSum = 0.0;
    for (size_t i = 0; i < count; i++) {
        // Keeps a running sum of the differences from full gain, adding the newest and removing
        // the one that leaves the window, so the cost per sample doesn't grow with the look-ahead.
        windowSum += heldGain[i] - (i >= lookAheadSamples ? heldGain[i - lookAheadSamples] : 1.0);
        double gain = 1.0 + windowSum / static_cast<double>(lookAheadSamples);
        audio.left[i] = static_cast<float>(audio.left[i] * gain);
        audio.right[i] = static_cast<float>(audio.right[i] * gain);
    }
}

// Shifts instead of copying memory, so the byte order doesn't depend on the machine: 0x1234 in two
// bytes becomes 34 12.
static void putLittleEndian(std::vector<unsigned char> &bytes, uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; i++) bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xFFu));
}

// Writes exactly four characters without the terminator, which is why "fmt " carries a trailing
// space.
static void putText(std::vector<unsigned char> &bytes, const char *text)
{
    for (int i = 0; i < 4; i++) bytes.push_back(static_cast<unsigned char>(text[i]));
}

bool writeWav(const char *path, const StereoBuffer &audio)
{
    constexpr uint32_t channelCount = 2;
    constexpr uint32_t bytesPerSample = 2;
    constexpr auto rateHz = static_cast<uint32_t>(wholeRateHz);
    uint32_t dataBytes = static_cast<uint32_t>(audio.left.size()) * channelCount * bytesPerSample;

    std::vector<unsigned char> bytes;
    putText(bytes, "RIFF");
    // The 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's own header.
    putLittleEndian(bytes, 36 + dataBytes, 4);
    putText(bytes, "WAVE");
    putText(bytes, "fmt ");
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);  // integer PCM
    putLittleEndian(bytes, channelCount, 2);
    putLittleEndian(bytes, rateHz, 4);
    putLittleEndian(bytes, rateHz * channelCount * bytesPerSample, 4);
    putLittleEndian(bytes, channelCount * bytesPerSample, 2);
    putLittleEndian(bytes, 8 * bytesPerSample, 2);
    putText(bytes, "data");
    putLittleEndian(bytes, dataBytes, 4);
    for (size_t i = 0; i < audio.left.size(); i++) {
        for (float sample : {audio.left[i], audio.right[i]}) {
            // Clamping comes before the conversion, since a larger value would wrap round in 16
            // bits and turn a loud peak into one of opposite sign.
            double scaled = std::round(std::clamp(static_cast<double>(sample), -1.0, 1.0) * 32767.0);
            // Goes through a signed integer because converting a negative double straight to
            // unsigned is undefined; -1 ends up as 0xFFFF.
            putLittleEndian(bytes, static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFFFu, 2);
        }
    }

    FILE *file = std::fopen(path, "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first in the expression so that the file is closed even after a short write.
    // It also flushes buffered data, so a full disk may show up only here.
    return std::fclose(file) == 0 && written;
}
