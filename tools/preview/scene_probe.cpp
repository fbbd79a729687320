// Rendering a scene into a float target (the still renderer's), so that NaN, infinity and values
// out of range, which an 8-bit screen hides, can be counted; read back and measured on the CPU.
#include "scene_probe.hpp"

#include <cmath>

#include "float_frame.hpp"

FrameFigures probeSceneFrame(Shader shader, int width, int height)
{
    FrameFigures figures;
    float *pixels = renderFloatFrame(shader, width, height);
    if (pixels == nullptr) return figures;

    figures.pixels = static_cast<long>(width) * height;
    double brightnessSum = 0.0;
    for (long i = 0; i < figures.pixels; i++) {
        const float *rgba = pixels + 4 * i;
        if (!std::isfinite(rgba[0]) || !std::isfinite(rgba[1]) || !std::isfinite(rgba[2]) || !std::isfinite(rgba[3])) {
            figures.nonFinite++;
            continue;
        }
        // Each channel as 8 bits show it, then weighted as the eye sees it.
        double shown[3];
        for (int c = 0; c < 3; c++) shown[c] = std::round(std::fmin(std::fmax(rgba[c], 0.0f), 1.0f) * 255.0f) / 255.0;
        brightnessSum += 0.2126 * shown[0] + 0.7152 * shown[1] + 0.0722 * shown[2];
    }
    figures.mean = brightnessSum / static_cast<double>(figures.pixels);
    MemFree(pixels);
    return figures;
}
