// The scene timeline: the first scene fades to black and cuts to the second, which is later
// covered in black before the demo ends by itself. Decided on the demo clock; needs raylib.
#pragma once

#include "demo_clock.hpp"
#include "scene.hpp"

// The timeline in counted seconds of the demo clock, each compared with >=.
constexpr float fadeStartSeconds = 25.0f;    // first scene: fade overlay from here (wholeSeconds)
constexpr float secondSceneSeconds = 30.0f;  // first scene: cut to the second (sceneTime)
constexpr float coverStartSeconds = 20.0f;   // second scene: opaque black from here (wholeSeconds)
constexpr float demoEndSeconds = 29.0f;      // second scene: last frame (wholeSeconds)

struct SceneTimeline {
    bool secondSceneActive = false;  // from the cut on; never goes back
    int fadeLevel = 0;               // alpha of the black over the first scene, 0 to 255
    bool finished = false;           // set in the last frame of the demo
};

// Before drawing: feeds the active scene its uniforms, or cuts to the second scene.
void decideScene(SceneTimeline &timeline, DemoClock &clock, Scene firstScene, Scene secondScene, float sceneTime,
                 Vector2 resolution);

Scene activeScene(SceneTimeline timeline, Scene firstScene, Scene secondScene);

// After the scene: draws the fade or the black cover, sized by the monitor, and marks the end.
void drawSceneOverlay(SceneTimeline &timeline, DemoClock clock, int monitorWidth, int monitorHeight);
