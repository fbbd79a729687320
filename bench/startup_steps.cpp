// Times each step of the demo's start-up with raylib's own clock, in the demo's order and from
// the folder the demo starts in: the window, the sound device, the track (LoadSound, as the demo
// calls it), both scenes, and the first frames; then the first frame of the second scene, as at
// the cut. Needs an X display with OpenGL 3.3.
// Prints one "name value" line per figure. Usage: startup_steps   (from the assets folder)
#include <cstdio>
#include <cstring>

#include "raylib.h"
#include "scene.hpp"
#include "scene_frame.hpp"

// Resident and peak resident memory of this process, in kB of 1024 bytes, from the kernel's own account.
struct MemoryKb {
    long residentKb;
    long peakKb;
};

static MemoryKb readMemory()
{
    MemoryKb memory = {-1, -1};
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status) return memory;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) std::sscanf(line + 6, "%ld", &memory.residentKb);
        if (std::strncmp(line, "VmHWM:", 6) == 0) std::sscanf(line + 6, "%ld", &memory.peakKb);
    }
    std::fclose(status);
    return memory;
}

static double megabytes(long kb)
{
    return static_cast<double>(kb) * 1024.0 / 1e6;
}

static double lapS(double &since)
{
    const double now = GetTime();
    const double lap = now - since;
    since = now;
    return lap;
}

int main()
{
    SetTraceLogLevel(LOG_WARNING);
    SetConfigFlags(FLAG_VSYNC_HINT | FLAG_MSAA_4X_HINT | FLAG_FULLSCREEN_MODE);
    InitWindow(0, 0, "start-up steps");
    if (!IsWindowReady()) {
        std::fputs("startup_steps: cannot open a full-screen OpenGL 3.3 window\n", stderr);
        return 1;
    }
    // raylib's clock starts inside InitWindow, so this step counts from there.
    double since = 0.0;
    HideCursor();
    std::printf("window_s %.6f\n", lapS(since));

    InitAudioDevice();
    std::printf("sound_device_s %.6f\n", lapS(since));

    const MemoryKb beforeTrack = readMemory();
    Sound ambientTrack = LoadSound("sfx/ambient.mp3");
    std::printf("track_load_s %.6f\n", lapS(since));
    const MemoryKb afterTrack = readMemory();
    PlaySound(ambientTrack);
    std::printf("track_play_s %.6f\n", lapS(since));

    Scene firstScene;
    Scene secondScene;
    firstScene.shader = LoadShader(nullptr, "beam2.fs");
    firstScene.uniforms = lookUpSceneUniforms(firstScene.shader);
    std::printf("first_scene_load_s %.6f\n", lapS(since));
    secondScene.shader = LoadShader(nullptr, "beam3.fs");
    secondScene.uniforms = lookUpSceneUniforms(secondScene.shader);
    std::printf("second_scene_load_s %.6f\n", lapS(since));

    // The driver finishes a shader for the screen at its first draw, so the first frame of each
    // scene costs more than the next.
    drawSceneFrame(firstScene, 0.0f);
    std::printf("first_frame_s %.6f\n", lapS(since));
    std::printf("startup_s %.6f\n", GetTime());
    drawSceneFrame(firstScene, 0.5f);
    std::printf("next_frame_s %.6f\n", lapS(since));
    drawSceneFrame(secondScene, 0.0f);
    std::printf("second_scene_first_frame_s %.6f\n", lapS(since));
    drawSceneFrame(secondScene, 0.5f);
    std::printf("second_scene_next_frame_s %.6f\n", lapS(since));

    // What the track holds: the device's format, float samples.
    const double trackBytes = static_cast<double>(ambientTrack.frameCount) * ambientTrack.stream.channels *
                              ambientTrack.stream.sampleSize / 8.0;
    std::printf("track_device_rate_hz %u\n", ambientTrack.stream.sampleRate);
    std::printf("track_frames %u\n", ambientTrack.frameCount);
    std::printf("track_mb %.3f\n", trackBytes / 1e6);
    std::printf("track_resident_growth_mb %.3f\n", megabytes(afterTrack.residentKb - beforeTrack.residentKb));
    std::printf("track_peak_growth_mb %.3f\n", megabytes(afterTrack.peakKb - beforeTrack.residentKb));
    CloseWindow();
    return 0;
}
