// The scene timeline: the first scene fades to black and cuts to the second, which is later
// covered in black before the demo ends by itself. Decided on the demo clock; plain arithmetic.
#pragma once

#include "demo_clock.hpp"

// The timeline in counted seconds of the demo clock, each compared with >=.
constexpr float fadeStartSeconds = 25.0f;    // first scene: fade overlay from here (wholeSeconds)
constexpr float secondSceneSeconds = 30.0f;  // first scene: cut to the second (sceneTime)
constexpr float coverStartSeconds = 20.0f;   // second scene: opaque black from here (wholeSeconds)
constexpr float demoEndSeconds = 29.0f;      // second scene: last frame (wholeSeconds)

constexpr int opaqueAlpha = 255;

struct SceneTimeline {
    bool secondSceneActive = false;  // from the cut on; never goes back
    int fadeLevel = 0;               // alpha of the black over the first scene, 0 to 255
    bool finished = false;           // set in the last frame of the demo
};

// What black lies over the scene in one frame.
struct TimelineOverlay {
    int fadeLevel = -1;    // alpha of the fade over the first scene; -1 where none is drawn
    bool covered = false;  // the second scene's opaque black cover
};

// Before drawing: cuts to the second scene once the first has run its time, which restarts the
// clock's count. The cut frame already shows the second scene.
void cutToSecondSceneWhenDue(SceneTimeline &timeline, DemoClock &clock, float sceneTime);

// After the cut: the black this frame draws over the scene, from the fade level as it stands; the
// fade then steps on, and the last frame is marked finished.
TimelineOverlay advanceTimelineOverlay(SceneTimeline &timeline, DemoClock clock);
