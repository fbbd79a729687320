// Where the preview stands on the demo's timeline, and the demo's frame drawn from there: the
// demo's own frame step and draws, stepped by a fixed frame time. Needs raylib.
#pragma once

#include "demo_frame.hpp"

// A frame of the preview, with the demo's clock and timeline as they stood before that frame's
// step, so that the frame can be drawn again and again (while paused) without moving on.
// Frame 0 is the demo's first frame, which raylib reports as lasting 0 s; every later frame
// lasts one frame time. So frame N, from 1 on, is what morvask-capture renders as its Nth frame
// at the same rate, and what the demo shows N frames after its first on a display of that rate.
struct PreviewPosition {
    long frame = 0;
    DemoState demo;
};

// The position one frame on.
PreviewPosition nextPosition(PreviewPosition position, float frameSeconds);

// A seek: the clock and timeline replayed from frame 0 in fixed steps, so every seek to a frame
// lands on the same state however the preview got there.
PreviewPosition seekToFrame(long frame, float frameSeconds);

// Playing runs the frames on raylib's clock from the frame where it last started or jumped, so
// picture and sound keep real time whatever the window's frame rate; each frame shown is exact.
struct Playback {
    bool playing = false;
    long startFrame = 0;
    double startSeconds = 0.0;  // GetTime() at startFrame
};

// The frame due at nowSeconds (GetTime()) while playing at that rate: whole frames since the
// start, never past lastFrame.
long playbackDueFrame(Playback playback, double nowSeconds, int framesPerSecond, long lastFrame);

// What the frame at this position shows: the demo's step, run on a copy of the position.
DemoFrame previewFrameAt(PreviewPosition position, float frameSeconds);

// Draws that frame as the demo draws it, the scene sized width x height (its iResolution) and the
// fade or cover over it; between BeginDrawing and EndDrawing. Returns the frame as drawn, with
// that resolution. The cut frame draws unfedSecondScene: the second scene's shader linked a
// second time and never handed a value, so that it holds what the demo's second scene holds
// there (the values it was linked with: 0, or the scene's initialisers), whatever a seek back has
// handed the other copy.
DemoFrame drawPreviewFrame(DemoFrame frame, Scene firstScene, Scene secondScene, Scene unfedSecondScene, int width,
                           int height);

// A scene that costs seconds a frame is drawn at a fraction of the window's size and scaled up,
// so that the preview's loop, and with it its keys and its saves, comes round several times a
// second: each side divided by a power of two up to mostDrawDivisor. A scene new on screen is
// drawn first at firstDrawDivisor and timed.
constexpr int firstDrawDivisor = 16;
constexpr int mostDrawDivisor = 32;
// The longest a frame's scene may take, and the time aimed at when the size changes.
constexpr double frameBudgetSeconds = 0.2;
constexpr double frameAimSeconds = 0.1;

// The divisor for the next frame, from how long the scene took to draw at this one: the largest
// size expected to take frameAimSeconds at most, taken when it is larger, or when the frame went
// over frameBudgetSeconds; otherwise the size stays, so that it does not flicker between two.
int nextDrawDivisor(int divisor, double drawSeconds);
