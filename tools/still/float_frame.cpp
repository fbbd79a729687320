// Drawing a scene into a float framebuffer through rlgl and reading it back.
#include "float_frame.hpp"

#include <cmath>

#include "luminance.hpp"
#include "rlgl.h"

// Draws the shader's rectangle into a 32-bit float texture and turns the pixels read back into
// brightness figures. The drawing half needs a current OpenGL context; the measuring half works on
// plain memory. measureFloatFrame drops non-finite pixels first, then passes the rest through
// shownPixel and shownBrightness, so its figures come from 8-bit values rather than the raw
// floats.
float *renderFloatFrame(Shader shader, int width, int height)
{
    RenderTexture2D target = {};
    target.id = rlLoadFramebuffer();
    target.texture.id = rlLoadTexture(nullptr, width, height, RL_PIXELFORMAT_UNCOMPRESSED_R32G32B32A32, 1);
    target.texture.width = width;
    target.texture.height = height;
    target.texture.mipmaps = 1;
    target.texture.format = PIXELFORMAT_UNCOMPRESSED_R32G32B32A32;
    rlFramebufferAttach(target.id, target.texture.id, RL_ATTACHMENT_COLOR_CHANNEL0, RL_ATTACHMENT_TEXTURE2D, 0);
    float *pixels = nullptr;
    if (rlFramebufferComplete(target.id)) {
        // Blending off: the target receives the shader's own output, alpha included.
        BeginTextureMode(target);
        ClearBackground(BLACK);
        rlDisableColorBlend();
        BeginShaderMode(shader);
        DrawRectangle(0, 0, width, height, WHITE);
        EndShaderMode();
        // EndShaderMode draws the batched rectangle, so blending must stay off until after it.
        rlEnableColorBlend();
        EndTextureMode();
        pixels = static_cast<float *>(
            rlReadTexturePixels(target.texture.id, width, height, RL_PIXELFORMAT_UNCOMPRESSED_R32G32B32A32));
    }
    // The pixels are already a copy in main memory, so they outlive the texture; an incomplete
    // framebuffer is released here too.
    rlUnloadFramebuffer(target.id);
    rlUnloadTexture(target.texture.id);
    return pixels;
}

bool isFinitePixel(const float *rgba)
{
    return std::isfinite(rgba[0]) && std::isfinite(rgba[1]) && std::isfinite(rgba[2]) && std::isfinite(rgba[3]);
}

ShownPixel shownPixel(const float *rgba)
{
    unsigned char shown[3];
    // Clipping comes before the cast, which could not hold values outside 0 to 255; 0.5 gives
    // 127.5 and rounds to 128.
    for (int c = 0; c < 3; c++)
        shown[c] = static_cast<unsigned char>(std::lround(std::fmin(std::fmax(rgba[c], 0.0f), 1.0f) * 255.0f));
    return {shown[0], shown[1], shown[2]};
}

double shownBrightness(ShownPixel pixel)
{
    return (luminanceRed * pixel.r + luminanceGreen * pixel.g + luminanceBlue * pixel.b) / 255.0;
}

FrameMeasure measureFloatFrame(const float *pixels, long pixelCount)
{
    FrameMeasure measure;
    double brightnessSum = 0.0;
    for (long i = 0; i < pixelCount; i++) {
        const float *rgba = pixels + 4 * i;
        if (!isFinitePixel(rgba)) {
            measure.nonFinite++;
            continue;
        }
        // Half an 8-bit step of tolerance: alpha 0.999 passes, 0.99 is counted, and either still
        // adds to the brightness.
        if (std::fabs(rgba[3] - 1.0f) > 0.5f / 255.0f) measure.notOpaque++;
        const double brightness = shownBrightness(shownPixel(rgba));
        brightnessSum += brightness;
        measure.peak = std::fmax(measure.peak, brightness);
    }
    // Skipped pixels count as black: brightnesses 0.8, 0.8, 0.8 and one NaN give 2.4 / 4 = 0.6.
    measure.mean = pixelCount > 0 ? brightnessSum / static_cast<double>(pixelCount) : 0.0;
    return measure;
}
