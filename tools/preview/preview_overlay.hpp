// What the preview draws over the demo's picture: the timeline bar along the bottom with the
// fade, the cut, the cover and the end marked and the play head on it, a line saying where the
// play head is, and the messages about the files. Needs raylib.
#pragma once

#include <string>
#include <vector>

#include "preview_frame.hpp"

struct OverlayState {
    long frame = 0;
    DemoFrame view;        // what the demo's frame at the play head shows
    float cutTime = 0.0f;  // what the second scene holds on the cut frame, as linked
    Vector2 cutResolution = {0.0f, 0.0f};
    TimelineMarks marks;
    int framesPerSecond = 60;
    bool playing = false;
    bool barShown = true;   // H hides the bar, the status line and the warnings
    bool keysShown = true;  // the desktop preview's keys along the bottom; the playground has buttons
    // Per file that is not on screen as it is on disk: a title, then the compiler's lines. Drawn
    // even with the bar hidden.
    std::vector<std::vector<std::string>> problems;
    std::vector<std::string> warnings;
    std::vector<std::string> notices;  // what a key did, for a few seconds; drawn even with the bar hidden
    std::string picturesFolder;        // where F12 saves
    double frameMilliseconds = 0.0;    // the last frame's wall time
    long droppedFrames = 0;            // frames skipped to keep time since the last seek or play
    // Pixels to a point of the page or the desktop (a CSS pixel in the browser): the overlay's text
    // is never drawn smaller than 10 points, however dense the screen.
    float pointPixels = 1.0f;
};

void drawPreviewOverlay(const OverlayState &state, int width, int height);

// Where the timeline bar lies in a width x height picture with this overlay: its ends, and the
// band around it that takes a click, a tap or a drag (the bar, its marks, their labels; at least
// 44 points tall, a fingertip's size).
struct TimelineBarPlace {
    int left = 0;
    int right = 0;
    int bandTop = 0;
    int bandBottom = 0;
};
TimelineBarPlace timelineBarPlace(const OverlayState &state, int width, int height);

// Whether a point at this height falls in the bar's band (the bar shown), which runs the
// picture's whole width: past an end of the bar is that end.
bool isOnTimelineBar(const OverlayState &state, TimelineBarPlace place, float y);

// The frame under x along the bar, from 0 to the last frame: a drag past either end holds there.
long timelineFrameAt(TimelineBarPlace place, long lastFrame, float x);
