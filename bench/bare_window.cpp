// The bare baseline for the start-up and memory benchmarks: a raylib program with the demo's window
// flags and its 0x0 full-screen window that presents frames of one flat colour, and nothing else
// (no sound, no shader of its own). Needs an X display with OpenGL 3.3.
// Usage: bare_window [SECONDS]   (one frame; or frames for that many seconds after the first)
#include <cstdio>
#include <cstdlib>

#include "demo_shell.hpp"
#include "raylib.h"

constexpr Color flatColour = {51, 77, 102, 255};

static void drawFlatFrame()
{
    BeginDrawing();
    ClearBackground(BLACK);
    DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), flatColour);
    EndDrawing();
}

int main(int argc, char **argv)
{
    if (argc > 2) {
        std::fputs("usage: bare_window [SECONDS]\n", stderr);
        return 2;
    }
    const double runS = argc == 2 ? std::atof(argv[1]) : 0.0;

    SetConfigFlags(demoWindowFlags);
    InitWindow(0, 0, "bare window");
    if (!IsWindowReady()) {
        std::fputs("bare_window: cannot open a full-screen OpenGL 3.3 window\n", stderr);
        return 1;
    }
    drawFlatFrame();
    const double firstFrameS = GetTime();
    while (GetTime() - firstFrameS < runS && !WindowShouldClose()) drawFlatFrame();
    CloseWindow();
    return 0;
}
