// The demo from start to end: start-up, the frame loop, shutdown.
// Calls only raylib, so the tests can run it against a recording stand-in for the library.
#pragma once

#include "raylib.h"

// The demo's window: paced by v-sync, 4x multisampled, full screen. Set before the window opens;
// the benchmarks' bare window opens its own with the same.
constexpr unsigned int demoWindowFlags = FLAG_VSYNC_HINT | FLAG_MSAA_4X_HINT | FLAG_FULLSCREEN_MODE;

// Returns the process exit status: 0 when the demo ends by itself or the viewer quits,
// 1 when no window could be opened.
int runDemo();
