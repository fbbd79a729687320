// One frame of a scene shader rendered off screen into a floating-point target and measured:
// pixels that are NaN or infinite, and the mean brightness a screen would show. Needs raylib
// with OpenGL 3.3 and a window (its context) open.
#pragma once

#include "raylib.h"
#include "scene_rules.hpp"

// The frame as the shader is now; its uniforms are left as they are.
FrameFigures probeSceneFrame(Shader shader, int width, int height);
