// One frame of a scene as the demo draws it: the scene's uniforms for the window as it is now,
// then the scene over the whole window on black, presented. For the benchmark programs; needs raylib.
#pragma once

#include "raylib.h"
#include "scene.hpp"

inline void drawSceneFrame(Scene scene, float sceneTime)
{
    const Vector2 resolution = {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())};
    updateSceneUniforms(scene, sceneTime, resolution);
    BeginDrawing();
    ClearBackground(BLACK);
    drawScene(scene);
    EndDrawing();
}
