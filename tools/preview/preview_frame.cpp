// Stepping and drawing the demo's frames for the preview with the demo's own frame code.
#include "preview_frame.hpp"

#include <cmath>

PreviewPosition nextPosition(PreviewPosition position, float frameSeconds)
{
    advanceDemoFrame(position.demo, frameStepSeconds(position.frame, frameSeconds), Vector2{0.0f, 0.0f});
    position.frame += 1;
    return position;
}

PreviewPosition seekToFrame(long frame, float frameSeconds)
{
    PreviewPosition position;
    while (position.frame < frame) position = nextPosition(position, frameSeconds);
    return position;
}

DemoFrame previewFrameAt(PreviewPosition position, float frameSeconds)
{
    return advanceDemoFrame(position.demo, frameStepSeconds(position.frame, frameSeconds), Vector2{0.0f, 0.0f});
}

DemoFrame drawPreviewFrame(DemoFrame frame, Scene firstScene, Scene secondScene, Scene unfedSecondScene, int width,
                           int height)
{
    // The step hands the resolution through untouched, so it is set here, where the size is known.
    frame.resolution = {static_cast<float>(width), static_cast<float>(height)};
    sendSceneUniforms(frame, firstScene, secondScene);
    drawScene(isCutFrame(frame) ? unfedSecondScene : shownScene(frame, firstScene, secondScene));
    drawFrameOverlay(frame, width, height);
    return frame;
}

int nextDrawDivisor(int divisor, double drawSeconds)
{
    // A frame's cost goes with its pixels, the square of the divisor.
    int aimed = 1;
    while (aimed < mostDrawDivisor) {
        const double scale = static_cast<double>(divisor) / aimed;
        if (drawSeconds * scale * scale <= frameAimSeconds) break;
        aimed *= 2;
    }
    if (aimed < divisor || drawSeconds > frameBudgetSeconds) return aimed;
    return divisor;
}

long playbackDueFrame(Playback playback, double nowSeconds, int framesPerSecond, long lastFrame)
{
    const long due =
        playback.startFrame + static_cast<long>(std::floor((nowSeconds - playback.startSeconds) * framesPerSecond));
    return due < lastFrame ? due : lastFrame;
}
