// Measures what a scene shader costs to draw: its mean frame time over the whole window as a
// ratio to a flat-colour shader timed in the same run, best of a few alternating rounds so
// that other work on the machine weighs on both alike. Needs an X display with OpenGL 3.3.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "raylib.h"
#include "rlgl.h"

constexpr int windowWidthPx = 1280;
constexpr int windowHeightPx = 720;
constexpr int roundCount = 3;
constexpr int warmUpFrames = 3;
constexpr float sceneTimeStepS = 0.25f;  // each frame a later moment of the scene
constexpr float sceneLengthS = 30.0f;

static const char *flatSceneSource = "#version 330\n"
                                     "out vec4 finalColor;\n"
                                     "void main() { finalColor = vec4(0.2, 0.3, 0.4, 1.0); }\n";

// Mean seconds per frame over frameCount frames of the shader drawn over the whole window.
static double meanFrameSeconds(Shader shader, int frameCount)
{
    const int timeLoc = GetShaderLocation(shader, "iTime");
    const int resolutionLoc = GetShaderLocation(shader, "iResolution");
    const Vector2 resolution = {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())};
    double start = 0.0;
    for (int frame = -warmUpFrames; frame < frameCount; frame++) {
        if (frame == 0) start = GetTime();
        const float sceneTime = std::fmod(static_cast<float>(frame + warmUpFrames) * sceneTimeStepS, sceneLengthS);
        SetShaderValue(shader, timeLoc, &sceneTime, SHADER_UNIFORM_FLOAT);
        SetShaderValue(shader, resolutionLoc, &resolution, SHADER_UNIFORM_VEC2);
        BeginDrawing();
        ClearBackground(BLACK);
        BeginShaderMode(shader);
        DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), WHITE);
        EndShaderMode();
        EndDrawing();
    }
    return (GetTime() - start) / frameCount;
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: scene_bench SCENE.fs [FRAMES]\n", stderr);
        return 2;
    }
    const char *scenePath = argv[1];
    const int frameCount = argc == 3 ? std::atoi(argv[2]) : 40;
    if (frameCount <= 0) {
        std::fputs("scene_bench: FRAMES must be a positive number\n", stderr);
        return 2;
    }

    // As the demo draws, 4x multisampling, but unpaced: no v-sync and no frame rate cap.
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_MSAA_4X_HINT);
    InitWindow(windowWidthPx, windowHeightPx, "scene bench");
    if (!IsWindowReady()) {
        std::fputs("scene_bench: cannot open an OpenGL 3.3 window\n", stderr);
        return 2;
    }
    const Shader flat = LoadShaderFromMemory(nullptr, flatSceneSource);
    const Shader scene = LoadShader(nullptr, scenePath);
    if (scene.id == rlGetShaderIdDefault()) {
        std::fprintf(stderr, "scene_bench: %s did not compile or link\n", scenePath);
        CloseWindow();
        return 1;
    }

    double bestFlat = 1e9;
    double bestScene = 1e9;
    for (int round = 0; round < roundCount; round++) {
        const double flatSeconds = meanFrameSeconds(flat, frameCount);
        const double sceneSeconds = meanFrameSeconds(scene, frameCount);
        if (flatSeconds < bestFlat) bestFlat = flatSeconds;
        if (sceneSeconds < bestScene) bestScene = sceneSeconds;
    }
    std::printf("%s: %.1f ms a frame against %.1f ms flat at %dx%d: %.2fx\n", scenePath, bestScene * 1000.0,
                bestFlat * 1000.0, GetScreenWidth(), GetScreenHeight(), bestScene / bestFlat);
    CloseWindow();
    return 0;
}
