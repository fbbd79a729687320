// One offline render of the demo into a video file: set up before runDemo(), finished after it.
// In between, the demo's own raylib calls are routed through the capture at link time.
#pragma once

#include <string>

struct CaptureSettings {
    int framesPerSecond = 60;  // each frame lasts exactly 1/framesPerSecond s of demo time
    std::string outputPath;    // the MP4 to write
};

void beginCapture(CaptureSettings settings);

// Finishes the video and muxes the sound; returns the exit status for the capture (0 or 1).
int endCapture();
