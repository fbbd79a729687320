// One frame of a single scene as the demo draws it, through the demo's own frame draws: the
// scene's uniforms for the window as it is now, then the scene over black, presented. For the
// benchmark programs; needs raylib.
#pragma once

#include "demo_frame.hpp"
#include "raylib.h"

inline void drawSceneFrame(Scene scene, float sceneTime)
{
    DemoFrame frame;
    frame.sceneTime = sceneTime;
    frame.resolution = {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())};
    sendSceneUniforms(frame, scene, scene);
    BeginDrawing();
    ClearBackground(BLACK);
    drawScene(shownScene(frame, scene, scene));
    EndDrawing();
}
