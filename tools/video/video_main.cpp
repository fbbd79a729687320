// morvask-video (video.js and video.wasm on the web site): the demo rendered offline in a browser
// tab, frame by frame, for the page's video export (video-panel.js). The demo's own runDemo() runs
// as it is, with a few raylib calls taken over at link time (wasm-ld's --wrap, for this program
// only), as the desktop's capture takes them over: every frame lasts exactly 1/rate s of the demo's
// clock; the screen and the monitor are the video's size; each frame is drawn into a framebuffer
// of that size with 4x multisampling, resolved, read back without stalling the page, judged by the
// flash rule, converted to 4:2:0 (BT.709, video range) and handed to the page's encoder, which
// takes its turn with the page before the next frame. The track is not played: the page muxes it.
// Cancel or a lost context ends the demo's loop at its next check. Needs emscripten (Asyncify).
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "demo_frame.hpp"
#include "demo_shell.hpp"
#include "flash_rule.hpp"
#include "luminance.hpp"
#include "raylib.h"
#include "rlgl.h"

constexpr int multisamples = 4;

struct VideoRun {
    int width = 0;
    int height = 0;
    int framesPerSecond = 60;
    float frameSeconds = 1.0f / 60.0f;
    bool stopAsked = false;  // Cancel, a lost context or a failed encoder: the loop ends at its next check
    bool failed = false;
    long frameCount = 0;
    DemoState demo;  // beside the demo on the same frame times, for the progress report
    DemoFrame frame;
    GLuint multisampledFramebuffer = 0, multisampledColour = 0;
    GLuint resolvedFramebuffer = 0, resolvedColour = 0;
    GLuint pixelBuffer = 0;
    std::vector<uint8_t> rgba;    // the frame as read back, bottom row first
    std::vector<uint8_t> planes;  // Y, then U, then V, top row first
    FlashCheck flashes;
    bool trackPlayed = false;
};

static VideoRun run;
static bool windowOpen = false;

// The page's side of a frame: waits for the read back's fence, taking turns with the page
// meanwhile, then copies the pixels into the program's memory. 0 once they are there, 1 when the
// context was lost or the page cancelled the export.
EM_ASYNC_JS(int, readBackWhenDone, (int syncId, uint8_t *into, int bytes), {
    var gl = GLctx;
    var sync = GL.syncs[syncId];
    while (true) {
        if (gl.isContextLost() || Module.videoCancelled) return 1;
        var state = gl.clientWaitSync(sync, 0, 0);
        if (state == gl.ALREADY_SIGNALED || state == gl.CONDITION_SATISFIED) break;
        if (state == gl.WAIT_FAILED) return 1;
        await Module.videoTurn();
    }
    gl.getBufferSubData(gl.PIXEL_PACK_BUFFER, 0, HEAPU8.subarray(into, into + bytes));
    return 0;
});

// The frame for the encoder, and the second of the flash rule it completed (index -1: none).
// Resolves once the encoder takes more; 0 then, 1 when the page asks to stop.
EM_ASYNC_JS(int, handFrameToPage,
            (long frame, const uint8_t *planes, int bytes, int scene, int fadeLevel, int covered, long second,
             int generalFails, int redFails),
            {
                return await Module.onVideoFrame({
                    frame : frame,
                    planes : HEAPU8.subarray(planes, planes + bytes),
                    scene : scene,
                    fadeLevel : fadeLevel,
                    covered : covered != 0,
                    second : second,
                    generalFails : generalFails != 0,
                    redFails : redFails != 0
                });
            });

EM_JS(void, reportLastSecond, (long second, int generalFails, int redFails), {
    if (Module.onVideoLastSecond)
        Module.onVideoLastSecond({second : second, generalFails : generalFails != 0, redFails : redFails != 0});
});

static bool makeFramebuffers()
{
    glGenFramebuffers(1, &run.multisampledFramebuffer);
    glGenRenderbuffers(1, &run.multisampledColour);
    glBindRenderbuffer(GL_RENDERBUFFER, run.multisampledColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, multisamples, GL_RGBA8, run.width, run.height);
    glBindFramebuffer(GL_FRAMEBUFFER, run.multisampledFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, run.multisampledColour);
    const bool multisampled = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenFramebuffers(1, &run.resolvedFramebuffer);
    glGenRenderbuffers(1, &run.resolvedColour);
    glBindRenderbuffer(GL_RENDERBUFFER, run.resolvedColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, run.width, run.height);
    glBindFramebuffer(GL_FRAMEBUFFER, run.resolvedFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, run.resolvedColour);
    const bool resolved = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    const size_t bytes = static_cast<size_t>(run.width) * static_cast<size_t>(run.height) * 4;
    glGenBuffers(1, &run.pixelBuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, run.pixelBuffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    run.rgba.resize(bytes);
    run.planes.resize(static_cast<size_t>(run.width) * static_cast<size_t>(run.height) * 3 / 2);
    return multisampled && resolved;
}

static void deleteFramebuffers()
{
    glDeleteFramebuffers(1, &run.multisampledFramebuffer);
    glDeleteRenderbuffers(1, &run.multisampledColour);
    glDeleteFramebuffers(1, &run.resolvedFramebuffer);
    glDeleteRenderbuffers(1, &run.resolvedColour);
    glDeleteBuffers(1, &run.pixelBuffer);
    run.rgba = {};
    run.planes = {};
}

static uint8_t clampedByte(double value)
{
    return static_cast<uint8_t>(std::min(255.0, std::max(0.0, std::floor(value + 0.5))));
}

// RGB to Y'CbCr with the BT.709 matrix in video range (16 to 235, chroma 16 to 240), as the
// desktop capture's ffmpeg converts, each chroma sample from the mean of its 2x2 pixels; the
// rows from the top, which the read back gives last.
static void convertToPlanes()
{
    const int width = run.width;
    const int height = run.height;
    uint8_t *luma = run.planes.data();
    uint8_t *blue = luma + static_cast<size_t>(width) * static_cast<size_t>(height);
    uint8_t *red = blue + static_cast<size_t>(width / 2) * static_cast<size_t>(height / 2);
    auto pixel = [&](int x, int y) {
        return &run.rgba[(static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                         4];
    };
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            const uint8_t *p = pixel(x, y);
            const double l = luminanceRed * p[0] + luminanceGreen * p[1] + luminanceBlue * p[2];
            luma[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                clampedByte(16.0 + l * 219.0 / 255.0);
        }
    }
    for (int y = 0; y < height / 2; y++) {
        for (int x = 0; x < width / 2; x++) {
            double r = 0.0, g = 0.0, b = 0.0;
            for (int dy = 0; dy < 2; dy++) {
                for (int dx = 0; dx < 2; dx++) {
                    const uint8_t *p = pixel(2 * x + dx, 2 * y + dy);
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
            }
            r /= 4.0;
            g /= 4.0;
            b /= 4.0;
            const double l = luminanceRed * r + luminanceGreen * g + luminanceBlue * b;
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width / 2) + static_cast<size_t>(x);
            blue[at] = clampedByte(128.0 + (b - l) / 1.8556 * 224.0 / 255.0);
            red[at] = clampedByte(128.0 + (r - l) / 1.5748 * 224.0 / 255.0);
        }
    }
}

// The finished frame: resolved, read back, judged and handed over.
static void captureFrame()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, run.multisampledFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, run.resolvedFramebuffer);
    glBlitFramebuffer(0, 0, run.width, run.height, 0, 0, run.width, run.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, run.resolvedFramebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, run.pixelBuffer);
    glReadPixels(0, 0, run.width, run.height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    const int lost = readBackWhenDone(static_cast<int>(reinterpret_cast<intptr_t>(fence)), run.rgba.data(),
                                      static_cast<int>(run.rgba.size()));
    if (lost == 0) glDeleteSync(fence);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (lost != 0) {
        run.failed = true;
        run.stopAsked = true;
        return;
    }
    FlashSecond second;
    const long rowBytes = static_cast<long>(run.width) * 4;
    const bool completed =
        addFlashFrame(run.flashes, run.rgba.data() + (run.height - 1) * rowBytes, 4, -rowBytes, second);
    convertToPlanes();
    run.frameCount++;
    const DemoFrame frame = run.frame;
    const int stop =
        handFrameToPage(run.frameCount, run.planes.data(), static_cast<int>(run.planes.size()),
                        frame.showsSecondScene ? 2 : 1, frame.overlay.fadeLevel, frame.overlay.covered ? 1 : 0,
                        completed ? second.index : -1, second.generalFails ? 1 : 0, second.redFails ? 1 : 0);
    if (stop != 0) run.stopAsked = true;
}

extern "C" {

// How many frames the demo lasts when every frame lasts 1/rate s: the video's length.
EMSCRIPTEN_KEEPALIVE long videoFrameCount(int framesPerSecond)
{
    const float frameSeconds = 1.0f / static_cast<float>(framesPerSecond);
    DemoState state;
    long frames = 0;
    while (frames < 1000000) {
        frames++;
        if (advanceDemoFrame(state, frameSeconds, Vector2{0.0f, 0.0f}).lastFrame) break;
    }
    return frames;
}

// Renders the demo of the scenes and track in the file system's root into width x height frames
// at this rate, handed to the page one by one. 0 when the demo ran to its end, 1 when no window
// or framebuffer could be made, 2 when stopped (Cancel, a lost context, the encoder).
EMSCRIPTEN_KEEPALIVE int videoRender(int width, int height, int framesPerSecond)
{
    run = VideoRun();
    run.width = width;
    run.height = height;
    run.framesPerSecond = framesPerSecond;
    // As a raylib frame time is a float of the measured double, so is this one.
    run.frameSeconds = static_cast<float>(1.0 / framesPerSecond);
    run.flashes = startFlashCheck(width, height, framesPerSecond);
    const int demoStatus = runDemo();
    deleteFramebuffers();
    if (demoStatus != 0 || run.failed) return run.failed && run.frameCount > 0 ? 2 : (demoStatus != 0 ? 1 : 2);
    if (run.stopAsked) return 2;
    FlashSecond last;
    if (finishFlashCheck(run.flashes, last))
        reportLastSecond(last.index, last.generalFails ? 1 : 0, last.redFails ? 1 : 0);
    return 0;
}

// The flash rule alone, on frames handed in as RGB, 3 bytes a pixel, top row first: what the
// video export judges its frames by, for the tests to set against tools/check-flashes.py. Each
// call returns the second it completed as index * 4 + 1 (general flashes fail) + 2 (red), or -1.
static FlashCheck ruleAlone;

static long secondVerdict(const FlashSecond &second)
{
    return second.index * 4 + (second.generalFails ? 1 : 0) + (second.redFails ? 2 : 0);
}

EMSCRIPTEN_KEEPALIVE void flashRuleStart(int width, int height, double framesPerSecond)
{
    ruleAlone = startFlashCheck(width, height, framesPerSecond);
}

EMSCRIPTEN_KEEPALIVE long flashRuleAddFrame(const uint8_t *rgb)
{
    FlashSecond second;
    if (!addFlashFrame(ruleAlone, rgb, 3, static_cast<long>(ruleAlone.width) * 3, second)) return -1;
    return secondVerdict(second);
}

EMSCRIPTEN_KEEPALIVE long flashRuleFinish()
{
    FlashSecond second;
    return finishFlashCheck(ruleAlone, second) ? secondVerdict(second) : -1;
}

// Asked by the page between frames: the loop ends at its next check.
EMSCRIPTEN_KEEPALIVE void videoStop()
{
    run.stopAsked = true;
}

bool __real_IsWindowReady(void);
void __real_InitWindow(int width, int height, const char *title);

void __wrap_SetConfigFlags(unsigned int) {}

// One small context for every export of the page's visit; the pictures are the framebuffers'.
void __wrap_InitWindow(int, int, const char *title)
{
    if (!windowOpen) __real_InitWindow(16, 16, title);
    windowOpen = __real_IsWindowReady();
    if (windowOpen && !makeFramebuffers()) run.failed = true;
}

bool __wrap_IsWindowReady(void)
{
    return windowOpen && !run.failed;
}

void __wrap_CloseWindow(void) {}

void __wrap_HideCursor(void) {}

int __wrap_GetMonitorWidth(int)
{
    return run.width;
}

int __wrap_GetMonitorHeight(int)
{
    return run.height;
}

int __wrap_GetScreenWidth(void)
{
    return run.width;
}

int __wrap_GetScreenHeight(void)
{
    return run.height;
}

// The demo asks once a frame, before its own step.
float __wrap_GetFrameTime(void)
{
    run.frame = advanceDemoFrame(run.demo, run.frameSeconds, Vector2{0.0f, 0.0f});
    return run.frameSeconds;
}

bool __wrap_WindowShouldClose(void)
{
    return run.stopAsked;
}

void __wrap_BeginDrawing(void)
{
    RenderTexture2D target = {};
    target.id = run.multisampledFramebuffer;
    target.texture.width = run.width;
    target.texture.height = run.height;
    BeginTextureMode(target);
}

void __wrap_EndDrawing(void)
{
    EndTextureMode();  // draws what the batch holds
    if (!run.stopAsked) captureFrame();
}

// No sound device: the page muxes the track the demo starts, from the video's first frame.
void __wrap_InitAudioDevice(void) {}

Sound __wrap_LoadSound(const char *)
{
    return Sound{};
}

void __wrap_PlaySound(Sound)
{
    run.trackPlayed = true;
}
}
