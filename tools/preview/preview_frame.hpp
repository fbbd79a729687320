// Where the preview stands on the demo's timeline, and the demo's frame drawn from there. The
// demo's own clock, scene and timeline code, stepped by a fixed frame time; needs raylib.
#pragma once

#include "demo_clock.hpp"
#include "scene.hpp"
#include "scene_timeline.hpp"

// A frame of the preview, with the demo's clock and timeline as they stood before that frame's
// step, so that the frame can be drawn again and again (while paused) without moving on.
// Frame 0 is the demo's first frame, which raylib reports as lasting 0 s; every later frame
// lasts one frame time. So frame N, from 1 on, is what morvask-capture renders as its Nth frame
// at the same rate, and what the demo shows N frames after its first on a display of that rate.
struct PreviewPosition {
    long frame = 0;
    DemoClock clock;
    SceneTimeline timeline;
};

// What one drawn frame of the demo showed.
struct FrameView {
    bool secondScene = false;
    bool cutFrame = false;        // the second scene's first frame, before its first values
    float sceneTime = 0.0f;       // iTime of the scene on screen (0 on the cut frame)
    float countedSeconds = 0.0f;  // the clock's whole seconds
    int fadeLevel = -1;           // alpha of the fade drawn over the first scene; -1 for none
    bool covered = false;         // the second scene's black cover
    bool lastFrame = false;       // the demo ends after this frame
};

// The frames at which the timeline's events first show at a frame time.
struct TimelineMarks {
    long fadeFrame = 0;   // the fade's first frame (25 counted seconds)
    long cutFrame = 0;    // the second scene's first frame (30)
    long coverFrame = 0;  // the cover's first frame (20 into the second scene)
    long lastFrame = 0;   // the demo's last frame (29 into the second scene)
};

// The clock's step in a frame: 0 s in frame 0, the frame time in every other.
float frameStepSeconds(long frame, float frameSeconds);

// The position one frame on: the frame at this position run through the demo's code unseen.
PreviewPosition nextPosition(PreviewPosition position, float frameSeconds);

// A seek: the clock and timeline replayed from frame 0 in fixed steps, so every seek to a frame
// lands on the same state however the preview got there.
PreviewPosition seekToFrame(long frame, float frameSeconds);

// Draws the frame at this position as the demo draws it, the scene sized width x height and the
// fade or cover over it; between BeginDrawing and EndDrawing. The scenes get their values as in
// the demo, and on the cut frame the second scene is given the values it holds there in the
// demo (iTime 0, iResolution (0, 0)), which a seek back may have overwritten.
FrameView drawDemoFrame(PreviewPosition position, float frameSeconds, Scene firstScene, Scene secondScene, int width,
                        int height);

TimelineMarks findTimelineMarks(float frameSeconds);
