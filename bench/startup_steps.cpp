// Times each step of the demo's start-up as runDemo takes it, with raylib's own clock and from the
// folder the demo starts in: the raylib calls that end each step are taken over at link time (GNU
// ld --wrap, as the capture takes over its own), and each notes its step's time as it returns:
// the window, the sound device, the track (LoadSound), both scenes, the first frames. The clock's
// frames are then made long, so that the cut comes within a few dozen frames: its frame, the
// second scene's first, and the next are timed, and the run ends after them. Needs an X display
// with OpenGL 3.3. Prints one "name value" line per figure. Usage: startup_steps   (from the
// assets folder)
#include <cstdio>
#include <cstring>

#include "demo_frame.hpp"
#include "demo_shell.hpp"
#include "raylib.h"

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

// The clock's frame time once start-up is timed: long, so that the cut comes soon.
constexpr float fastFrameSeconds = 0.5f;

struct StepTimes {
    double since = 0.0;  // raylib's clock starts inside InitWindow, so the first step counts from there
    int scenesLoaded = 0;
    long frame = 0;  // frames presented
    long cutFrame = 0;
    bool timed = false;  // every step is timed: the run ends
    Sound track = {};
    MemoryKb beforeTrack = {-1, -1};
    MemoryKb afterTrack = {-1, -1};
};

static StepTimes steps;

// Prints the time since the last step ended, as the step's, and starts the next.
static void endStep(const char *name)
{
    const double now = GetTime();
    std::printf("%s %.6f\n", name, now - steps.since);
    steps.since = now;
}

extern "C" {

void __real_InitAudioDevice(void);
Sound __real_LoadSound(const char *fileName);
void __real_PlaySound(Sound sound);
Shader __real_LoadShader(const char *vsFileName, const char *fsFileName);
void __real_EndDrawing(void);
bool __real_WindowShouldClose(void);

// The window is open, its cursor hidden, when the demo opens the sound device.
void __wrap_InitAudioDevice(void)
{
    endStep("window_s");
    __real_InitAudioDevice();
    endStep("sound_device_s");
}

Sound __wrap_LoadSound(const char *fileName)
{
    steps.beforeTrack = readMemory();
    steps.track = __real_LoadSound(fileName);
    endStep("track_load_s");
    steps.afterTrack = readMemory();
    return steps.track;
}

void __wrap_PlaySound(Sound sound)
{
    __real_PlaySound(sound);
    endStep("track_play_s");
}

Shader __wrap_LoadShader(const char *vsFileName, const char *fsFileName)
{
    const Shader shader = __real_LoadShader(vsFileName, fsFileName);
    endStep(steps.scenesLoaded++ == 0 ? "first_scene_load_s" : "second_scene_load_s");
    return shader;
}

float __wrap_GetFrameTime(void)
{
    return frameStepSeconds(steps.frame, fastFrameSeconds);
}

// The driver finishes a shader for the screen at its first draw, so the first frame of each
// scene costs more than the next.
void __wrap_EndDrawing(void)
{
    __real_EndDrawing();
    const long frame = steps.frame++;
    if (frame == 0) {
        endStep("first_frame_s");
        std::printf("startup_s %.6f\n", GetTime());
    } else if (frame == 1) {
        endStep("next_frame_s");
    } else if (frame == steps.cutFrame) {
        endStep("second_scene_first_frame_s");
    } else if (frame == steps.cutFrame + 1) {
        endStep("second_scene_next_frame_s");
        steps.timed = true;
    } else {
        steps.since = GetTime();
    }
}

bool __wrap_WindowShouldClose(void)
{
    return steps.timed || __real_WindowShouldClose();
}
}

int main()
{
    SetTraceLogLevel(LOG_WARNING);
    steps.cutFrame = findTimelineMarks(fastFrameSeconds).cutFrame;
    if (runDemo() != 0 || !steps.timed) {
        std::fputs("startup_steps: the demo ended before its start-up and cut were timed\n", stderr);
        return 1;
    }

    // What the track holds: the device's format, float samples.
    const Sound track = steps.track;
    const double trackBytes =
        static_cast<double>(track.frameCount) * track.stream.channels * track.stream.sampleSize / 8.0;
    std::printf("track_device_rate_hz %u\n", track.stream.sampleRate);
    std::printf("track_frames %u\n", track.frameCount);
    std::printf("track_mb %.3f\n", trackBytes / 1e6);
    std::printf("track_resident_growth_mb %.3f\n",
                megabytes(steps.afterTrack.residentKb - steps.beforeTrack.residentKb));
    std::printf("track_peak_growth_mb %.3f\n", megabytes(steps.afterTrack.peakKb - steps.beforeTrack.residentKb));
    return 0;
}
