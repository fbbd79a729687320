// Looking up, feeding and drawing a scene shader through raylib.
#include "scene.hpp"

SceneUniforms lookUpSceneUniforms(Shader shader)
{
    SceneUniforms uniforms;
    uniforms.timeLoc = GetShaderLocation(shader, "iTime");
    uniforms.resolutionLoc = GetShaderLocation(shader, "iResolution");
    return uniforms;
}

void updateSceneUniforms(Scene scene, float sceneTime, Vector2 resolution)
{
    SetShaderValue(scene.shader, scene.uniforms.timeLoc, &sceneTime, SHADER_UNIFORM_FLOAT);
    SetShaderValue(scene.shader, scene.uniforms.resolutionLoc, &resolution, SHADER_UNIFORM_VEC2);
}

void drawScene(Scene scene)
{
    BeginShaderMode(scene.shader);
    // The screen size is asked again here, width first; the rectangle covers the screen as it is now.
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    DrawRectangle(0, 0, screenWidth, screenHeight, WHITE);
    EndShaderMode();
}
