// The rules a scene file is judged by, in one place for every tool that judges one: the scene
// checker, the preview and the browser playground. The rules on the text read the GLSL source
// itself (comments left out); the rules on a rendered frame judge figures measured elsewhere.
// Standard C++ only: no compiler, renderer or raylib needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How much a finding matters. The checker fails a scene on an unfit finding, counts warnings and
// prints notes; the preview and the playground show everything that is not fine as a warning.
enum class RuleVerdict {
    fine,     // a check that passed, said so the checker can list what it looked at
    note,     // worth knowing, harmless to the demo
    warning,  // the demo may stall or misbehave on some machines
    unfit,    // the demo shows black, white or garbage where this scene should be
};

struct SceneFinding {
    RuleVerdict verdict = RuleVerdict::fine;
    std::string words;     // a sentence that begins after the scene's name
    bool mayHang = false;  // a frame of it may never end, or take far too long: a page or a preview
                           // that meets one draws the scene only once the author asks for it
};

// The largest scene file the demo reads, on every platform: raylib's text reader takes a file's
// size from ftell(), a long, which is 32 bits on Windows and the web, and
// platform/raylib/text-file-size.patch holds every build to that; past it the demo shows the
// scene white. The checker, the preview and the pages take the same.
constexpr std::uint64_t sceneMostBytes = 2147483647;

// Why a scene file of this many bytes cannot be read as the demo reads it, or "" when it can.
std::string sceneSizeProblem(std::uint64_t bytes);

// Why the file cannot be handed to a compiler as it is, or "" when it can: too large, empty, a
// zero byte (which ends the text the compiler sees), or a byte-order mark (which the compiler
// reads as the scene's first characters), each named with its line.
std::string sceneTextProblem(const std::string &source);

// The source with its comments blanked out, line breaks kept, so that offsets and lines still
// count: the reading the rules and the converter share.
std::string withoutGlslComments(const std::string &source);

// The rounds a pixel's loops may run in all, a nested loop's multiplied by the loops' around it.
// The shipped scenes loop 7 times at most, a ray marcher some hundreds of steps, a fractal a few
// thousand; at 100000 a 1920x1080 frame runs 2*10^11 loop bodies, which keeps an integrated GPU
// busy for seconds: past a driver's patience (2 s on Windows) and far past a frame's time.
constexpr long loopMostRounds = 100000;

// What the source declares and how it loops: its #version, the types of iTime and iResolution,
// uniforms the demo never sets, inputs raylib's vertex stage does not write, and loops that never
// end, have no fixed bound, or run more rounds than loopMostRounds (each named by its line).
std::vector<SceneFinding> sceneSourceFindings(const std::string &source);

// The values a scene holds on the frame it is cut in on, before the demo hands it any: those it
// was linked with, its initialisers or 0. Such as "iTime 0, iResolution (0, 0)".
std::string cutFrameValues(const std::string &source);

// A rendered frame of a scene, measured.
struct FrameFigures {
    long pixels = 0;
    long nonFinite = 0;  // pixels with a NaN or infinite channel
    double mean = 0.0;   // mean brightness as an 8-bit screen shows it, 0 to 1
};

// A brighter mean than the frame after by more than this, on the frame of the cut, is a flash.
constexpr double flashMeanRise = 0.2;

// The frame of the cut, drawn with cutValues (cutFrameValues), against the frame after it.
std::vector<SceneFinding> cutFrameFindings(FrameFigures cutFrame, FrameFigures nextFrame, float nextFrameTime,
                                           const std::string &cutValues);

// A scene costing more than this many times the costlier shipped scene, each against a flat fill
// in the same run, is far above what the demo was made to draw.
constexpr double farAboveShipped = 4.0;

// The scene's cost against a flat fill, beside the shipped scene's (named), at a frame size such
// as "320x180"; a ratio below 0 means its measurement ran out of time after timeLimitSeconds.
SceneFinding costFinding(double ratio, double shippedRatio, const std::string &shippedName,
                         const std::string &frameSize, int timeLimitSeconds);
