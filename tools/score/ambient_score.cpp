// Writes Morvask's ambient score, 50.8 s of 48 kHz stereo, as a WAV file: ambient_score <out.wav>.
// Everything is synthesised from a fixed seed, so every run writes the same bytes; needs only C++17.
// tools/make-score.sh runs it and encodes the result to assets/sfx/ambient.mp3.
#include "score_dsp.hpp"
#include "score_master.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

// The picture, in seconds of the track: the first scene (warm light shafts in haze) fades to black
// from about 26 s and is black by 30.5 s; the brighter second scene cuts in at about 31 s and is
// covered in black at about 51.5 s; the demo ends at about 60.5 s. The music fades with the
// picture and is silent from 50.8 s: the track ends there, and the demo's last seconds are quiet.
constexpr double cutSeconds = 31.0;
constexpr double fadeInSeconds = 12.0;
constexpr double fadeOutStartSeconds = 44.0;
constexpr double silentFromSeconds = 50.8;
constexpr double trackSeconds = silentFromSeconds;

// The MP3 decodes about 0.3 dB quieter than the WAV it was encoded from, so aim that much high:
// the track plays at -16 LUFS.
constexpr double targetLoudnessLufs = -15.7;
constexpr double peakCeilingDb = -2.0;  // leaves room for the overshoot that MP3 encoding adds
constexpr uint64_t seed = 0x6D6F727661736Bull;
constexpr uint64_t composedHazeFrames = 60 * 44100;  // see main

constexpr size_t frameCount = static_cast<size_t>(trackSeconds * sampleRateHz);
constexpr double droneRootHz = 73.416;  // D2: the whole piece stands on this D

static double secondsAt(size_t frame)
{
    return static_cast<double>(frame) / sampleRateHz;
}

static size_t frameAt(double seconds)
{
    if (seconds <= 0.0) return 0;
    size_t frame = static_cast<size_t>(seconds * sampleRateHz);
    return frame < frameCount ? frame : frameCount;
}

static void addStereo(StereoBuffer &buffer, size_t frame, double left, double right)
{
    buffer.left[frame] += static_cast<float>(left);
    buffer.right[frame] += static_cast<float>(right);
}

// Equal-power panning: pan -1 is hard left, +1 hard right.
static double leftGain(double pan)
{
    return std::cos((pan + 1.0) * pi / 4.0);
}

static double rightGain(double pan)
{
    return std::sin((pan + 1.0) * pi / 4.0);
}

// ---- Harmony ------------------------------------------------------------------------------------

// Minor and suspended colours for the cool first scene, sinking low as it fades; the second scene
// turns the same D to major and lydian, higher and brighter, arriving at the cut with no fade-in.
struct Chord {
    double startSeconds;
    double attackSeconds;
    double endSeconds;  // release begins
    double releaseSeconds;
    double shimmer;  // level of a pure tone two octaves up: the second scene's light
    std::vector<int> midiNotes;
};

static const std::vector<Chord> chords = {
    {0.0, 6.0, 10.5, 5.0, 0.0, {50, 57, 64, 65, 72}},                // Dm9
    {9.0, 4.5, 18.0, 5.0, 0.0, {46, 53, 57, 62, 72}},                // Bbmaj9
    {16.5, 4.5, 24.5, 5.0, 0.0, {43, 50, 58, 65, 69}},               // Gm9
    {23.5, 4.0, 29.8, 1.2, 0.0, {45, 52, 62}},                       // Asus4, sinking into the dark
    {cutSeconds, 0.06, 38.5, 4.5, 1.0, {50, 57, 61, 66, 76}},        // Dmaj9: the second scene's colour
    {37.5, 4.0, 45.0, 5.0, 1.0, {43, 50, 59, 66, 69, 73}},           // Gmaj9#11
    {44.0, 4.0, silentFromSeconds, 2.0, 0.7, {50, 57, 64, 66, 69}},  // Dadd9, fading with the picture
};

static double noteEnvelope(const Chord &chord, double seconds)
{
    double rise = smoothstep(chord.startSeconds, chord.startSeconds + chord.attackSeconds, seconds);
    double fall = 1.0 - smoothstep(chord.endSeconds, chord.endSeconds + chord.releaseSeconds, seconds);
    return rise * fall;
}

// The chord sounding at a moment (the latest one begun), for the bells to pick notes from.
static const Chord &chordAt(double seconds)
{
    const Chord *current = &chords.front();
    for (const Chord &chord : chords) {
        if (chord.startSeconds <= seconds) current = &chord;
    }
    return *current;
}

// ---- Pads: detuned saw stacks with a sine core, low-passed, chorused ----------------------------

constexpr int sawsPerNote = 5;
constexpr double sawDetuneCents[sawsPerNote] = {-12.0, -5.0, 0.0, 5.0, 12.0};
constexpr double sawPans[sawsPerNote] = {-0.8, 0.45, 0.0, -0.45, 0.8};
constexpr double driftDepthCents = 3.0;
constexpr size_t controlBlockFrames = 35;  // drift is recomputed this often (0.73 ms), not every sample

static void renderPadNote(StereoBuffer &pads, const Chord &chord, int midiNote, Rng &rng)
{
    double baseHz = midiToHz(midiNote);
    // High notes sit back so the top of the stack does not whistle.
    double noteGain = 0.1 * (midiNote > 70 ? 0.55 : 1.0);
    Saw saws[sawsPerNote];
    double driftRateHz[sawsPerNote];
    double driftPhase[sawsPerNote];
    double sawLeft[sawsPerNote];
    double sawRight[sawsPerNote];
    double panFlip = uniform(rng) < 0.5 ? -1.0 : 1.0;
    for (int k = 0; k < sawsPerNote; k++) {
        sawLeft[k] = leftGain(panFlip * sawPans[k]);
        sawRight[k] = rightGain(panFlip * sawPans[k]);
        saws[k].phase = uniform(rng);  // random phases: no spike where all the saws would wrap together
        driftRateHz[k] = uniformBetween(rng, 0.05, 0.2);
        driftPhase[k] = uniformBetween(rng, 0.0, 2.0 * pi);
    }
    Sine core{uniform(rng)};
    Sine shimmer{uniform(rng)};
    double shimmerRateHz = uniformBetween(rng, 0.15, 0.35);
    double shimmerPan = uniformBetween(rng, -0.7, 0.7);
    double shimmerLeft = leftGain(shimmerPan);
    double shimmerRight = rightGain(shimmerPan);

    double frequencyHz[sawsPerNote] = {};
    size_t first = frameAt(chord.startSeconds);
    size_t last = frameAt(chord.endSeconds + chord.releaseSeconds);
    for (size_t frame = first; frame < last; frame++) {
        double seconds = secondsAt(frame);
        if ((frame - first) % controlBlockFrames == 0) {
            for (int k = 0; k < sawsPerNote; k++) {
                double cents =
                    sawDetuneCents[k] + driftDepthCents * std::sin(2.0 * pi * driftRateHz[k] * seconds + driftPhase[k]);
                frequencyHz[k] = baseHz * std::pow(2.0, cents / 1200.0);
            }
        }
        double gain = noteGain * noteEnvelope(chord, seconds);
        double left = 0.0;
        double right = 0.0;
        for (int k = 0; k < sawsPerNote; k++) {
            double value = nextSaw(saws[k], frequencyHz[k]);
            left += value * sawLeft[k];
            right += value * sawRight[k];
        }
        double coreValue = 1.2 * nextSine(core, baseHz);
        double shimmerValue = 0.0;
        if (chord.shimmer > 0.0) {
            double flicker = 0.5 + 0.5 * std::sin(2.0 * pi * shimmerRateHz * seconds);
            shimmerValue = 0.35 * chord.shimmer * flicker * nextSine(shimmer, 4.0 * baseHz);
        }
        addStereo(pads, frame, gain * (left + coreValue + shimmerValue * shimmerLeft),
                  gain * (right + coreValue + shimmerValue * shimmerRight));
    }
}

// Cutoff in Hz: opening with the swell, closing into the dark, wide open at the cut.
static const std::vector<Breakpoint> padCutoffHz = {
    {0.0, 380.0},   {9.0, 900.0},         {20.0, 1300.0}, {24.5, 1150.0}, {30.3, 240.0},
    {30.98, 240.0}, {cutSeconds, 2600.0}, {38.0, 3000.0}, {44.0, 2400.0}, {51.0, 900.0},
};

static const std::vector<Breakpoint> padLevel = {
    {0.0, 1.0}, {24.0, 1.0}, {30.4, 0.35}, {30.98, 0.35}, {cutSeconds, 1.0},
};

static double padCutoffAt(double seconds)
{
    double breathing = 0.25 * std::sin(2.0 * pi * seconds / 13.0);
    double sweep = seconds >= cutSeconds ? 0.55 * std::sin(2.0 * pi * (seconds - cutSeconds) / 8.0) : 0.0;
    return valueAt(padCutoffHz, seconds) * std::pow(2.0, seconds >= cutSeconds ? sweep : breathing);
}

static void renderPads(StereoBuffer &mix, StereoBuffer &reverbSend, Rng &rng)
{
    StereoBuffer pads = makeStereoBuffer(frameCount);
    for (const Chord &chord : chords) {
        for (int note : chord.midiNotes) renderPadNote(pads, chord, note, rng);
    }

    Svf leftStages[2], rightStages[2];
    DelayLine leftChorus = makeDelayLine(0.03);
    DelayLine rightChorus = makeDelayLine(0.03);
    for (size_t frame = 0; frame < frameCount; frame++) {
        double seconds = secondsAt(frame);
        double cutoffHz = padCutoffAt(seconds);
        double level = valueAt(padLevel, seconds);
        double left = pads.left[frame];
        double right = pads.right[frame];
        left = processSvf(leftStages[0], left, cutoffHz, 0.54).lowPass;
        left = processSvf(leftStages[1], left, cutoffHz, 1.0).lowPass;
        right = processSvf(rightStages[0], right, cutoffHz, 0.54).lowPass;
        right = processSvf(rightStages[1], right, cutoffHz, 1.0).lowPass;

        // A slow chorus, the two sides a quarter cycle apart, for width and shimmer.
        double chorusPhase = 2.0 * pi * 0.13 * seconds;
        writeDelay(leftChorus, left);
        writeDelay(rightChorus, right);
        double leftWet = readDelay(leftChorus, (0.011 + 0.0035 * std::sin(chorusPhase)) * sampleRateHz);
        double rightWet = readDelay(rightChorus, (0.011 + 0.0035 * std::cos(chorusPhase)) * sampleRateHz);
        left = level * (left + 0.6 * leftWet);
        right = level * (right + 0.6 * rightWet);

        addStereo(mix, frame, left, right);
        addStereo(reverbSend, frame, 0.55 * left, 0.55 * right);
    }
}

// ---- Drone: a soft sub on D under everything, a fifth added for the second scene ----------------

static const std::vector<Breakpoint> droneLevel = {
    {0.0, 1.0}, {22.0, 1.0}, {29.0, 1.3}, {30.98, 1.3}, {cutSeconds, 1.0},
};

static void renderDrone(StereoBuffer &mix, StereoBuffer &reverbSend)
{
    constexpr double beatHz = 0.21;  // the two sides drift apart slowly, for width
    Sine leftRoot, rightRoot, subOctave, leftFifth, rightFifth;
    for (size_t frame = 0; frame < frameCount; frame++) {
        double seconds = secondsAt(frame);
        double breathing = 1.0 + 0.15 * std::sin(2.0 * pi * seconds / 9.7);
        double fifthLevel = 0.3 * smoothstep(cutSeconds, cutSeconds + 3.0, seconds);
        double sub = 0.3 * nextSine(subOctave, droneRootHz / 2.0);
        double left =
            nextSine(leftRoot, droneRootHz - beatHz) + sub + fifthLevel * nextSine(leftFifth, droneRootHz * 1.4983);
        double right =
            nextSine(rightRoot, droneRootHz + beatHz) + sub + fifthLevel * nextSine(rightFifth, droneRootHz * 1.5017);
        // Gentle saturation adds the low harmonics that let small speakers suggest the bass.
        double gain = 0.13 * breathing * valueAt(droneLevel, seconds);
        left = gain * std::tanh(1.5 * left) / 1.5;
        right = gain * std::tanh(1.5 * right) / 1.5;
        addStereo(mix, frame, left, right);
        addStereo(reverbSend, frame, 0.08 * left, 0.08 * right);
    }
}

// ---- Haze: band-passed noise drifting like air through the light ---------------------------------

static const std::vector<Breakpoint> hazeLevel = {
    {0.0, 0.6}, {12.0, 1.0}, {24.0, 1.0}, {30.5, 0.3}, {30.98, 0.3}, {cutSeconds, 1.1}, {51.0, 0.9},
};

static const std::vector<Breakpoint> hazeCentreHz = {
    {0.0, 900.0}, {12.0, 1600.0}, {24.0, 1400.0}, {30.5, 450.0}, {30.98, 450.0}, {cutSeconds, 2600.0}, {51.0, 1800.0},
};

static void renderHaze(StereoBuffer &mix, StereoBuffer &reverbSend, Rng &rng)
{
    Svf leftBand, rightBand;
    OnePole leftSoft, rightSoft;
    for (size_t frame = 0; frame < frameCount; frame++) {
        double seconds = secondsAt(frame);
        double wander = 0.6 * std::sin(2.0 * pi * 0.037 * seconds) + 0.4 * std::sin(2.0 * pi * 0.061 * seconds + 1.3);
        double centreHz = valueAt(hazeCentreHz, seconds) * std::pow(2.0, 0.7 * wander);
        double leftGust = 0.55 + 0.45 * std::sin(2.0 * pi * 0.09 * seconds);
        double rightGust = 0.55 + 0.45 * std::sin(2.0 * pi * 0.07 * seconds + 2.0);
        double level = 0.05 * valueAt(hazeLevel, seconds);
        double left = processSvf(leftBand, uniformBetween(rng, -1.0, 1.0), centreHz, 0.9).bandPass;
        double right = processSvf(rightBand, uniformBetween(rng, -1.0, 1.0), centreHz * 1.07, 0.9).bandPass;
        left = level * leftGust * processLowPass(leftSoft, left, 6000.0);
        right = level * rightGust * processLowPass(rightSoft, right, 6000.0);
        addStereo(mix, frame, left, right);
        addStereo(reverbSend, frame, 0.7 * left, 0.7 * right);
    }
}

// ---- Bells: sparse glassy tones, single and dim in the first scene, refracted into little
// arpeggios in the second ----------------------------------------------------------------------------

struct Bell {
    double startSeconds;
    int midiNote;
    double gain;
    double pan;
    bool bright;  // more upper partials
};

struct Partial {
    double ratio;
    double level;
    double decaySeconds;
};

// A fundamental with a slowly beating twin and a soft octave; the bright kind adds two inharmonic
// partials that die fast, which is what makes it sound like glass rather than a flute.
static const Partial dimPartials[] = {{1.0, 1.0, 4.5}, {1.0013, 0.5, 4.0}, {2.0, 0.18, 2.0}};
static const Partial brightPartials[] = {
    {1.0, 1.0, 4.0}, {1.0013, 0.5, 3.5}, {2.0, 0.3, 2.2}, {2.76, 0.14, 1.2}, {5.4, 0.04, 0.5},
};

static int noteInBellRegister(int midiNote, int lowest)
{
    while (midiNote < lowest) midiNote += 12;
    return midiNote;
}

static std::vector<Bell> scheduleBells(Rng &rng)
{
    std::vector<Bell> bells;
    // First scene: a lone tone every few seconds, from the chord under it.
    for (double seconds = 5.0; seconds < 23.5; seconds += uniformBetween(rng, 3.2, 6.0)) {
        const std::vector<int> &notes = chordAt(seconds).midiNotes;
        int note = notes[static_cast<size_t>(uniform(rng) * static_cast<double>(notes.size()))];
        bells.push_back({seconds, noteInBellRegister(note, 69), uniformBetween(rng, 0.5, 0.85),
                         uniformBetween(rng, -0.6, 0.6), false});
    }
    // The cut: a soft open chord struck at once.
    for (int note : {74, 81, 90}) bells.push_back({cutSeconds, note, 0.6, 0.3 * (note - 81) / 9.0, true});
    // Second scene: short runs up or down the chord, like light breaking into colours.
    for (double seconds = 33.0; seconds < 45.0; seconds += uniformBetween(rng, 2.2, 3.8)) {
        std::vector<int> notes;
        for (int octave : {0, 12}) {
            for (int note : chordAt(seconds).midiNotes) notes.push_back(noteInBellRegister(note, 74) + octave);
        }
        std::sort(notes.begin(), notes.end());
        notes.erase(std::unique(notes.begin(), notes.end()), notes.end());
        size_t length = 3 + static_cast<size_t>(uniform(rng) * 2.0);
        bool rising = uniform(rng) < 0.6;
        size_t start = static_cast<size_t>(uniform(rng) * static_cast<double>(notes.size() - length + 1));
        double pan = uniformBetween(rng, -0.7, 0.7);
        double stepSeconds = uniformBetween(rng, 0.16, 0.3);
        for (size_t i = 0; i < length; i++) {
            int note = notes[rising ? start + i : start + length - 1 - i];
            bells.push_back({seconds + static_cast<double>(i) * stepSeconds, note,
                             0.55 * std::pow(0.8, static_cast<double>(i)), pan, true});
            pan = -0.8 * pan + uniformBetween(rng, -0.2, 0.2);
        }
    }
    return bells;
}

static void renderBell(StereoBuffer &bellBus, const Bell &bell)
{
    constexpr double attackSeconds = 0.006;
    constexpr double quietestPartial = 1e-4;  // -80 dB: stop rendering there
    const Partial *partials = bell.bright ? brightPartials : dimPartials;
    size_t partialCount = bell.bright ? std::size(brightPartials) : std::size(dimPartials);
    double baseHz = midiToHz(bell.midiNote);
    size_t first = frameAt(bell.startSeconds);
    for (size_t p = 0; p < partialCount; p++) {
        double hz = baseHz * partials[p].ratio;
        if (hz > 7000.0) continue;  // nothing glassy up where it would only sting
        // A decaying phasor: one complex multiply a sample instead of a sine and an exponential.
        double decayPerSample = std::exp(-1.0 / (partials[p].decaySeconds * sampleRateHz));
        double stepCos = decayPerSample * std::cos(2.0 * pi * hz / sampleRateHz);
        double stepSin = decayPerSample * std::sin(2.0 * pi * hz / sampleRateHz);
        double left = leftGain(bell.pan);
        double right = rightGain(bell.pan);
        double real = partials[p].level * 0.1 * bell.gain;
        double imaginary = 0.0;
        size_t last = frameAt(bell.startSeconds - partials[p].decaySeconds * std::log(quietestPartial));
        for (size_t frame = first; frame < last; frame++) {
            double value = imaginary * smoothstep(0.0, attackSeconds, secondsAt(frame - first));
            addStereo(bellBus, frame, value * left, value * right);
            double nextReal = real * stepCos - imaginary * stepSin;
            imaginary = real * stepSin + imaginary * stepCos;
            real = nextReal;
        }
    }
}

static void renderBells(StereoBuffer &mix, StereoBuffer &reverbSend, Rng &rng)
{
    StereoBuffer bells = makeStereoBuffer(frameCount);
    for (const Bell &bell : scheduleBells(rng)) renderBell(bells, bell);

    // Echoes that cross from side to side, each a little duller than the last.
    DelayLine leftEcho = makeDelayLine(1.0);
    DelayLine rightEcho = makeDelayLine(1.0);
    OnePole leftDull, rightDull;
    for (size_t frame = 0; frame < frameCount; frame++) {
        double leftDelayed = readDelay(leftEcho, 0.45 * sampleRateHz);
        double rightDelayed = readDelay(rightEcho, 0.6 * sampleRateHz);
        writeDelay(leftEcho, bells.left[frame] + 0.45 * processLowPass(leftDull, rightDelayed, 2500.0));
        writeDelay(rightEcho, bells.right[frame] + 0.45 * processLowPass(rightDull, leftDelayed, 2500.0));
        double left = bells.left[frame] + 0.4 * leftDelayed;
        double right = bells.right[frame] + 0.4 * rightDelayed;
        addStereo(mix, frame, left, right);
        addStereo(reverbSend, frame, 0.9 * left, 0.9 * right);
    }
}

// ---- The cut: a breath of noise rising through the black, then a low bloom as the light returns --

static void renderCut(StereoBuffer &mix, StereoBuffer &reverbSend, Rng &rng)
{
    constexpr double riseStartSeconds = 28.6;
    Svf leftSweep, rightSweep;
    OnePole leftSoft, rightSoft;
    for (size_t frame = frameAt(riseStartSeconds); frame < frameAt(cutSeconds + 0.02); frame++) {
        double seconds = secondsAt(frame);
        double progress = (seconds - riseStartSeconds) / (cutSeconds - riseStartSeconds);
        double centreHz = 300.0 * std::pow(10.0, progress);
        double level = 0.18 * std::pow(progress > 1.0 ? 1.0 : progress, 2.5) *
                       (1.0 - smoothstep(cutSeconds, cutSeconds + 0.02, seconds));
        double left = processSvf(leftSweep, uniformBetween(rng, -1.0, 1.0), centreHz, 1.2).lowPass;
        double right = processSvf(rightSweep, uniformBetween(rng, -1.0, 1.0), centreHz, 1.2).lowPass;
        left = level * processLowPass(leftSoft, left, 5000.0);
        right = level * processLowPass(rightSoft, right, 5000.0);
        addStereo(mix, frame, left, right);
        addStereo(reverbSend, frame, 0.6 * left, 0.6 * right);
    }

    Sine bloom;
    for (size_t frame = frameAt(cutSeconds); frame < frameAt(cutSeconds + 8.0); frame++) {
        double age = secondsAt(frame) - cutSeconds;
        double hz = droneRootHz * (1.0 + 0.02 * std::exp(-age / 0.3));  // settles onto the drone's D
        double value = 0.12 * smoothstep(0.0, 0.015, age) * std::exp(-age / 1.6) * nextSine(bloom, hz);
        addStereo(mix, frame, value, value);
        addStereo(reverbSend, frame, 0.2 * value, 0.2 * value);
    }
}

// ---- Space, shape and level ------------------------------------------------------------------------

static void addReverb(StereoBuffer &mix, const StereoBuffer &reverbSend)
{
    constexpr double inputGain = 0.015;
    constexpr double wetLevel = 1.3;  // a little under the dry sound: spacious, not washed out
    Reverb reverb = makeReverb(0.94, 0.35);
    OnePole leftLowCut, rightLowCut;  // no mud: the room does not ring with the sub
    for (size_t frame = 0; frame < frameCount; frame++) {
        double seconds = secondsAt(frame);
        double left = inputGain * processHighPass(leftLowCut, reverbSend.left[frame], 150.0);
        double right = inputGain * processHighPass(rightLowCut, reverbSend.right[frame], 150.0);
        double leftWet = processReverbChannel(reverb.left, left + right, reverb.feedback, reverb.damping, seconds);
        double rightWet = processReverbChannel(reverb.right, left + right, reverb.feedback, reverb.damping, seconds);
        addStereo(mix, frame, wetLevel * leftWet, wetLevel * rightWet);
    }
}

// The swell from silence, the fade with the picture, then silence to the end.
static double masterEnvelope(double seconds)
{
    return smoothstep(0.0, fadeInSeconds, seconds) *
           (1.0 - smoothstep(fadeOutStartSeconds, silentFromSeconds, seconds));
}

static void shapeAndClean(StereoBuffer &mix)
{
    OnePole leftDc, rightDc;
    for (size_t frame = 0; frame < frameCount; frame++) {
        double gain = masterEnvelope(secondsAt(frame));
        mix.left[frame] = static_cast<float>(gain * processHighPass(leftDc, mix.left[frame], 20.0));
        mix.right[frame] = static_cast<float>(gain * processHighPass(rightDc, mix.right[frame], 20.0));
    }
}

static void scale(StereoBuffer &mix, double gain)
{
    for (size_t frame = 0; frame < frameCount; frame++) {
        mix.left[frame] = static_cast<float>(gain * mix.left[frame]);
        mix.right[frame] = static_cast<float>(gain * mix.right[frame]);
    }
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: ambient_score <out.wav>\n");
        return 2;
    }
    Rng rng{seed};
    StereoBuffer mix = makeStereoBuffer(frameCount);
    {
        StereoBuffer reverbSend = makeStereoBuffer(frameCount);
        renderPads(mix, reverbSend, rng);
        renderDrone(mix, reverbSend);
        // The bells were placed by the draws that followed the haze of the first version of the
        // track, a minute at 44.1 kHz (two draws a sample); they keep that place and those notes.
        Rng bellRng = rng;
        skipDraws(bellRng, 2 * composedHazeFrames);
        renderHaze(mix, reverbSend, rng);
        renderBells(mix, reverbSend, bellRng);
        renderCut(mix, reverbSend, rng);
        addReverb(mix, reverbSend);
    }
    shapeAndClean(mix);

    // Level to the target, hold the peaks, then correct for what the limiter took away.
    scale(mix, dbToGain(targetLoudnessLufs - integratedLoudness(mix)));
    limitPeaks(mix, peakCeilingDb);
    scale(mix, dbToGain(targetLoudnessLufs - integratedLoudness(mix)));
    limitPeaks(mix, peakCeilingDb);

    std::printf("ambient_score: %.1f s, %.2f LUFS, sample peak %.2f dBFS\n", trackSeconds, integratedLoudness(mix),
                samplePeakDb(mix));
    if (!writeWav(argv[1], mix)) {
        std::fprintf(stderr, "ambient_score: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
