// Measures what a scene shader costs to draw: its mean frame time over the whole window as a
// ratio to a flat-colour shader timed in the same run, frame by frame in turn, at moments
// spread through the scene, the quickest of three passes at each; also the same ratio in CPU
// time, steadier when other work shares the machine. Needs an X display with OpenGL 3.3.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "raylib.h"
#include "rlgl.h"
#include "scene.hpp"

constexpr int windowWidthPx = 1280;
constexpr int windowHeightPx = 720;
constexpr int warmUpFrames = 3;
constexpr int passCount = 3;
constexpr float sceneTimeStepS = 0.75f;  // from one moment of the scene to the next
constexpr float sceneLengthS = 30.0f;

static const char *flatSceneSource = "#version 330\n"
                                     "out vec4 finalColor;\n"
                                     "void main() { finalColor = vec4(0.2, 0.3, 0.4, 1.0); }\n";

// What one frame cost: seconds on the clock and seconds of CPU time over all threads.
struct FrameCost {
    double wallS;
    double cpuS;
};

// Draws one frame of the scene over the whole window, the way the demo does, at the given scene time.
static FrameCost drawTimedFrame(Scene scene, float sceneTime)
{
    const double wallStart = GetTime();
    const std::clock_t cpuStart = std::clock();
    const Vector2 resolution = {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())};
    updateSceneUniforms(scene, sceneTime, resolution);
    BeginDrawing();
    ClearBackground(BLACK);
    drawScene(scene);
    EndDrawing();
    const double cpuS = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return {GetTime() - wallStart, cpuS};
}

static FrameCost quicker(FrameCost a, FrameCost b)
{
    return {std::min(a.wallS, b.wallS), std::min(a.cpuS, b.cpuS)};
}

static FrameCost meanCost(const std::vector<FrameCost> &costs)
{
    FrameCost sum = {0.0, 0.0};
    for (const FrameCost &cost : costs) {
        sum.wallS += cost.wallS;
        sum.cpuS += cost.cpuS;
    }
    const double count = static_cast<double>(costs.size());
    return {sum.wallS / count, sum.cpuS / count};
}

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fputs("usage: scene_bench SCENE.fs [MOMENTS]   (moments of the scene timed, 40 by default)\n", stderr);
        return 2;
    }
    const char *scenePath = argv[1];
    const int momentCount = argc == 3 ? std::atoi(argv[2]) : 40;
    if (momentCount <= 0) {
        std::fputs("scene_bench: MOMENTS must be a positive number\n", stderr);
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
    Scene flat;
    Scene scene;
    flat.shader = LoadShaderFromMemory(nullptr, flatSceneSource);
    scene.shader = LoadShader(nullptr, scenePath);
    if (scene.shader.id == rlGetShaderIdDefault()) {
        std::fprintf(stderr, "scene_bench: %s did not compile or link\n", scenePath);
        CloseWindow();
        return 1;
    }
    flat.uniforms = lookUpSceneUniforms(flat.shader);
    scene.uniforms = lookUpSceneUniforms(scene.shader);

    // Flat and scene frames alternate at the same scene moments, pass after pass; each moment
    // keeps its quickest time of all passes, so a load that comes and goes drops out. CPU time
    // over all of the renderer's threads is kept as well: a busy machine changes it less.
    std::vector<FrameCost> flatCosts(static_cast<size_t>(momentCount), {1e9, 1e9});
    std::vector<FrameCost> sceneCosts(static_cast<size_t>(momentCount), {1e9, 1e9});
    for (int pass = 0; pass < passCount; pass++) {
        for (int frame = -warmUpFrames; frame < momentCount; frame++) {
            const float sceneTime = std::fmod(static_cast<float>(frame + warmUpFrames) * sceneTimeStepS, sceneLengthS);
            const FrameCost flatCost = drawTimedFrame(flat, sceneTime);
            const FrameCost sceneCost = drawTimedFrame(scene, sceneTime);
            if (frame < 0) continue;
            const size_t moment = static_cast<size_t>(frame);
            flatCosts[moment] = quicker(flatCosts[moment], flatCost);
            sceneCosts[moment] = quicker(sceneCosts[moment], sceneCost);
        }
    }
    const FrameCost flatMean = meanCost(flatCosts);
    const FrameCost sceneMean = meanCost(sceneCosts);
    std::printf("%s at %dx%d: %.2fx a flat fill's wall time (%.1f ms a frame against %.1f ms), %.2fx its CPU time\n",
                scenePath, GetScreenWidth(), GetScreenHeight(), sceneMean.wallS / flatMean.wallS,
                sceneMean.wallS * 1000.0, flatMean.wallS * 1000.0, sceneMean.cpuS / flatMean.cpuS);
    CloseWindow();
    return 0;
}
