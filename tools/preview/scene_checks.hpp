// What the preview tells a scene author beyond the compiler, in the words of
// tools/check-scene.sh, with no tool but itself: whether the file is text a compiler can take,
// whether it declares #version 330, iTime as a float and iResolution as a vec2, and whether the
// frame it is cut in on (iTime 0, iResolution (0, 0)) shows NaN or a flash, judged from figures
// measured on a rendered frame. Standard C++ only.
#pragma once

#include <string>
#include <vector>

// Why the file cannot be handed to the compiler as it is (empty, or a zero byte, which ends
// the text the compiler sees), or "" when it can.
std::string sceneTextProblem(const std::string &source);

// Warnings about what the scene declares: its #version, the types of iTime and iResolution,
// and uniforms the demo never sets. Read from the source, comments left out.
std::vector<std::string> sceneDeclarationWarnings(const std::string &source);

// A rendered frame of a scene, measured.
struct FrameFigures {
    long pixels = 0;
    long nonFinite = 0;  // pixels with a NaN or infinite channel
    double mean = 0.0;   // mean brightness as an 8-bit screen shows it, 0 to 1
};

// A brighter mean than the frame after by more than this, on the frame of the cut, is a flash.
constexpr double flashMeanRise = 0.2;

// Warnings about the frame of the cut, against the frame after it.
std::vector<std::string> cutFrameWarnings(FrameFigures cutFrame, FrameFigures nextFrame, float nextFrameTime);
