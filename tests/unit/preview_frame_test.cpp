// The preview's frames against the demo's own run: the demo played with a fixed frame time
// through runDemo and the recording stand-in for raylib, as morvask-capture plays it, and the
// preview seeked to a frame and drawing it. The same scene, scene time, resolution, fade level
// and cover, at frames across the fade, the cut, the cover and the end, at several rates.
#include "preview_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "demo_shell.hpp"
#include "fake_raylib.hpp"

namespace
{

constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;
// The preview's second copy of the second scene, which it draws on the cut frame only.
constexpr unsigned int unfedSceneId = 13;

// What a frame showed, read from the calls the stand-in recorded: the shader drawn, the values
// that shader held when drawn, and the alpha of the black drawn over it (-1 for none).
struct Shown {
    unsigned int shader = 0;
    float time = NAN;
    float resolutionX = NAN;
    float resolutionY = NAN;
    int blackAlpha = -1;
};

bool operator==(const Shown &a, const Shown &b)
{
    // Exact: the same float arithmetic must give the same bits; NaN, never set, only NaN.
    const auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return a.shader == b.shader && same(a.time, b.time) && same(a.resolutionX, b.resolutionX) &&
           same(a.resolutionY, b.resolutionY) && a.blackAlpha == b.blackAlpha;
}

void PrintTo(const Shown &shown, std::ostream *os)
{
    char text[160];
    std::snprintf(text, sizeof text, "shader %u, iTime %.9g, iResolution %g x %g, black alpha %d", shown.shader,
                  static_cast<double>(shown.time), static_cast<double>(shown.resolutionX),
                  static_cast<double>(shown.resolutionY), shown.blackAlpha);
    *os << text;
}

// Every frame's Shown, indexed by the stand-in's frame number, given what each shader holds
// before the first call (a shader fresh from linking holds 0 and (0, 0)).
std::map<int, Shown> shownByFrame(const std::vector<FakeCall> &calls, float heldAtStart)
{
    struct Held {
        float time;
        float x;
        float y;
    };
    std::map<unsigned int, Held> held;
    std::map<int, Shown> shown;
    for (const FakeCall &call : calls) {
        unsigned int id = 0;
        int location = 0;
        float a = 0.0f;
        float b = 0.0f;
        int r = 0, g = 0, bl = 0, alpha = 0;
        for (unsigned int scene : {firstSceneId, secondSceneId, unfedSceneId})
            if (!held.count(scene)) held[scene] = {heldAtStart, heldAtStart, heldAtStart};
        const char *text = call.text.c_str();
        if (std::sscanf(text, "SetShaderValue(%u, %d, FLOAT %f)", &id, &location, &a) == 3) {
            if (location == 0) held[id].time = a;
        } else if (std::sscanf(text, "SetShaderValue(%u, %d, VEC2 %f %f)", &id, &location, &a, &b) == 4) {
            if (location == 1) held[id] = {held[id].time, a, b};
        } else if (std::sscanf(text, "BeginShaderMode(%u)", &id) == 1) {
            Shown &frame = shown[call.frame];
            frame.shader = id;
            frame.time = held[id].time;
            frame.resolutionX = held[id].x;
            frame.resolutionY = held[id].y;
        } else if (std::sscanf(text, "DrawRectangle(0, 0, %*d, %*d, %d %d %d %d)", &r, &g, &bl, &alpha) == 4) {
            if (r == 0 && g == 0 && bl == 0) shown[call.frame].blackAlpha = alpha;
        }
    }
    return shown;
}

float frameSecondsAt(int rate)
{
    return static_cast<float>(1.0 / rate);
}

// The demo's whole run at a rate, every frame lasting 1/rate s from the first, as the capture
// runs it; the monitor the size of the screen, as the preview's overlay is the window's size.
struct DemoRun {
    std::map<int, Shown> shown;
    int frames = 0;
};

DemoRun runDemoAt(int rate, bool firstFrameZero)
{
    FakeScript script;
    const float seconds = frameSecondsAt(rate);
    script.frameSeconds = [seconds, firstFrameZero](int frame) {
        return firstFrameZero && frame == 1 ? 0.0f : seconds;
    };
    script.monitorWidth = screenWidth;
    script.monitorHeight = screenHeight;
    resetFake(script);
    EXPECT_EQ(runDemo(), 0);
    return {shownByFrame(fakeCalls(), 0.0f), framesRun()};
}

Scene sceneWithId(unsigned int id)
{
    Scene scene;
    scene.shader.id = id;
    scene.uniforms = {0, 1};
    return scene;
}

// The preview's frame at a position, drawn against a fresh stand-in; the shaders start out
// holding nothing known, so every value must be set by the frame itself.
Shown previewShown(PreviewPosition position, float frameSeconds, DemoFrame *view)
{
    FakeScript script;
    script.screenWidth = screenWidth;
    script.screenHeight = screenHeight;
    resetFake(script);
    *view = drawPreviewFrame(previewFrameAt(position, frameSeconds), sceneWithId(firstSceneId),
                             sceneWithId(secondSceneId), sceneWithId(unfedSceneId), screenWidth, screenHeight);
    return shownByFrame(fakeCalls(), NAN)[0];
}

class PreviewAgainstDemo : public testing::TestWithParam<int>
{
};

TEST_P(PreviewAgainstDemo, SeekingToAFrameShowsWhatTheDemoShowsOnIt)
{
    const int rate = GetParam();
    const float seconds = frameSecondsAt(rate);
    const DemoRun demo = runDemoAt(rate, false);
    const TimelineMarks marks = findTimelineMarks(seconds);

    // The events where the demo draws them.
    int firstFade = 0, firstSecond = 0, firstCover = 0;
    for (const auto &[frame, shown] : demo.shown) {
        if (!firstFade && shown.shader == firstSceneId && shown.blackAlpha >= 0) firstFade = frame;
        if (!firstSecond && shown.shader == secondSceneId) firstSecond = frame;
        if (!firstCover && shown.shader == secondSceneId && shown.blackAlpha == 255) firstCover = frame;
    }
    EXPECT_EQ(marks.fadeFrame, firstFade);
    EXPECT_EQ(marks.cutFrame, firstSecond);
    EXPECT_EQ(marks.coverFrame, firstCover);
    EXPECT_EQ(marks.lastFrame, demo.frames);

    std::vector<long> frames = {1, 2, static_cast<long>(rate), static_cast<long>(rate) + 1, 777};
    for (long mark : {marks.fadeFrame, marks.cutFrame, marks.coverFrame})
        for (long near : {mark - 1, mark, mark + 1, mark + 2}) frames.push_back(near);
    frames.push_back(marks.lastFrame - 1);
    frames.push_back(marks.lastFrame);
    std::sort(frames.begin(), frames.end());

    // Playing on frame by frame from the frame before, and seeking from the start, both show
    // what the demo shows.
    PreviewPosition played;
    for (long frame : frames) {
        while (played.frame < frame) played = nextPosition(played, seconds);
        Shown wanted = demo.shown.at(static_cast<int>(frame));
        // The demo's second scene holds the values it was linked with on the cut frame; the
        // preview draws its copy that was never handed any, so nothing is sent to it.
        if (frame == marks.cutFrame) {
            EXPECT_EQ(wanted.shader, secondSceneId);
            EXPECT_EQ(wanted.time, 0.0f);
            wanted = {unfedSceneId, NAN, NAN, NAN, wanted.blackAlpha};
        }
        DemoFrame playedView;
        EXPECT_EQ(previewShown(played, seconds, &playedView), wanted) << "played to frame " << frame;

        DemoFrame view;
        const Shown preview = previewShown(seekToFrame(frame, seconds), seconds, &view);
        EXPECT_EQ(preview, wanted) << "frame " << frame << " at " << rate << " frames/s";
        EXPECT_EQ(view.showsSecondScene, wanted.shader != firstSceneId) << "frame " << frame;
        EXPECT_EQ(isCutFrame(view), frame == marks.cutFrame) << "frame " << frame;
        // The cut frame hands its time to the first scene, not to the one it shows.
        if (!isCutFrame(view)) {
            EXPECT_EQ(view.sceneTime, wanted.time) << "frame " << frame;
        }
        EXPECT_EQ(view.overlay.fadeLevel, view.showsSecondScene ? -1 : wanted.blackAlpha) << "frame " << frame;
        EXPECT_EQ(view.overlay.covered, view.showsSecondScene && wanted.blackAlpha == 255) << "frame " << frame;
        EXPECT_EQ(view.lastFrame, frame == marks.lastFrame) << "frame " << frame;
    }
}

// 64 frames a second adds up exactly in floats, 60 (the default) and 30 do not; at 30 the cut
// comes before the fade reaches black.
INSTANTIATE_TEST_SUITE_P(Rates, PreviewAgainstDemo, testing::Values(60, 64, 30),
                         [](const testing::TestParamInfo<int> &param) {
                             return std::to_string(param.param) + "FramesPerSecond";
                         });

TEST(PreviewFrames, FrameZeroIsTheDemosFirstFrameAtZeroSeconds)
{
    // On a display the demo's first frame reports 0 s, and it is one frame behind the capture
    // from then on: preview frame N is the demo's frame N + 1 there.
    const float seconds = frameSecondsAt(60);
    const DemoRun demo = runDemoAt(60, true);
    for (long frame : {0L, 1L, 59L, 60L, 61L, 1830L, 1831L, 1832L}) {
        DemoFrame view;
        const Shown preview = previewShown(seekToFrame(frame, seconds), seconds, &view);
        Shown wanted = demo.shown.at(static_cast<int>(frame) + 1);
        if (isCutFrame(view)) wanted = {unfedSceneId, NAN, NAN, NAN, wanted.blackAlpha};
        EXPECT_EQ(preview, wanted) << "frame " << frame;
    }
    DemoFrame view;
    previewShown(seekToFrame(0, seconds), seconds, &view);
    EXPECT_EQ(view.sceneTime, 0.0f);
}

TEST(PreviewFrames, ACostlySceneIsDrawnAtTheSizeThatKeepsAFrameShort)
{
    struct Case {
        int divisor;
        double seconds;
        int next;
    };
    const Case cases[] = {
        {1, 0.016, 1},                // a usual scene stays at the window's size
        {8, 0.0005, 1},               // a new scene drawn small and cheap goes straight to full size
        {8, 0.73, 32},                // 47 s a frame at full size: the size that takes under 0.1 s
        {8, 0.02, 4},                 // the largest size within the aim, not beyond it
        {1, 0.15, 1},                 // within the budget: no change, so no flicker
        {2, 0.15, 2},   {1, 0.3, 2},  // over the budget: smaller
        {32, 5.0, 32},                // nothing smaller than the smallest
    };
    for (const Case &c : cases) {
        EXPECT_EQ(nextDrawDivisor(c.divisor, c.seconds), c.next) << c.divisor << ", " << c.seconds << " s";
    }
}

}  // namespace
