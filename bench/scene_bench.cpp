// Measures what a scene shader costs to draw over a whole window with 4x multisampling: mean,
// 99th percentile and worst frame time over moments spread through the scene, each as a ratio
// to a flat-colour shader timed in the same run, frame by frame in turn; each moment keeps the
// quickest of three passes. Also the mean's ratio in CPU time, steadier when other work shares
// the machine. Needs an X display with OpenGL 3.3 and room for the window.
// Prints one line of "name=value" fields.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "asset_file.hpp"
#include "raylib.h"
#include "rlgl.h"
#include "scene.hpp"
#include "scene_frame.hpp"

constexpr int warmUpFrames = 3;
constexpr int passCount = 3;
constexpr int defaultMomentCount = 40;
constexpr float sceneLengthS = 30.0f;

static const char *flatSceneSource = "#version 330\n"
                                     "out vec4 finalColor;\n"
                                     "void main() { finalColor = vec4(0.2, 0.3, 0.4, 1.0); }\n";

// What one frame cost: seconds on the clock and seconds of CPU time over all threads.
struct FrameCost {
    double wallS;
    double cpuS;
};

// Mean, 99th percentile and worst of the frame times of one shader, in seconds.
struct FrameSpread {
    double meanS;
    double p99S;
    double worstS;
    double cpuMeanS;
};

// Draws and times one frame of the scene at the given scene time.
static FrameCost drawTimedFrame(Scene scene, float sceneTime)
{
    const double wallStart = GetTime();
    const std::clock_t cpuStart = std::clock();
    drawSceneFrame(scene, sceneTime);
    const double cpuS = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return {GetTime() - wallStart, cpuS};
}

static FrameCost quicker(FrameCost a, FrameCost b)
{
    return {std::min(a.wallS, b.wallS), std::min(a.cpuS, b.cpuS)};
}

// Linear between the two nearest ranks, as spreadsheet and numpy percentiles are.
static double percentile(std::vector<double> sorted, double fraction)
{
    const double rank = fraction * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(rank));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (rank - static_cast<double>(below));
}

static FrameSpread spreadOf(const std::vector<FrameCost> &costs)
{
    std::vector<double> wall;
    double wallSum = 0.0;
    double cpuSum = 0.0;
    for (const FrameCost &cost : costs) {
        wall.push_back(cost.wallS);
        wallSum += cost.wallS;
        cpuSum += cost.cpuS;
    }
    std::sort(wall.begin(), wall.end());
    const double count = static_cast<double>(costs.size());
    return {wallSum / count, percentile(wall, 0.99), wall.back(), cpuSum / count};
}

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 5) {
        std::fputs("usage: scene_bench SCENE.fs WIDTH HEIGHT [MOMENTS]   (moments of the scene timed, 40 by default)\n",
                   stderr);
        return 2;
    }
    const char *scenePath = argv[1];
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    const int momentCount = argc == 5 ? std::atoi(argv[4]) : defaultMomentCount;
    if (width <= 0 || height <= 0 || momentCount <= 0) {
        std::fputs("scene_bench: WIDTH, HEIGHT and MOMENTS must be positive numbers\n", stderr);
        return 2;
    }
    const float sceneTimeStepS = sceneLengthS / static_cast<float>(momentCount);
    // The demo's own asset check: a pipe or FIFO never reaches raylib's text reader.
    const char *unusable = unusableAssetReason(scenePath);
    if (unusable != nullptr) {
        std::fprintf(stderr, "scene_bench: %s %s\n", scenePath, unusable);
        return 1;
    }

    // As the demo draws, 4x multisampling, but unpaced: no v-sync and no frame rate cap.
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_MSAA_4X_HINT);
    InitWindow(width, height, "scene bench");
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
            const float sceneTime = static_cast<float>(std::max(frame, 0)) * sceneTimeStepS;
            const FrameCost flatCost = drawTimedFrame(flat, sceneTime);
            const FrameCost sceneCost = drawTimedFrame(scene, sceneTime);
            if (frame < 0) continue;
            const size_t moment = static_cast<size_t>(frame);
            flatCosts[moment] = quicker(flatCosts[moment], flatCost);
            sceneCosts[moment] = quicker(sceneCosts[moment], sceneCost);
        }
    }
    const FrameSpread flatSpread = spreadOf(flatCosts);
    const FrameSpread sceneSpread = spreadOf(sceneCosts);
    std::printf("scene=%s size=%dx%d moments=%d flat_mean_ms=%.2f flat_p99_ms=%.2f flat_worst_ms=%.2f "
                "scene_mean_ms=%.2f scene_p99_ms=%.2f scene_worst_ms=%.2f mean_ratio=%.3f p99_ratio=%.3f "
                "worst_ratio=%.3f cpu_mean_ratio=%.3f\n",
                GetFileNameWithoutExt(scenePath), GetScreenWidth(), GetScreenHeight(), momentCount,
                flatSpread.meanS * 1e3, flatSpread.p99S * 1e3, flatSpread.worstS * 1e3, sceneSpread.meanS * 1e3,
                sceneSpread.p99S * 1e3, sceneSpread.worstS * 1e3, sceneSpread.meanS / flatSpread.meanS,
                sceneSpread.p99S / flatSpread.p99S, sceneSpread.worstS / flatSpread.worstS,
                sceneSpread.cpuMeanS / flatSpread.cpuMeanS);
    CloseWindow();
    return 0;
}
