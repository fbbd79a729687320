// Rendering a scene into a float target (the still renderer's), so that NaN, infinity and values
// out of range, which an 8-bit screen hides, can be counted; read back and measured on the CPU.
#include "scene_probe.hpp"

#include "float_frame.hpp"

FrameFigures probeSceneFrame(Shader shader, int width, int height)
{
    FrameFigures figures;
    float *pixels = renderFloatFrame(shader, width, height);
    if (pixels == nullptr) return figures;

    figures.pixels = static_cast<long>(width) * height;
    const FrameMeasure measure = measureFloatFrame(pixels, figures.pixels);
    figures.nonFinite = measure.nonFinite;
    figures.mean = measure.mean;
    MemFree(pixels);
    return figures;
}
