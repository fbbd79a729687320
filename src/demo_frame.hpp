// One frame of the demo in two halves: a step that moves the clock and the timeline on and
// reports what the frame shows, and draws that only draw from that report. The demo, the
// preview, the capture and the benchmarks all run their frames through here. Needs raylib.
#pragma once

#include "demo_clock.hpp"
#include "raylib.h"
#include "scene.hpp"
#include "scene_timeline.hpp"

// Everything that carries over from one frame to the next.
struct DemoState {
    DemoClock clock;
    SceneTimeline timeline;
};

// What one frame shows.
struct DemoFrame {
    bool feedsSecondScene = false;  // the scene handed sceneTime and resolution this frame
    bool showsSecondScene = false;  // the scene drawn; only on the cut frame is it not the fed one
    float sceneTime = 0.0f;         // the time handed over, before the cut restarts the count
    Vector2 resolution = {0.0f, 0.0f};
    float countedSeconds = 0.0f;  // the clock's whole seconds once the frame has stepped
    TimelineOverlay overlay;      // the fade or the cover drawn over the scene
    bool lastFrame = false;       // the demo ends after this frame
};

// The cut frame draws the second scene before it has been handed anything: it shows the values
// the scene was linked with.
bool isCutFrame(DemoFrame frame);

// The step: the clock by the frame's duration, then the cut, then the fade, cover and end.
DemoFrame advanceDemoFrame(DemoState &state, float frameSeconds, Vector2 resolution);

// Before drawing: the fed scene's iTime, then its iResolution.
void sendSceneUniforms(DemoFrame frame, Scene firstScene, Scene secondScene);

Scene shownScene(DemoFrame frame, Scene firstScene, Scene secondScene);

// After the scene: the fade or the cover over width x height pixels.
void drawFrameOverlay(DemoFrame frame, int width, int height);

// The frames at which the timeline's events first show, when every frame but the first (0 s, as
// raylib reports it) lasts frameSeconds; frame 0 is the demo's first.
struct TimelineMarks {
    long fadeFrame = 0;   // the fade's first frame
    long cutFrame = 0;    // the second scene's first frame
    long coverFrame = 0;  // the cover's first frame
    long lastFrame = 0;   // the demo's last frame
};

// The clock's step in a frame counted from 0: 0 s in frame 0, frameSeconds in every other.
float frameStepSeconds(long frame, float frameSeconds);

TimelineMarks findTimelineMarks(float frameSeconds);
