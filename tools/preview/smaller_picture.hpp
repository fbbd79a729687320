// A costly scene drawn at a fraction of the picture's size and scaled up, for the preview and the
// playground, so that their loops come round several times a second whatever the scene costs.
// Needs raylib.
#pragma once

#include "preview_frame.hpp"
#include "raylib.h"

// Draws the frame into target (made or remade at width/divisor x height/divisor) and copies it
// over the width x height picture as it is: alpha was blended over black there. Between
// BeginDrawing and EndDrawing; returns the frame as drawn, with the smaller size as its resolution.
DemoFrame drawPreviewFrameSmaller(RenderTexture2D &target, DemoFrame frame, Scene firstScene, Scene secondScene,
                                  Scene unfedSecondScene, int divisor, int width, int height);
