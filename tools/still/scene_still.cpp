// Renders one frame of a scene shader off screen, in floating point, and reports what it drew:
// pixels that are not finite or not opaque, mean and peak brightness; optionally writes a PNG.
// The scene goes through the demo's own asset check first. Needs an X display with OpenGL 3.3
// (Xvfb with Mesa will do).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "asset_file.hpp"
#include "float_frame.hpp"
#include "raylib.h"
#include "rlgl.h"
#include "scene.hpp"

constexpr long largestSide = 16384;  // what a GL 3.3 driver may refuse beyond

static int usage()
{
    std::fputs("usage: scene_still SCENE.fs WIDTH HEIGHT TIME [OUT.png]\n"
               "       scene_still SCENE.fs WIDTH HEIGHT --first-frame [OUT.png]\n"
               "       scene_still --check SCENE.fs\n"
               "WIDTH and HEIGHT from 1 to 16384 pixels; TIME in seconds, a number from 0 up.\n"
               "--first-frame sets no uniform at all, as on the frame a scene is cut in: iTime 0, "
               "iResolution (0, 0)\n"
               "--check only says whether the scene file may be read (status 0), or why not (status 1), "
               "without a display\n",
               stderr);
    return 2;
}

// A whole number of pixels from 1 to largestSide, or 0 for anything else.
static int parseSide(const char *text)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end != text && *end == '\0' && value >= 1 && value <= largestSide) ? static_cast<int>(value) : 0;
}

// A finite scene time from 0 up, or a negative number for anything else.
static float parseTime(const char *text)
{
    char *end = nullptr;
    const float value = std::strtof(text, &end);
    return (end != text && *end == '\0' && std::isfinite(value) && value >= 0.0f) ? value : -1.0f;
}

int main(int argc, char **argv)
{
    // The scripts ask here, so that they and the renderer refuse the same paths.
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        const char *unusable = unusableAssetReason(argv[2]);
        if (unusable != nullptr) std::printf("%s %s\n", argv[2], unusable);
        return unusable != nullptr ? 1 : 0;
    }
    if (argc < 5 || argc > 6) return usage();
    const char *scenePath = argv[1];
    const int width = parseSide(argv[2]);
    const int height = parseSide(argv[3]);
    const bool firstFrame = std::strcmp(argv[4], "--first-frame") == 0;
    const float sceneTime = firstFrame ? 0.0f : parseTime(argv[4]);
    const char *pngPath = argc == 6 ? argv[5] : nullptr;
    if (width == 0 || height == 0 || sceneTime < 0.0f) return usage();
    // A pipe or FIFO would overflow raylib's text reader or block it for ever.
    const char *unusable = unusableAssetReason(scenePath);
    if (unusable != nullptr) {
        std::fprintf(stderr, "scene_still: %s %s\n", scenePath, unusable);
        return 1;
    }

    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(64, 64, "scene still");
    if (!IsWindowReady()) {
        std::fputs("scene_still: cannot open an OpenGL 3.3 window\n", stderr);
        return 2;
    }

    // raylib hands back no program (0) when the scene does not compile, its default shader when
    // it does not link.
    Shader scene = LoadShader(nullptr, scenePath);
    if (scene.id == 0 || scene.id == rlGetShaderIdDefault()) {
        std::fprintf(stderr, "scene_still: %s did not compile or link\n", scenePath);
        CloseWindow();
        return 1;
    }
    if (!firstFrame) {
        const Vector2 resolution = {static_cast<float>(width), static_cast<float>(height)};
        updateSceneUniforms({scene, lookUpSceneUniforms(scene)}, sceneTime, resolution);
    }

    // A float target keeps NaN, infinity and out-of-range values that an 8-bit screen would hide.
    float *pixels = renderFloatFrame(scene, width, height);
    if (pixels == nullptr) {
        std::fputs("scene_still: no floating-point render target\n", stderr);
        CloseWindow();
        return 2;
    }
    const long pixelCount = static_cast<long>(width) * height;
    const FrameMeasure measure = measureFloatFrame(pixels, pixelCount);
    std::printf("non_finite=%ld not_opaque=%ld mean=%.4f peak=%.4f\n", measure.nonFinite, measure.notOpaque,
                measure.mean, measure.peak);

    // The picture as the screen shows it; a pixel that is not finite stays black.
    Image still = GenImageColor(width, height, BLACK);
    Color *stillPixels = static_cast<Color *>(still.data);
    for (long i = 0; i < pixelCount; i++) {
        const float *rgba = pixels + 4 * i;
        if (!isFinitePixel(rgba)) continue;
        const ShownPixel shown = shownPixel(rgba);
        // The target's rows run bottom-up; the PNG's run top-down, like the screen.
        const long x = i % width;
        const long y = height - 1 - i / width;
        stillPixels[y * width + x] = {shown.r, shown.g, shown.b, 255};
    }

    int status = 0;
    if (pngPath != nullptr && !ExportImage(still, pngPath)) {
        std::fprintf(stderr, "scene_still: cannot write %s\n", pngPath);
        status = 2;
    }
    UnloadImage(still);
    MemFree(pixels);
    CloseWindow();
    return status;
}
