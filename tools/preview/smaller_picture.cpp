// The demo's frame drawn smaller into a render texture, then stretched over the picture.
#include "smaller_picture.hpp"

#include <algorithm>

#include "rlgl.h"

DemoFrame drawPreviewFrameSmaller(RenderTexture2D &target, DemoFrame frame, Scene firstScene, Scene secondScene,
                                  Scene unfedSecondScene, int divisor, int width, int height)
{
    // Integer division can give 0 (3 / 4 does), so each side keeps at least one pixel.
    const int smallWidth = std::max(1, width / divisor);
    const int smallHeight = std::max(1, height / divisor);
    // The caller's target is reused from call to call and remade only when the size changes; id 0
    // means nothing to unload.
    if (target.texture.width != smallWidth || target.texture.height != smallHeight) {
        if (target.id != 0) UnloadRenderTexture(target);
        target = LoadRenderTexture(smallWidth, smallHeight);
    }
    BeginTextureMode(target);
    ClearBackground(BLACK);
    frame = drawPreviewFrame(frame, firstScene, secondScene, unfedSecondScene, smallWidth, smallHeight);
    EndTextureMode();
    // The negative height turns the picture upright: OpenGL keeps a render texture's bottom row
    // first.
    const Rectangle source = {0.0f, 0.0f, static_cast<float>(smallWidth), -static_cast<float>(smallHeight)};
    const Rectangle shown = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    // Source times one plus destination times zero, so alpha has no effect on the copy. Set first,
    // because BeginBlendMode applies these factors.
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    DrawTexturePro(target.texture, source, shown, Vector2{0.0f, 0.0f}, 0.0f, WHITE);
    EndBlendMode();
    return frame;
}
