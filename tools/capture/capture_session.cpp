// The capture's side of the demo's raylib calls, substituted at link time (GNU ld --wrap) for
// this program only: every frame lasts exactly 1/rate s, each finished frame is read back before
// it is presented and piped to the encoder, and the sound goes into the file, not to a device.
// A failed capture ends the demo's loop through WindowShouldClose. The progress report names
// the phase from the demo's own frame step, run beside the demo on the same frame times.
#include "capture_session.hpp"

#include <chrono>
#include <cstdio>

#include <unistd.h>

#include "demo_frame.hpp"
#include "ffmpeg_encoder.hpp"
#include "raylib.h"
#include "rlgl.h"

using CaptureClock = std::chrono::steady_clock;

struct CaptureRun {
    CaptureSettings settings;
    float frameSeconds = 0.0f;
    std::string videoPath;  // the encoded frames, before the sound is muxed in
    VideoEncoder encoder;
    long frameCount = 0;
    bool failed = false;  // ends the demo's loop at its next check
    std::string trackPath;
    bool trackPlayed = false;
    CaptureClock::time_point started;
    // What the frame being drawn shows, for the progress report.
    DemoState demo;
    DemoFrame frame;
    long expectedFrames = 0;
};

static CaptureRun run;

void beginCapture(CaptureSettings settings)
{
    run = CaptureRun();
    run.settings = settings;
    // As a raylib frame time is a float of the measured double, so is this one.
    run.frameSeconds = static_cast<float>(1.0 / settings.framesPerSecond);
    run.videoPath = settings.outputPath + ".video.mp4";
    run.started = CaptureClock::now();
    // The timeline's marks count frame 0 at 0 s; here it lasts a frame time like the rest.
    run.expectedFrames = findTimelineMarks(run.frameSeconds).lastFrame + 1;
}

static double secondsSince(CaptureClock::time_point start)
{
    return std::chrono::duration<double>(CaptureClock::now() - start).count();
}

static void printMinutes(char *text, size_t size, double seconds)
{
    const long whole = static_cast<long>(seconds + 0.5);
    std::snprintf(text, size, "%ld:%02ld", whole / 60, whole % 60);
}

static void printPhase(char *text, size_t size)
{
    const DemoFrame frame = run.frame;
    if (frame.overlay.covered) {
        std::snprintf(text, size, "cover");
    } else if (frame.showsSecondScene) {
        std::snprintf(text, size, "second scene");
    } else if (frame.overlay.fadeLevel >= 0) {
        std::snprintf(text, size, "fade %d/255", frame.overlay.fadeLevel);
    } else {
        std::snprintf(text, size, "first scene");
    }
}

// Once per second of video: where the render is, and how long the rest should take. Frames are
// numbered as the preview numbers them, frame 0 being the demo's first on a display (0 s long);
// every frame here lasts a frame time, so the video's first picture is frame 1, and the frame
// just written is frameCount.
static void reportProgress()
{
    if (run.frameCount % run.settings.framesPerSecond != 0) return;
    const double elapsed = secondsSince(run.started);
    const double framesPerSecond = static_cast<double>(run.frameCount) / elapsed;
    const double left = static_cast<double>(run.expectedFrames - run.frameCount) / framesPerSecond;
    char phase[32];
    char videoTime[32];
    char timeLeft[32];
    printPhase(phase, sizeof phase);
    printMinutes(videoTime, sizeof videoTime, static_cast<double>(run.frameCount) / run.settings.framesPerSecond);
    printMinutes(timeLeft, sizeof timeLeft, left > 0.0 ? left : 0.0);
    std::fprintf(stderr, "capture: frame %ld (%s of video), %s, %.1f frames/s, about %s left\n", run.frameCount,
                 videoTime, phase, framesPerSecond, timeLeft);
}

static void stopCapture(const char *why)
{
    std::fprintf(stderr, "capture: %s\n", why);
    run.failed = true;
}

// The frame is complete in the back buffer: read it (reading the default framebuffer resolves
// its multisampling; raylib returns the rows top first) and hand it to the encoder.
static void captureFrame()
{
    const int width = GetRenderWidth();
    const int height = GetRenderHeight();
    if (run.frameCount == 0) {
        run.encoder = startVideoEncoder(width, height, run.settings.framesPerSecond, run.videoPath);
        if (run.encoder.pid == -1) return stopCapture("cannot start the video encoder");
    }
    if (width != run.encoder.width || height != run.encoder.height) {
        return stopCapture("the window changed its size during the capture");
    }
    unsigned char *pixels = rlReadScreenPixels(width, height);
    const bool written = writeVideoFrame(run.encoder, pixels);
    MemFree(pixels);
    if (!written) return stopCapture("the video encoder stopped taking frames");
    run.frameCount++;
    reportProgress();
}

static void removeHalfWritten(const std::string &path)
{
    if (unlink(path.c_str()) == 0) std::fprintf(stderr, "capture: removed the half-written %s\n", path.c_str());
}

// A failed capture leaves neither the intermediate video nor a broken output behind, and says
// which it removed (a full disk leaves both).
static int failCapture(const char *why)
{
    std::fprintf(stderr, "capture: %s\n", why);
    removeHalfWritten(run.videoPath);
    removeHalfWritten(run.settings.outputPath);
    return 1;
}

int endCapture()
{
    if (run.frameCount == 0) return failCapture("the demo drew no frame");
    if (!finishVideoEncoder(run.encoder) || run.failed) return failCapture("the video was not finished");
    const std::string track = run.trackPlayed ? run.trackPath : "";
    if (!muxVideoWithTrack(run.videoPath, track, run.frameCount, run.settings.framesPerSecond, run.settings.outputPath))
        return failCapture("cannot mux the sound into the video");
    unlink(run.videoPath.c_str());
    char took[32];
    printMinutes(took, sizeof took, secondsSince(run.started));
    std::fprintf(stderr,
                 "capture: %ld frames, 1 to %ld as the preview numbers them (%.3f s at %d frames/s) rendered in %s\n",
                 run.frameCount, run.frameCount, static_cast<double>(run.frameCount) / run.settings.framesPerSecond,
                 run.settings.framesPerSecond, took);
    return 0;
}

extern "C" {

void __real_EndDrawing(void);
bool __real_WindowShouldClose(void);

// The demo asks once a frame, before its own step.
float __wrap_GetFrameTime(void)
{
    run.frame = advanceDemoFrame(run.demo, run.frameSeconds, Vector2{0.0f, 0.0f});
    return run.frameSeconds;
}

void __wrap_EndDrawing(void)
{
    // What EndDrawing does first; raylib's own call then finds nothing left to draw.
    rlDrawRenderBatchActive();
    if (!run.failed) captureFrame();
    __real_EndDrawing();
}

bool __wrap_WindowShouldClose(void)
{
    return run.failed || __real_WindowShouldClose();
}

// No sound device: nothing plays aloud, and the track the demo starts goes into the file.
void __wrap_InitAudioDevice(void) {}

Sound __wrap_LoadSound(const char *fileName)
{
    if (access(fileName, R_OK) == 0) {
        run.trackPath = fileName;
    } else {
        std::fprintf(stderr, "capture: cannot read %s; the video will be silent\n", fileName);
    }
    return Sound{};
}

// The demo starts its track before its first frame, so the track starts with the video.
void __wrap_PlaySound(Sound)
{
    run.trackPlayed = true;
}
}
