// The whole timeline, frame by frame, through the demo's run with scripted frame times: the
// fade, the cut, the cover, the automatic end, and quitting along the way. The monitor and the
// screen differ in size, so the overlays (monitor) can be told from the scene (screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "demo_shell.hpp"
#include "fake_raylib.hpp"

namespace
{

const std::string fadePrefix = "DrawRectangle(0, 0, 1920, 1080, 0 0 0 ";
const std::string cover = "DrawRectangle(0, 0, 1920, 1080, 0 0 0 255)";

FakeScript steadyFrames(float seconds)
{
    FakeScript script;
    script.frameSeconds = [seconds](int) { return seconds; };
    script.monitorWidth = 1920;
    script.monitorHeight = 1080;
    return script;
}

bool has(const std::vector<std::string> &calls, const std::string &call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The alpha of the overlay drawn in a frame, -1 where there is none.
int overlayAlpha(int frame)
{
    for (const std::string &call : callsInFrame(frame))
        if (call.rfind(fadePrefix, 0) == 0) return std::stoi(call.substr(fadePrefix.size()));
    return -1;
}

struct FrameCase {
    int frame;
    std::string call;
    bool present;
};

void PrintTo(const FrameCase &c, std::ostream *os)
{
    *os << "frame " << c.frame << (c.present ? " has " : " lacks ") << c.call;
}

class SixtyFourthsRun : public testing::TestWithParam<FrameCase>
{
protected:
    static void SetUpTestSuite()
    {
        resetFake(steadyFrames(1.0f / 64.0f));
        status = runDemo();
        calls = fakeCalls();
        frames = framesRun();
    }
    static std::vector<std::string> inFrame(int frame)
    {
        std::vector<std::string> texts;
        for (const FakeCall &call : calls)
            if (call.frame == frame) texts.push_back(call.text);
        return texts;
    }
    static int status;
    static int frames;
    static std::vector<FakeCall> calls;
};
int SixtyFourthsRun::status = -1;
int SixtyFourthsRun::frames = 0;
std::vector<FakeCall> SixtyFourthsRun::calls;

TEST_P(SixtyFourthsRun, Frame)
{
    const FrameCase &c = GetParam();
    EXPECT_EQ(has(inFrame(c.frame), c.call), c.present) << "frame " << c.frame << ": " << c.call;
}

std::string fade(int alpha)
{
    return fadePrefix + std::to_string(alpha) + ")";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    SceneTimeline, SixtyFourthsRun,
    testing::Values(
        // The fade starts on the tick to 25 and waits on every later tick frame.
        FrameCase{1623, fade(0), false},
        FrameCase{1624, fade(0), true},
        FrameCase{1625, fade(0), true},
        FrameCase{1626, fade(1), true},
        FrameCase{1688, fade(63), true},
        FrameCase{1689, fade(64), true},
        FrameCase{1690, fade(64), true},
        FrameCase{1754, fade(128), true},
        FrameCase{1755, fade(128), true},
        FrameCase{1819, fade(192), true},
        FrameCase{1820, fade(192), true},
        FrameCase{1882, fade(254), true},
        FrameCase{1883, fade(255), true},
        FrameCase{1884, fade(255), true},
        // The tick to 30 leaves the time just short of it; the next frame cuts.
        FrameCase{1949, "SetShaderValue(11, 0, FLOAT 29.984375)", true},
        FrameCase{1949, "BeginShaderMode(11)", true},
        FrameCase{1950, "SetShaderValue(11, 0, FLOAT 30)", true},
        FrameCase{1950, "BeginShaderMode(12)", true},
        FrameCase{1950, fade(255), false},
        // The second scene's own time starts from the carried-over fraction, 0.
        FrameCase{1951, "SetShaderValue(12, 0, FLOAT 0.015625)", true},
        FrameCase{1951, "SetShaderValue(12, 1, VEC2 1280 720)", true},
        FrameCase{1951, "DrawRectangle(0, 0, 1280, 720, 255 255 255 255)", true},
        FrameCase{3248, cover, false},
        FrameCase{3249, cover, true},
        FrameCase{3249, "BeginShaderMode(12)", true},
        FrameCase{3834, cover, true}),
    [](const testing::TestParamInfo<FrameCase> &param) {
        return "Frame" + std::to_string(param.param.frame) + "Case" + std::to_string(param.index);
    });
// clang-format on

TEST_F(SixtyFourthsRun, EachSceneGetsUniformsOnlyWhileItRuns)
{
    // The first scene is fed up to the cut frame; the second from the frame after it.
    for (const FakeCall &call : calls) {
        if (call.text.rfind("SetShaderValue(11,", 0) == 0) {
            ASSERT_LE(call.frame, 1950) << call.text;
        }
        if (call.text.rfind("SetShaderValue(12,", 0) == 0) {
            ASSERT_GE(call.frame, 1951) << call.text;
        }
    }
}

TEST_F(SixtyFourthsRun, EndsByItselfAfterFrame3834)
{
    EXPECT_EQ(status, 0);
    EXPECT_EQ(frames, 3834);
    EXPECT_EQ(calls.back().text, "CloseWindow()");
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const FakeCall &c) { return c.text == "CloseWindow()"; }),
              1);
    // The cover is the last thing drawn before the frame is presented.
    const std::vector<std::string> last = inFrame(3834);
    ASSERT_GE(last.size(), 3u);
    EXPECT_EQ(last[last.size() - 3], cover);
}

TEST(SceneTimeline, AtThirtySecondFramesTheCutComesBeforeFullBlack)
{
    FakeScript script = steadyFrames(1.0f / 32.0f);
    script.quitAtCheck = 1100;
    resetFake(script);
    EXPECT_EQ(runDemo(), 0);

    EXPECT_EQ(overlayAlpha(989), 160);
    EXPECT_TRUE(has(callsInFrame(990), "BeginShaderMode(12)"));
    for (int frame = 990; frame < 1100; ++frame) ASSERT_EQ(overlayAlpha(frame), -1) << "frame " << frame;
}

TEST(SceneTimeline, QuittingDuringTheFadeOrTheCoverEndsAtTheNextCheck)
{
    for (int quitAt : {1700, 3300}) {
        FakeScript script = steadyFrames(1.0f / 64.0f);
        script.quitAtCheck = quitAt;
        resetFake(script);

        EXPECT_EQ(runDemo(), 0) << quitAt;
        EXPECT_EQ(framesRun(), quitAt - 1);
        EXPECT_EQ(callsInFrame(quitAt), (std::vector<std::string>{"WindowShouldClose()", "CloseWindow()"}));
    }
}

}  // namespace
