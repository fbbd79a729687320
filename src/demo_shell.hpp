// The demo from start to end: start-up, the frame loop, shutdown.
// Calls only raylib, so the tests can run it against a recording stand-in for the library.
#pragma once

// Returns the process exit status: 0 when the demo ends by itself or the viewer quits,
// 1 when no window could be opened.
int runDemo();
