// The demo's frame: its step in the order the demo's timing depends on, and its draws.
#include "demo_frame.hpp"

#include <cmath>

// Each frame is stepped once by advanceDemoFrame, and the resulting report alone decides which
// scene gets uniforms, which is drawn and what covers it. findTimelineMarks runs that same step
// without drawing, so its frame numbers follow any change to the step.
bool isCutFrame(DemoFrame frame)
{
    return frame.showsSecondScene && !frame.feedsSecondScene;
}

DemoFrame advanceDemoFrame(DemoState &state, float frameSeconds, Vector2 resolution)
{
    DemoFrame frame;
    advanceClock(state.clock, frameSeconds);
    frame.sceneTime = sceneTime(state.clock);
    frame.resolution = resolution;
    // Read before the cut, while showsSecondScene is read after it; that gap is what makes
    // isCutFrame true for one frame.
    frame.feedsSecondScene = state.timeline.secondSceneActive;
    cutToSecondSceneWhenDue(state.timeline, state.clock, frame.sceneTime);
    frame.showsSecondScene = state.timeline.secondSceneActive;
    // Runs on the clock as the cut left it, so the overlay on the cut frame sees the restarted
    // count.
    frame.overlay = advanceTimelineOverlay(state.timeline, state.clock);
    frame.countedSeconds = state.clock.wholeSeconds;
    frame.lastFrame = state.timeline.finished;
    return frame;
}

void sendSceneUniforms(DemoFrame frame, Scene firstScene, Scene secondScene)
{
    updateSceneUniforms(frame.feedsSecondScene ? secondScene : firstScene, frame.sceneTime, frame.resolution);
}

Scene shownScene(DemoFrame frame, Scene firstScene, Scene secondScene)
{
    return frame.showsSecondScene ? secondScene : firstScene;
}

void drawFrameOverlay(DemoFrame frame, int width, int height)
{
    // A negative level means no fade; otherwise the level is the alpha of the black, so 0 leaves
    // the scene unchanged.
    if (frame.overlay.fadeLevel >= 0) {
        const Color fade = {0, 0, 0, static_cast<unsigned char>(frame.overlay.fadeLevel)};
        DrawRectangle(0, 0, width, height, fade);
    }
    if (frame.overlay.covered) DrawRectangle(0, 0, width, height, BLACK);
}

float frameStepSeconds(long frame, float frameSeconds)
{
    return frame == 0 ? 0.0f : frameSeconds;
}

TimelineMarks findTimelineMarks(float frameSeconds)
{
    // Each counted second lasts a frame longer than a second; far more frames than the timeline's
    // seconds give means a frame time the clock cannot count with.
    const float timelineSeconds = secondSceneSeconds + demoEndSeconds;
    // At 0.5 s a frame, a tick leaves the fraction at -0.5, so the next takes three frames, 1.5 s;
    // the factor 3 leaves room above that. frameSeconds must be above zero.
    const long frameLimit = static_cast<long>(std::ceil(3.0f * timelineSeconds / frameSeconds)) + 1000;
    TimelineMarks marks;
    bool fadeSeen = false;
    bool cutSeen = false;
    bool coverSeen = false;
    DemoState state;
    for (long frame = 0; frame < frameLimit; frame++) {
        const DemoFrame shown = advanceDemoFrame(state, frameStepSeconds(frame, frameSeconds), Vector2{0.0f, 0.0f});
        if (!fadeSeen && shown.overlay.fadeLevel >= 0) {
            marks.fadeFrame = frame;
            fadeSeen = true;
        }
        if (!cutSeen && shown.showsSecondScene) {
            marks.cutFrame = frame;
            cutSeen = true;
        }
        if (!coverSeen && shown.overlay.covered) {
            marks.coverFrame = frame;
            coverSeen = true;
        }
        if (shown.lastFrame) {
            marks.lastFrame = frame;
            break;
        }
    }
    // An event not reached within the limit keeps its mark at 0.
    return marks;
}
