// One frame of a scene shader drawn over a target of 32-bit floats, as the demo draws it over
// the screen but with blending off, so that NaN, infinity and values out of range, which an
// 8-bit screen hides, reach the CPU; and its pixels measured as a screen would show them. For
// the still renderer and the preview; needs raylib.
#pragma once

#include "raylib.h"

// The frame's pixels as RGBA floats, rows bottom-up, width x height of them; free with MemFree.
// nullptr where the driver has no float target.
float *renderFloatFrame(Shader shader, int width, int height);

// Whether each of the pixel's four channels is a number (neither NaN nor infinite).
bool isFinitePixel(const float *rgba);

// A float pixel as an 8-bit screen shows it: each channel clipped to 0..1 and rounded to the
// nearest of 256 steps.
struct ShownPixel {
    unsigned char r, g, b;
};
ShownPixel shownPixel(const float *rgba);

// Its brightness from 0 to 1, each channel weighted as the eye sees it (Rec. 709's luminance).
double shownBrightness(ShownPixel pixel);

// A frame's pixels measured: those with a NaN or infinite channel (left out of the brightness),
// those not opaque, and the mean and peak brightness of the rest as shown.
struct FrameMeasure {
    long nonFinite = 0;
    long notOpaque = 0;
    double mean = 0.0;  // over every pixel, as a screen's picture would average
    double peak = 0.0;
};
FrameMeasure measureFloatFrame(const float *pixels, long pixelCount);
