// The scene playground's picture: the demo's clock, timeline and frame, stepped in fixed frames as
// the preview steps them and drawn with the preview's overlay, with the scenes handed in by the
// page's editor instead of read from files, and what the frame shows reported back to the page.
// Built for the web only (platform/web/platform.cmake). Needs raylib for the web and emscripten.
#include <GLES3/gl3.h>
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_watch.hpp"
#include "gl_calls.hpp"  // readUniformFloats
#include "live_track.hpp"
#include "preview_frame.hpp"
#include "preview_overlay.hpp"
#include "raylib.h"
#include "raylib_log.hpp"
#include "rlgl.h"
#include "scene_rules.hpp"
#include "shader_messages.hpp"
#include "smaller_picture.hpp"

constexpr int framesPerSecond = 60;
constexpr float frameSeconds = 1.0f / framesPerSecond;

// What the demo shows for a scene that does not compile.
constexpr const char *blackScene = "#version 300 es\n"
                                   "precision mediump float;\n"
                                   "out vec4 colour;\n"
                                   "void main() { colour = vec4(0.0, 0.0, 0.0, 1.0); }\n";

// A scene as the editor hands it in: the last text that compiled stays on screen, and what is
// wrong with the newest is kept to show over it.
struct EditedScene {
    std::string fileName;
    Scene scene;
    // The second scene linked a second time and never handed a value: the cut frame draws it,
    // as the demo draws its second scene there with the values it was linked with.
    Scene unfed;
    bool good = false;  // scene holds a shader made from the author's text
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool handedIn = false;    // new text waits to be compiled before the next frame
    bool converted = false;   // webText holds it: the text has the desktop's version line
    std::string webText;      // as WebGL compiles it (GLSL ES 3.00, line for line the author's)
    std::string authorText;   // as written, for the scene rules
    std::string pageProblem;  // what the page found wrong with the text (a lone surrogate), or ""
    bool drawRisky = false;   // the author asked for it to be drawn though the rules find it may hang
    bool held = false;        // not compiled: a frame of it may never end, and the author has not asked
    float linkedTime = 0.0f;  // what the unfed copy holds, as linked: the cut frame shows these
    Vector2 linkedResolution = {0.0f, 0.0f};
    // The picture's size divided by this is the size it is drawn at next (preview_frame.hpp): a new
    // scene is first drawn at firstDrawDivisor, once, and timed, before it is drawn larger.
    int drawDivisor = firstDrawDivisor;
    double fullFrameSeconds = 0.0;  // a frame at full size, as the last draw's time makes it
    bool tooSlow = false;           // over the budget even at the smallest size: the picture pauses
};

// The page's buttons and the picture's keys, as the page sends them.
enum PlaygroundCommand { togglePlay = 0, stepFrames = 1, goToFrame = 2, goToSecondScene = 3, toggleBar = 4 };

struct Playground {
    TimelineMarks marks;
    PreviewPosition position;
    Playback playback;
    bool barShown = true;
    EditedScene scenes[2];
    LiveTrack track;
    bool soundDevice = false;
    std::vector<std::pair<int, long>> commands;
    RenderTexture2D smallTarget = {};  // where a costly scene is drawn smaller
    float pointPixels = 1.0f;          // device pixels to a CSS pixel, for the overlay's text
};

static Playground playground;

// The frame drawn: where the play head is, what the overlay says of it (on the cut frame, the
// time the second scene holds as linked), and the size the shown scene was drawn at.
EM_JS(void, reportFrameToPage,
      (long frame, int scene, double sceneTime, double countedSeconds, int fadeLevel, int playing, long cutFrame,
       long lastFrame, int cut, int drawDivisor, double fullFrameSeconds, int tooSlow),
      {
          if (Module.onPlaygroundFrame)
              Module.onPlaygroundFrame({
                  frame : frame,
                  scene : scene,
                  sceneTime : sceneTime,
                  countedSeconds : countedSeconds,
                  fadeLevel : fadeLevel,
                  playing : playing != 0,
                  cutFrame : cutFrame,
                  lastFrame : lastFrame,
                  cut : cut != 0,
                  drawDivisor : drawDivisor,
                  fullFrameSeconds : fullFrameSeconds,
                  tooSlow : tooSlow != 0
              });
      });

// A scene handed in has been judged, and compiled and drawn once small, or refused or held back.
EM_JS(void, reportSceneToPage,
      (int index, int good, const char *errors, const char *warnings, int held, double fullFrameSeconds), {
          if (Module.onPlaygroundScene)
              Module.onPlaygroundScene(index, good != 0, UTF8ToString(errors), UTF8ToString(warnings), held != 0,
                                       fullFrameSeconds);
      });

static std::string joinLines(const std::vector<std::string> &lines)
{
    std::string joined;
    for (const std::string &line : lines) joined += line + "\n";
    return joined;
}

extern "C" {

// The editor's text for scene 0 (beam2.fs) or 1 (beam3.fs), compiled before the next frame: as
// written (UTF-8, its bytes counted, so that a zero byte in it is seen) and as WebGL compiles it
// (webLength < 0: the text has no desktop version line to convert), with what the page found
// wrong with it ("" for nothing), and whether the author asked for a risky scene to be drawn.
EMSCRIPTEN_KEEPALIVE void playgroundHandInScene(int index, const char *webText, int webLength, const char *authorText,
                                                int authorLength, const char *pageProblem, int drawRisky)
{
    if (index < 0 || index > 1) return;
    EditedScene &edited = playground.scenes[index];
    edited.converted = webLength >= 0;
    edited.webText = edited.converted ? std::string(webText, static_cast<size_t>(webLength)) : "";
    edited.authorText = std::string(authorText, static_cast<size_t>(authorLength));
    edited.pageProblem = pageProblem;
    edited.drawRisky = drawRisky != 0;
    edited.handedIn = true;
}

// The frame of the timeline bar under a point of the picture, in its pixels, or -1 off the bar.
EMSCRIPTEN_KEEPALIVE long playgroundBarFrame(float x, float y, int dragging)
{
    OverlayState bar;
    bar.marks = playground.marks;
    bar.barShown = playground.barShown;
    bar.keysShown = false;
    bar.pointPixels = playground.pointPixels;
    const TimelineBarPlace place = timelineBarPlace(bar, GetScreenWidth(), GetScreenHeight());
    if (dragging == 0 && !isOnTimelineBar(bar, place, y)) return -1;
    return timelineFrameAt(place, playground.marks.lastFrame, x);
}

// Device pixels to a CSS pixel, as the page sees the screen.
EMSCRIPTEN_KEEPALIVE void playgroundSetPointPixels(float pixels)
{
    playground.pointPixels = pixels > 0.0f ? pixels : 1.0f;
}

EMSCRIPTEN_KEEPALIVE void playgroundControl(int command, long frames)
{
    playground.commands.push_back({command, frames});
}
}

static float trackSeconds(long frame)
{
    return static_cast<float>(static_cast<double>(frame) / framesPerSecond);
}

// Every jump, start and stop of the picture goes through here, so that the sound follows it.
static void moveTo(long frame, bool playing)
{
    if (frame < 0) frame = 0;
    if (frame > playground.marks.lastFrame) frame = playground.marks.lastFrame;
    if (frame != playground.position.frame) playground.position = seekToFrame(frame, frameSeconds);
    playground.playback = {playing, playground.position.frame, GetTime()};
    placeLiveTrack(playground.track, trackSeconds(playground.position.frame), playing);
}

static void runCommands()
{
    for (const auto &[command, frames] : playground.commands) {
        const long frame = playground.position.frame;
        const bool playing = playground.playback.playing;
        switch (command) {
        case togglePlay:
            // Played to the end, it starts again.
            if (playing) moveTo(frame, false);
            if (!playing) moveTo(frame >= playground.marks.lastFrame ? 0 : frame, true);
            break;
        case stepFrames:
            moveTo(frame + frames, playing);
            break;
        case goToFrame:
            moveTo(frames, playing);
            break;
        case goToSecondScene:
            moveTo(playground.marks.cutFrame, playing);
            break;
        case toggleBar:
            playground.barShown = !playground.barShown;
            break;
        default:
            break;
        }
    }
    playground.commands.clear();
}

// Waits until what was drawn into the framebuffer bound now is finished, so that its time can be
// measured: WebGL's finish() does not wait, a pixel read back does.
static void waitForDrawing()
{
    rlDrawRenderBatchActive();
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

// The seconds the drawing since started took, less a read back's own round trip to the browser's
// GPU process (which a busy machine makes long), measured at once after it: the scene's cost.
static double secondsDrawingSince(double started)
{
    waitForDrawing();
    const double drawn = GetTime();
    waitForDrawing();
    const double roundTrip = GetTime() - drawn;
    return std::max(0.0, drawn - started - roundTrip);
}

static void replaceShaders(EditedScene &edited, Shader shader)
{
    if (edited.unfed.shader.id != edited.scene.shader.id) UnloadShader(edited.unfed.shader);
    UnloadShader(edited.scene.shader);
    edited.scene = {shader, lookUpSceneUniforms(shader)};
    edited.unfed = edited.scene;
}

// Compiles and links the second scene a second time, never handed a value: the cut frame draws it.
static void linkUnfedCopy(EditedScene &edited)
{
    startCollectingLog();
    const Shader copy = LoadShaderFromMemory(nullptr, edited.webText.c_str());
    collectedLogLines();
    if (copy.id != 0 && copy.id != rlGetShaderIdDefault()) edited.unfed = {copy, lookUpSceneUniforms(copy)};
    float time[1] = {0.0f};
    float resolution[2] = {0.0f, 0.0f};
    // WebGL finds a location by the program in use.
    rlEnableShader(edited.unfed.shader.id);
    readUniformFloats(edited.unfed.shader.id, edited.unfed.uniforms.timeLoc, time);
    readUniformFloats(edited.unfed.shader.id, edited.unfed.uniforms.resolutionLoc, resolution);
    rlDisableShader();
    edited.linkedTime = time[0];
    edited.linkedResolution = {resolution[0], resolution[1]};
}

// The scene's first frame at the play head's scene time (0 elsewhere), drawn once at
// firstDrawDivisor of the picture's size and timed: the size it is drawn at next follows from it.
static void drawFirstFrameSmall(EditedScene &edited)
{
    const DemoFrame atHead = previewFrameAt(playground.position, frameSeconds);
    const bool onScreen = atHead.showsSecondScene == (&edited == &playground.scenes[1]);
    const int width = std::max(1, GetScreenWidth() / firstDrawDivisor);
    const int height = std::max(1, GetScreenHeight() / firstDrawDivisor);
    if (playground.smallTarget.texture.width != width || playground.smallTarget.texture.height != height) {
        if (playground.smallTarget.id != 0) UnloadRenderTexture(playground.smallTarget);
        playground.smallTarget = LoadRenderTexture(width, height);
    }
    BeginTextureMode(playground.smallTarget);
    ClearBackground(BLACK);
    waitForDrawing();
    const double started = GetTime();
    updateSceneUniforms(edited.scene, onScreen ? atHead.sceneTime : 0.0f,
                        Vector2{static_cast<float>(width), static_cast<float>(height)});
    drawScene(edited.scene);
    const double seconds = secondsDrawingSince(started);
    EndTextureMode();
    edited.drawDivisor = nextDrawDivisor(firstDrawDivisor, seconds);
    edited.fullFrameSeconds = seconds * firstDrawDivisor * firstDrawDivisor;
    edited.tooSlow = false;
}

// Judges the newest text by the scene rules, then compiles it, unless the text cannot be handed to
// a compiler, has no desktop version line, or may never finish a frame and the author has not
// asked for it: then it is said why and the last good shader stays (black where none compiled;
// an empty scene shows white, as the desktop demo shows it). Warnings are the newest text's.
static void compileHandedIn(EditedScene &edited)
{
    edited.handedIn = false;
    edited.held = false;
    edited.errors.clear();
    edited.warnings.clear();
    const std::string textProblem =
        !edited.pageProblem.empty() ? edited.pageProblem : sceneTextProblem(edited.authorText);
    const std::vector<SceneFinding> findings =
        textProblem.empty() ? sceneSourceFindings(edited.authorText) : std::vector<SceneFinding>{};
    std::vector<std::string> unfit;
    const SceneFinding *risk = nullptr;
    for (const SceneFinding &finding : findings) {
        if (finding.verdict != RuleVerdict::fine) edited.warnings.push_back(finding.words);
        if (finding.verdict == RuleVerdict::unfit) unfit.push_back(edited.fileName + " " + finding.words);
        if (finding.mayHang && risk == nullptr) risk = &finding;
    }
    const std::string kept = edited.good ? "the last version that compiled stays on screen" : "the demo shows it black";
    if (edited.authorText.empty()) {
        // raylib reads no text from an empty file and draws the scene with its default shader.
        replaceShaders(edited, LoadShaderFromMemory(nullptr, nullptr));
        edited.good = false;
        edited.errors = {edited.fileName + " " + textProblem + ": the desktop demo shows it white, as here"};
    } else if (!textProblem.empty()) {
        edited.errors = {edited.fileName + " " + textProblem + "; " + kept};
    } else if (!edited.converted) {
        edited.errors = {edited.fileName +
                         " is not compiled here, as it would not be compiled as the desktop demo "
                         "compiles it; " +
                         kept + ":"};
        edited.errors.insert(edited.errors.end(), unfit.begin(), unfit.end());
    } else if (risk != nullptr && !edited.drawRisky) {
        edited.held = true;
        edited.errors = {edited.fileName + " is held back, not drawn: " + risk->words,
                         "Drawn, a frame of it may never end: the browser would freeze this tab, or the GPU would "
                         "reset and the picture be dropped; " +
                             kept + " until you ask for it."};
    } else {
        startCollectingLog();
        Shader shader = LoadShaderFromMemory(nullptr, edited.webText.c_str());
        const std::vector<std::string> log = collectedLogLines();
        if (shader.id == 0 || shader.id == rlGetShaderIdDefault()) {
            const bool compiled = shader.id != 0;
            UnloadShader(shader);  // frees what raylib allocated for a failed load; leaves its default shader
            if (!edited.good) replaceShaders(edited, LoadShaderFromMemory(nullptr, blackScene));
            edited.errors = {edited.fileName + (compiled ? " does not link" : " does not compile") + "; " + kept + ":"};
            edited.errors.insert(edited.errors.end(), unfit.begin(), unfit.end());
            for (const std::string &message : shaderFailureMessages(edited.fileName, log))
                edited.errors.push_back(message);
        } else {
            replaceShaders(edited, shader);
            if (&edited == &playground.scenes[1]) linkUnfedCopy(edited);
            edited.good = true;
            drawFirstFrameSmall(edited);
        }
    }
    reportSceneToPage(&edited - playground.scenes, edited.good, joinLines(edited.errors).c_str(),
                      joinLines(edited.warnings).c_str(), edited.held, edited.fullFrameSeconds);
}

// Playing: the frames due by now, each run through the demo's code; the last frame holds.
static void playOn()
{
    if (playground.playback.playing) {
        const long due = playbackDueFrame(playground.playback, GetTime(), framesPerSecond, playground.marks.lastFrame);
        while (playground.position.frame < due) playground.position = nextPosition(playground.position, frameSeconds);
        if (playground.position.frame >= playground.marks.lastFrame) moveTo(playground.marks.lastFrame, false);
    }
    feedLiveTrack(playground.track, trackSeconds(playground.position.frame), playground.playback.playing);
}

// The frame at the play head, the shown scene at the size its last draw's time allows (timed, for
// the next), and the overlay over it. A scene too slow even at the smallest size pauses the picture.
static void drawPlayground()
{
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    OverlayState overlay;
    overlay.view = previewFrameAt(playground.position, frameSeconds);
    EditedScene &shown = playground.scenes[overlay.view.showsSecondScene ? 1 : 0];
    const int divisor = shown.drawDivisor;
    BeginDrawing();
    ClearBackground(BLACK);
    waitForDrawing();  // what came before is not the scene's
    const double started = GetTime();
    if (divisor == 1) {
        overlay.view = drawPreviewFrame(overlay.view, playground.scenes[0].scene, playground.scenes[1].scene,
                                        playground.scenes[1].unfed, width, height);
    } else {
        overlay.view =
            drawPreviewFrameSmaller(playground.smallTarget, overlay.view, playground.scenes[0].scene,
                                    playground.scenes[1].scene, playground.scenes[1].unfed, divisor, width, height);
    }
    const double seconds = secondsDrawingSince(started);
    shown.drawDivisor = nextDrawDivisor(divisor, seconds);
    shown.fullFrameSeconds = seconds * divisor * divisor;
    shown.tooSlow = divisor >= mostDrawDivisor && seconds > frameBudgetSeconds;
    if (shown.tooSlow && playground.playback.playing) moveTo(playground.position.frame, false);
    overlay.cutTime = playground.scenes[1].linkedTime;
    overlay.cutResolution = playground.scenes[1].linkedResolution;
    overlay.frame = playground.position.frame;
    overlay.marks = playground.marks;
    overlay.framesPerSecond = framesPerSecond;
    overlay.playing = playground.playback.playing;
    overlay.barShown = playground.barShown;
    overlay.keysShown = false;
    overlay.pointPixels = playground.pointPixels;
    // The messages and warnings are the page's, as text over the picture and in the editor.
    drawPreviewOverlay(overlay, width, height);
    EndDrawing();
    const DemoFrame &view = overlay.view;
    const bool cut = isCutFrame(view);
    reportFrameToPage(playground.position.frame, view.showsSecondScene ? 2 : 1, cut ? overlay.cutTime : view.sceneTime,
                      view.countedSeconds, view.overlay.covered ? 255 : view.overlay.fadeLevel,
                      playground.playback.playing, playground.marks.cutFrame, playground.marks.lastFrame, cut, divisor,
                      shown.fullFrameSeconds, shown.tooSlow);
}

int main()
{
    useCollectingLog();
    SetConfigFlags(FLAG_MSAA_4X_HINT);
    InitWindow(640, 360, "Morvask playground");
    if (!IsWindowReady()) return 1;
    InitAudioDevice();
    playground.soundDevice = IsAudioDeviceReady();
    const char *names[2] = {"beam2.fs", "beam3.fs"};
    for (int i = 0; i < 2; i++) {
        playground.scenes[i].fileName = names[i];
        playground.scenes[i].scene.shader = LoadShaderFromMemory(nullptr, blackScene);
        playground.scenes[i].scene.uniforms = lookUpSceneUniforms(playground.scenes[i].scene.shader);
    }
    playground.track.fileName = "sfx/ambient.mp3";
    loadLiveTrack(playground.track, readAssetFile(playground.track.fileName, 256u << 20), playground.soundDevice);
    playground.marks = findTimelineMarks(frameSeconds);
    moveTo(0, false);

    while (!WindowShouldClose()) {
        bool compiled = false;
        for (EditedScene &edited : playground.scenes) {
            if (!edited.handedIn) continue;
            compileHandedIn(edited);
            compiled = true;
        }
        // A compile stalls the loop: the picture goes on from the frame it showed, with the sound.
        if (compiled) moveTo(playground.position.frame, playground.playback.playing);
        runCommands();
        playOn();
        drawPlayground();
    }
    if (playground.smallTarget.id != 0) UnloadRenderTexture(playground.smallTarget);
    unloadLiveTrack(playground.track);
    CloseAudioDevice();
    CloseWindow();
    return 0;
}
