// The demo's whole run in one straight line of raylib calls. Assets are read by relative path
// from the working directory: "sfx/ambient.mp3", "beam2.fs", "beam3.fs".
// A missing asset is raylib's to report; the demo carries on silent or with a white scene. An
// asset that is not a regular file (a FIFO, a device, a folder) is passed on as no file at all.
#include "demo_shell.hpp"

#include <cstdio>

#include "asset_file.hpp"
#include "demo_frame.hpp"
#include "raylib.h"
#include "scene.hpp"

int runDemo()
{
    // Start-up. The flags must precede the window; a 0x0 window takes the monitor's size.
    SetConfigFlags(demoWindowFlags);
    InitWindow(0, 0, "Morvask | demo");
    if (!IsWindowReady()) {
        // Without a window the loop would end at once and look like a normal run.
        std::fputs("morvask: cannot open a full-screen OpenGL 3.3 window; see the log above\n", stderr);
        return 1;
    }
    HideCursor();
    const int monitorWidth = GetMonitorWidth(0);
    const int monitorHeight = GetMonitorHeight(0);

    InitAudioDevice();
    // Decoded whole here and started before the scenes compile, so the music leads the picture.
    Sound ambientTrack = LoadSound(loadableAssetPath("sfx/ambient.mp3"));
    PlaySound(ambientTrack);

    Scene firstScene;
    Scene secondScene;
    firstScene.shader = LoadShader(nullptr, loadableAssetPath("beam2.fs"));
    secondScene.shader = LoadShader(nullptr, loadableAssetPath("beam3.fs"));
    firstScene.uniforms = lookUpSceneUniforms(firstScene.shader);
    secondScene.uniforms = lookUpSceneUniforms(secondScene.shader);

    DemoState demo;

    while (!WindowShouldClose()) {
        // Clock: the first frame reports 0 s, the second carries the rest of start-up. The step
        // also moves the timeline on and says what this frame shows.
        const float frameSeconds = GetFrameTime();
        const Vector2 resolution = {static_cast<float>(GetScreenWidth()), static_cast<float>(GetScreenHeight())};
        const DemoFrame frame = advanceDemoFrame(demo, frameSeconds, resolution);

        // Uniforms: on the cut frame the first scene still gets them, and the second scene is
        // drawn with the values it was linked with.
        sendSceneUniforms(frame, firstScene, secondScene);

        // Draw.
        BeginDrawing();
        ClearBackground(BLACK);
        drawScene(shownScene(frame, firstScene, secondScene));

        // Overlay: the fade, or the black cover, sized by the monitor.
        drawFrameOverlay(frame, monitorWidth, monitorHeight);

        // Present; v-sync paces the loop and the time measured here feeds the next clock step.
        EndDrawing();
        if (frame.lastFrame) break;
    }

    // Shutdown. Everything else lives until the process ends.
    CloseWindow();
    return 0;
}
