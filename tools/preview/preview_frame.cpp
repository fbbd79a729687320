// Stepping and drawing the demo's frames for the preview with the demo's own per-frame code,
// in the order of runDemo's loop: the clock, the scene decision, the scene, the overlay.
#include "preview_frame.hpp"

#include <cmath>

// Whether the demo's overlay draws the fade or the cover in a frame, by the thresholds it
// draws them by (scene_timeline.cpp).
static bool fadeDrawn(SceneTimeline timeline, DemoClock clock)
{
    return !timeline.secondSceneActive && clock.wholeSeconds >= fadeStartSeconds;
}

static bool coverDrawn(SceneTimeline timeline, DemoClock clock)
{
    return timeline.secondSceneActive && clock.wholeSeconds >= coverStartSeconds;
}

float frameStepSeconds(long frame, float frameSeconds)
{
    return frame == 0 ? 0.0f : frameSeconds;
}

PreviewPosition nextPosition(PreviewPosition position, float frameSeconds)
{
    // Scenes without a shader take no values, and an overlay of 0x0 pixels covers nothing: the
    // demo's code runs with nothing to show, and its fade advances exactly as in the demo.
    const Scene unseen;
    advanceClock(position.clock, frameStepSeconds(position.frame, frameSeconds));
    decideScene(position.timeline, position.clock, unseen, unseen, sceneTime(position.clock), Vector2{0.0f, 0.0f});
    drawSceneOverlay(position.timeline, position.clock, 0, 0);
    position.frame += 1;
    return position;
}

PreviewPosition seekToFrame(long frame, float frameSeconds)
{
    PreviewPosition position;
    while (position.frame < frame) position = nextPosition(position, frameSeconds);
    return position;
}

FrameView drawDemoFrame(PreviewPosition position, float frameSeconds, Scene firstScene, Scene secondScene, int width,
                        int height)
{
    DemoClock clock = position.clock;
    SceneTimeline timeline = position.timeline;
    advanceClock(clock, frameStepSeconds(position.frame, frameSeconds));
    const float time = sceneTime(clock);
    const Vector2 resolution = {static_cast<float>(width), static_cast<float>(height)};
    decideScene(timeline, clock, firstScene, secondScene, time, resolution);

    FrameView view;
    view.secondScene = timeline.secondSceneActive;
    view.cutFrame = timeline.secondSceneActive && !position.timeline.secondSceneActive;
    if (view.cutFrame) updateSceneUniforms(secondScene, 0.0f, Vector2{0.0f, 0.0f});
    view.sceneTime = view.cutFrame ? 0.0f : time;
    view.countedSeconds = clock.wholeSeconds;
    view.fadeLevel = fadeDrawn(timeline, clock) ? timeline.fadeLevel : -1;
    view.covered = coverDrawn(timeline, clock);

    drawScene(activeScene(timeline, firstScene, secondScene));
    drawSceneOverlay(timeline, clock, width, height);
    view.lastFrame = timeline.finished;
    return view;
}

TimelineMarks findTimelineMarks(float frameSeconds)
{
    // The demo lasts about a minute of counted seconds, each a frame longer than a second; far
    // more frames than that means a frame time the clock cannot count with.
    const long frameLimit = static_cast<long>(std::ceil(200.0f / frameSeconds)) + 1000;
    TimelineMarks marks;
    bool fadeSeen = false;
    bool cutSeen = false;
    bool coverSeen = false;
    PreviewPosition position;
    while (position.frame < frameLimit) {
        const long frame = position.frame;
        position = nextPosition(position, frameSeconds);
        if (!fadeSeen && fadeDrawn(position.timeline, position.clock)) {
            marks.fadeFrame = frame;
            fadeSeen = true;
        }
        if (!cutSeen && position.timeline.secondSceneActive) {
            marks.cutFrame = frame;
            cutSeen = true;
        }
        if (!coverSeen && coverDrawn(position.timeline, position.clock)) {
            marks.coverFrame = frame;
            coverSeen = true;
        }
        if (position.timeline.finished) {
            marks.lastFrame = frame;
            break;
        }
    }
    return marks;
}
