// The timeline's two steps in every frame, decided on the demo clock against the thresholds in
// the header; the fade alone advances by frames.
#include "scene_timeline.hpp"

void cutToSecondSceneWhenDue(SceneTimeline &timeline, DemoClock &clock, float sceneTime)
{
    if (!timeline.secondSceneActive && sceneTime >= secondSceneSeconds) {
        timeline.secondSceneActive = true;
        resetForSecondScene(clock);
    }
}

TimelineOverlay advanceTimelineOverlay(SceneTimeline &timeline, DemoClock clock)
{
    TimelineOverlay overlay;
    if (!timeline.secondSceneActive && clock.wholeSeconds >= fadeStartSeconds) {
        overlay.fadeLevel = timeline.fadeLevel;
        // A negative fraction marks a frame in which the clock ticked: the fade waits there.
        if (timeline.fadeLevel < opaqueAlpha && clock.fraction >= 0.0f) timeline.fadeLevel += 1;
    }
    if (timeline.secondSceneActive) {
        overlay.covered = clock.wholeSeconds >= coverStartSeconds;
        // The cover is already drawn in this frame, so the last image the viewer sees is black.
        if (clock.wholeSeconds >= demoEndSeconds) timeline.finished = true;
    }
    return overlay;
}
