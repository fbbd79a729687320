// A scene: one full-screen fragment shader and where its two inputs live.
// Every scene reads "iTime" (seconds) and "iResolution" (pixels); needs raylib.
#pragma once

#include "raylib.h"

struct SceneUniforms {
    int timeLoc = -1;        // "iTime", or -1 where the shader does not declare it
    int resolutionLoc = -1;  // "iResolution", or -1 likewise
};

struct Scene {
    Shader shader = {};
    SceneUniforms uniforms = {};
};

SceneUniforms lookUpSceneUniforms(Shader shader);

// Sends the scene time, then the screen size; raylib ignores a location of -1.
void updateSceneUniforms(Scene scene, float sceneTime, Vector2 resolution);

// Draws the scene's shader over a white rectangle the size of the screen.
void drawScene(Scene scene);
