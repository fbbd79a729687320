// Small sound building blocks for the score generator: a seeded random source, breakpoint
// envelopes, band-limited oscillators, filters, a chorus and a stereo reverb.
// Plain double arithmetic on the C++17 standard library only, so every run gives the same samples.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr double sampleRateHz = 48000.0;  // the rate most sound devices run at: played as it is
constexpr double pi = 3.14159265358979323846;

// splitmix64: tiny, fast and the same everywhere, unlike the standard library's distributions.
struct Rng {
    uint64_t state = 0;
};

inline uint64_t nextRandom(Rng &rng)
{
    rng.state += 0x9E3779B97F4A7C15ull;
    uint64_t z = rng.state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Moves the source on as if it had given that many numbers.
inline void skipDraws(Rng &rng, uint64_t count)
{
    rng.state += count * 0x9E3779B97F4A7C15ull;
}

// Uniform in [0, 1).
inline double uniform(Rng &rng)
{
    return static_cast<double>(nextRandom(rng) >> 11) * 0x1.0p-53;
}

inline double uniformBetween(Rng &rng, double low, double high)
{
    return low + (high - low) * uniform(rng);
}

inline double midiToHz(double midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

inline double dbToGain(double decibels)
{
    return std::pow(10.0, decibels / 20.0);
}

// 0 below edge0, 1 above edge1, an S-curve with flat ends between.
inline double smoothstep(double edge0, double edge1, double x)
{
    double t = (x - edge0) / (edge1 - edge0);
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return t * t * (3.0 - 2.0 * t);
}

// A value over time given as (seconds, value) points, eased between them so that a level or a
// filter sweep never changes slope abruptly. Two points close together make a deliberate step.
struct Breakpoint {
    double seconds;
    double value;
};

inline double valueAt(const std::vector<Breakpoint> &points, double seconds)
{
    if (seconds <= points.front().seconds) return points.front().value;
    for (size_t i = 1; i < points.size(); i++) {
        if (seconds < points[i].seconds) {
            double eased = smoothstep(points[i - 1].seconds, points[i].seconds, seconds);
            return points[i - 1].value + (points[i].value - points[i - 1].value) * eased;
        }
    }
    return points.back().value;
}

// Sawtooth with a polyBLEP correction at the wrap, which keeps the upper harmonics from folding
// back as inharmonic whistles.
struct Saw {
    double phase = 0.0;  // 0 to 1
};

inline double polyBlep(double phase, double increment)
{
    if (phase < increment) {
        double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline double nextSaw(Saw &saw, double frequencyHz)
{
    double increment = frequencyHz / sampleRateHz;
    double value = 2.0 * saw.phase - 1.0 - polyBlep(saw.phase, increment);
    saw.phase += increment;
    if (saw.phase >= 1.0) saw.phase -= 1.0;
    return value;
}

struct Sine {
    double phase = 0.0;  // 0 to 1
};

inline double nextSine(Sine &sine, double frequencyHz)
{
    double value = std::sin(2.0 * pi * sine.phase);
    sine.phase += frequencyHz / sampleRateHz;
    if (sine.phase >= 1.0) sine.phase -= 1.0;
    return value;
}

// State-variable filter (trapezoidal, after Simper): stays well-behaved while its cutoff moves.
struct Svf {
    double state1 = 0.0;
    double state2 = 0.0;
};

struct SvfOutput {
    double lowPass;
    double bandPass;
};

inline SvfOutput processSvf(Svf &filter, double input, double cutoffHz, double resonanceQ)
{
    double g = std::tan(pi * cutoffHz / sampleRateHz);
    double k = 1.0 / resonanceQ;
    double a1 = 1.0 / (1.0 + g * (g + k));
    double a2 = g * a1;
    double a3 = g * a2;
    double v3 = input - filter.state2;
    double v1 = a1 * filter.state1 + a2 * v3;
    double v2 = filter.state2 + a2 * filter.state1 + a3 * v3;
    filter.state1 = 2.0 * v1 - filter.state1;
    filter.state2 = 2.0 * v2 - filter.state2;
    return {v2, v1};
}

// One-pole smoother; high-pass is the input minus it.
struct OnePole {
    double state = 0.0;
};

inline double processLowPass(OnePole &filter, double input, double cutoffHz)
{
    double coefficient = 1.0 - std::exp(-2.0 * pi * cutoffHz / sampleRateHz);
    filter.state += coefficient * (input - filter.state);
    return filter.state;
}

inline double processHighPass(OnePole &filter, double input, double cutoffHz)
{
    return input - processLowPass(filter, input, cutoffHz);
}

// A delay line read at a fractional distance (linear interpolation), for chorus and echoes.
struct DelayLine {
    std::vector<double> buffer;
    size_t writeIndex = 0;
};

inline DelayLine makeDelayLine(double maxSeconds)
{
    DelayLine line;
    line.buffer.assign(static_cast<size_t>(maxSeconds * sampleRateHz) + 2, 0.0);
    return line;
}

inline double readDelay(const DelayLine &line, double delaySamples)
{
    double position = static_cast<double>(line.writeIndex) - delaySamples;
    double size = static_cast<double>(line.buffer.size());
    while (position < 0.0) position += size;
    size_t index = static_cast<size_t>(position);
    double fraction = position - static_cast<double>(index);
    size_t next = (index + 1) % line.buffer.size();
    return line.buffer[index] * (1.0 - fraction) + line.buffer[next] * fraction;
}

inline void writeDelay(DelayLine &line, double value)
{
    line.buffer[line.writeIndex] = value;
    line.writeIndex = (line.writeIndex + 1) % line.buffer.size();
}

// Schroeder-Moorer reverb in the Freeverb layout: eight damped combs in parallel, then four
// allpasses, per channel; the right channel's lines are slightly longer so the two decorrelate.
// Each comb's length sways by up to 0.9 ms: held chords would otherwise ring in a few fixed
// resonances, louder on one side than the other. Freeverb's lengths and damping are tuned in
// samples at 44.1 kHz; they are scaled to the rate here, so the room keeps its size and colour.
struct Comb {
    DelayLine line;
    double lengthSamples;
    double swayRateHz;
    double swayPhase;
    double damped = 0.0;
};

struct Allpass {
    std::vector<double> buffer;
    size_t index = 0;
};

struct ReverbChannel {
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
};

struct Reverb {
    ReverbChannel left;
    ReverbChannel right;
    double feedback;  // sets the decay time
    double damping;   // 0 bright to 1 dark; highs die away faster than lows, as in a hall
};

constexpr double tunedRateHz = 44100.0;  // the rate Freeverb's numbers are given at
constexpr double combSwaySamples = 40.0 * sampleRateHz / tunedRateHz;

// A length Freeverb gives in samples at 44.1 kHz, in samples at this rate.
inline double tunedSamples(int samplesAt44k)
{
    return std::round(samplesAt44k * sampleRateHz / tunedRateHz);
}

inline ReverbChannel makeReverbChannel(int spreadSamples, double swayPhase)
{
    constexpr int combSamples[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr int allpassSamples[] = {556, 441, 341, 225};
    ReverbChannel channel;
    int combIndex = 0;
    for (int length : combSamples) {
        double lengthSamples = tunedSamples(length + spreadSamples);
        Comb comb{makeDelayLine((lengthSamples + combSwaySamples + 2.0) / sampleRateHz), lengthSamples,
                  0.11 + 0.037 * combIndex, swayPhase + 0.9 * combIndex};
        channel.combs.push_back(comb);
        combIndex++;
    }
    for (int length : allpassSamples) {
        Allpass allpass;
        allpass.buffer.assign(static_cast<size_t>(tunedSamples(length + spreadSamples)), 0.0);
        channel.allpasses.push_back(allpass);
    }
    return channel;
}

// damping is given per sample at 44.1 kHz, as Freeverb's is: the one-pole it sets keeps its
// corner frequency at this rate.
inline Reverb makeReverb(double feedback, double damping)
{
    return {makeReverbChannel(0, 0.0), makeReverbChannel(23, 2.0), feedback,
            std::pow(damping, tunedRateHz / sampleRateHz)};
}

inline double processReverbChannel(ReverbChannel &channel, double input, double feedback, double damping,
                                   double seconds)
{
    double sum = 0.0;
    for (Comb &comb : channel.combs) {
        double sway = combSwaySamples * std::sin(2.0 * pi * comb.swayRateHz * seconds + comb.swayPhase);
        double delayed = readDelay(comb.line, comb.lengthSamples + sway);
        comb.damped = delayed * (1.0 - damping) + comb.damped * damping;
        writeDelay(comb.line, input + comb.damped * feedback);
        sum += delayed;
    }
    for (Allpass &allpass : channel.allpasses) {
        double delayed = allpass.buffer[allpass.index];
        allpass.buffer[allpass.index] = sum + delayed * 0.5;
        allpass.index = (allpass.index + 1) % allpass.buffer.size();
        sum = delayed - sum;
    }
    return sum;
}
