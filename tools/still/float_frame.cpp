// Drawing a scene into a float framebuffer through rlgl and reading it back.
#include "float_frame.hpp"

#include "rlgl.h"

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
        rlEnableColorBlend();
        EndTextureMode();
        pixels = static_cast<float *>(
            rlReadTexturePixels(target.texture.id, width, height, RL_PIXELFORMAT_UNCOMPRESSED_R32G32B32A32));
    }
    rlUnloadFramebuffer(target.id);
    rlUnloadTexture(target.texture.id);
    return pixels;
}
