// The demo's run against the recording stand-in for raylib: start-up order and arguments, the
// calls of one frame, quitting, where each scene's uniforms go, and a window that never opens.
#include "demo_shell.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_raylib.hpp"

namespace
{

using Calls = std::vector<std::string>;

// Counts exact matches of the full call text over the whole run, start-up included; a prefix finds
// nothing.
long countOf(const std::string &text)
{
    Calls all = callTexts();
    return std::count(all.begin(), all.end(), text);
}

// 0x62 is v-sync 0x40, MSAA 0x20 and full screen 0x02 combined. The locations at the end are those
// of distinctLocations, so this list fits only a run with that script.
const Calls startUp = {
    "SetConfigFlags(0x62)",
    "InitWindow(0, 0, \"Morvask | demo\")",
    "IsWindowReady()",
    "HideCursor()",
    "GetMonitorWidth(0)",
    "GetMonitorHeight(0)",
    "InitAudioDevice()",
    "LoadSound(\"sfx/ambient.mp3\")",
    "PlaySound(1 frames)",
    "LoadShader(NULL, \"beam2.fs\")",
    "LoadShader(NULL, \"beam3.fs\")",
    "GetShaderLocation(11, \"iTime\") = 3",
    "GetShaderLocation(11, \"iResolution\") = 7",
    "GetShaderLocation(12, \"iTime\") = 5",
    "GetShaderLocation(12, \"iResolution\") = 2",
};

// Four different numbers, so a swapped uniform or a mixed-up scene shows in the log. The default
// script gives both scenes 0 and 1 and would hide a mix-up between them.
FakeScript distinctLocations()
{
    FakeScript script;
    script.uniformLocations = {
        {"beam2.fs", {{"iTime", 3}, {"iResolution", 7}}},
        {"beam3.fs", {{"iTime", 5}, {"iResolution", 2}}},
    };
    return script;
}

TEST(DemoShell, QuitBeforeTheFirstFrameStartsUpInOrderAndClosesOnce)
{
    FakeScript script = distinctLocations();
    script.quitAtCheck = 1;
    resetFake(script);

    EXPECT_EQ(runDemo(), 0);

    Calls expected = startUp;
    expected.push_back("WindowShouldClose()");
    expected.push_back("CloseWindow()");
    EXPECT_EQ(callTexts(), expected);
}

// The screen is 1024x600 while the monitor stays at the default 1280x720, which proves that the
// uniform and the rectangle follow the screen. Quitting at check 3 leaves two complete frames, and
// the second carries a scene time of 0 + 0.25 s.
TEST(DemoShell, OneFrameFeedsTheFirstSceneAndDrawsItOverTheScreen)
{
    FakeScript script = distinctLocations();
    script.frameSeconds = [](int frame) { return frame == 1 ? 0.0f : 0.25f; };
    script.screenWidth = 1024;
    script.screenHeight = 600;
    script.quitAtCheck = 3;
    resetFake(script);

    EXPECT_EQ(runDemo(), 0);

    EXPECT_EQ(callsInFrame(2), (Calls{
                                   "WindowShouldClose()",
                                   "GetFrameTime() = 0.25",
                                   "GetScreenWidth()",
                                   "GetScreenHeight()",
                                   "SetShaderValue(11, 3, FLOAT 0.25)",
                                   "SetShaderValue(11, 7, VEC2 1024 600)",
                                   "BeginDrawing()",
                                   "ClearBackground(0 0 0 255)",
                                   "BeginShaderMode(11)",
                                   "GetScreenWidth()",
                                   "GetScreenHeight()",
                                   "DrawRectangle(0, 0, 1024, 600, 255 255 255 255)",
                                   "EndShaderMode()",
                                   "EndDrawing()",
                               }));
    // The first frame reports no time yet, so the scene starts at 0.
    EXPECT_EQ(countOf("SetShaderValue(11, 3, FLOAT 0)"), 1);
    // The frame number moves on only at a quit check, so the shutdown call is logged under the
    // frame whose check ended the loop.
    EXPECT_EQ(callsInFrame(3), (Calls{"WindowShouldClose()", "CloseWindow()"}));
}

TEST(DemoShell, QuitMidRunEndsAtTheNextCheck)
{
    FakeScript script;
    script.quitAtCheck = 100;
    resetFake(script);

    EXPECT_EQ(runDemo(), 0);

    // The check that answers true presents nothing, so quitting at check 100 leaves 99 frames.
    EXPECT_EQ(framesRun(), 99);
    EXPECT_EQ(countOf("CloseWindow()"), 1);
    EXPECT_EQ(callTexts().back(), "CloseWindow()");
}

// With 1/64 s frames the 30th tick falls on frame 65 * 30 - 1 = 1949 and holds the time at
// 29.984375 s. Frame 1950 reaches 30 s and cuts, which resets the clock to 0. Frame 1951 is then
// the first to feed the second scene, with 1/64 = 0.015625 s.
TEST(DemoShell, EachSceneGetsItsValuesAtItsOwnLocations)
{
    FakeScript script = distinctLocations();
    script.quitAtCheck = 1952;  // 1/64 s frames: the second scene's first update is frame 1951
    resetFake(script);

    EXPECT_EQ(runDemo(), 0);

    const Calls second = callsInFrame(2);
    // Guards the indexes below: the quit check, the frame time and the two screen sizes take
    // places 0 to 3, and the two uniforms follow at 4 and 5.
    ASSERT_GE(second.size(), 6u);
    EXPECT_EQ(second[4], "SetShaderValue(11, 3, FLOAT 0.03125)");
    EXPECT_EQ(second[5], "SetShaderValue(11, 7, VEC2 1280 720)");
    const Calls firstOfItsOwn = callsInFrame(1951);
    ASSERT_GE(firstOfItsOwn.size(), 6u);
    EXPECT_EQ(firstOfItsOwn[4], "SetShaderValue(12, 5, FLOAT 0.015625)");
    EXPECT_EQ(firstOfItsOwn[5], "SetShaderValue(12, 2, VEC2 1280 720)");
}

TEST(DemoShell, ASceneWithoutUniformsIsStillDrawnEveryFrame)
{
    FakeScript script;
    script.uniformLocations["beam2.fs"] = {};
    script.quitAtCheck = 11;
    resetFake(script);

    EXPECT_EQ(runDemo(), 0);

    // Every value is sent to location -1, which raylib ignores: nothing reaches the shader.
    long toShader = 0;
    // The first count takes every value sent to shader 11, the second only those sent to location
    // -1. Both must be 20, two uniforms in each of 10 frames, so none went to another location.
    long toNowhere = 0;
    for (const std::string &call : callTexts()) {
        toShader += call.rfind("SetShaderValue(11, ", 0) == 0;
        toNowhere += call.rfind("SetShaderValue(11, -1, ", 0) == 0;
    }
    EXPECT_EQ(toShader, 20);
    EXPECT_EQ(toNowhere, 20);
    EXPECT_EQ(countOf("BeginShaderMode(11)"), 10);
    EXPECT_EQ(countOf("DrawRectangle(0, 0, 1280, 720, 255 255 255 255)"), 10);
}

// The run must stop right after IsWindowReady: no audio, no loading and no CloseWindow for a
// window that never opened. The single newline pins the message to one line.
TEST(DemoShell, AWindowThatDoesNotOpenIsAFailure)
{
    FakeScript script;
    script.windowReady = false;
    resetFake(script);

    testing::internal::CaptureStderr();
    const int status = runDemo();
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 1);
    EXPECT_EQ(callTexts(), (Calls{"SetConfigFlags(0x62)", "InitWindow(0, 0, \"Morvask | demo\")", "IsWindowReady()"}));
    EXPECT_NE(errors.find("cannot open"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
