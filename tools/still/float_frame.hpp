// One frame of a scene shader drawn over a target of 32-bit floats, as the demo draws it over
// the screen but with blending off, so that NaN, infinity and values out of range, which an
// 8-bit screen hides, reach the CPU. For the still renderer and the preview; needs raylib.
#pragma once

#include "raylib.h"

// The frame's pixels as RGBA floats, rows bottom-up, width x height of them; free with MemFree.
// nullptr where the driver has no float target.
float *renderFloatFrame(Shader shader, int width, int height);
