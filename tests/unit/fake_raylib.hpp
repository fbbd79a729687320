// A recording stand-in for the part of raylib the demo calls. Each call is logged as text with
// the frame it happened in; a script sets what the library answers (frame times, quit requests,
// screen and monitor sizes, uniform locations). Linked into the tests in place of raylib.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct FakeScript {
    // GetFrameTime for a frame, counted from 1.
    std::function<float(int frame)> frameSeconds = [](int) { return 1.0f / 64.0f; };
    int quitAtCheck = 0;    // WindowShouldClose answers true at this check (from 1); 0: never
    int lastFrame = 20000;  // a loop that never ends is stopped here, and the test fails on it
    bool windowReady = true;
    int screenWidth = 1280;
    int screenHeight = 720;
    int monitorWidth = 1280;
    int monitorHeight = 720;
    // Uniform locations by shader file and uniform name; anything missing is -1.
    std::map<std::string, std::map<std::string, int>> uniformLocations = {
        {"beam2.fs", {{"iTime", 0}, {"iResolution", 1}}},
        {"beam3.fs", {{"iTime", 0}, {"iResolution", 1}}},
    };
};

struct FakeCall {
    int frame;  // 0 during start-up; from 1 on, the frame whose quit check came last
    std::string text;
};

// Shader program ids the stand-in hands out, so a test can tell the two scenes apart; the
// default shader stands in for a scene loaded from no file.
constexpr unsigned int firstSceneId = 11;
constexpr unsigned int secondSceneId = 12;
constexpr unsigned int defaultShaderId = 3;

void resetFake(FakeScript script);
const std::vector<FakeCall> &fakeCalls();
std::vector<std::string> callsInFrame(int frame);
std::vector<std::string> callTexts();
int framesRun();  // frames presented with EndDrawing
