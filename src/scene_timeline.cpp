// The timeline's two steps in every frame, decided on the demo clock against the thresholds in
// the header; the fade alone advances by frames.
#include "scene_timeline.hpp"

constexpr int opaqueAlpha = 255;

void decideScene(SceneTimeline &timeline, DemoClock &clock, Scene firstScene, Scene secondScene, float sceneTime,
                 Vector2 resolution)
{
    if (!timeline.secondSceneActive) updateSceneUniforms(firstScene, sceneTime, resolution);

    if (!timeline.secondSceneActive && sceneTime >= secondSceneSeconds) {
        // The cut frame already draws the second scene, still holding the values it was linked
        // with; its own time starts with the next frame.
        timeline.secondSceneActive = true;
        resetForSecondScene(clock);
    } else if (timeline.secondSceneActive) {
        updateSceneUniforms(secondScene, sceneTime, resolution);
    }
}

Scene activeScene(SceneTimeline timeline, Scene firstScene, Scene secondScene)
{
    return timeline.secondSceneActive ? secondScene : firstScene;
}

void drawSceneOverlay(SceneTimeline &timeline, DemoClock clock, int monitorWidth, int monitorHeight)
{
    if (!timeline.secondSceneActive && clock.wholeSeconds >= fadeStartSeconds) {
        Color fade = {0, 0, 0, static_cast<unsigned char>(timeline.fadeLevel)};
        DrawRectangle(0, 0, monitorWidth, monitorHeight, fade);
        // A negative fraction marks a frame in which the clock ticked: the fade waits there.
        if (timeline.fadeLevel < opaqueAlpha && clock.fraction >= 0.0f) timeline.fadeLevel += 1;
    }
    if (timeline.secondSceneActive) {
        if (clock.wholeSeconds >= coverStartSeconds) DrawRectangle(0, 0, monitorWidth, monitorHeight, BLACK);
        // The cover is already drawn in this frame, so the last image the viewer sees is black.
        if (clock.wholeSeconds >= demoEndSeconds) timeline.finished = true;
    }
}
