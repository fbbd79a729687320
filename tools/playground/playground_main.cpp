// The scene playground's picture: the demo's clock, timeline and frame, stepped in fixed frames as
// the preview steps them and drawn with the preview's overlay, with the scenes handed in by the
// page's editor instead of read from files, and what the frame shows reported back to the page.
// Built for the web only (platform/web/platform.cmake). Needs raylib for the web and emscripten.
#include <emscripten.h>

#include <cmath>
#include <string>
#include <vector>

#include "file_watch.hpp"
#include "live_track.hpp"
#include "preview_frame.hpp"
#include "preview_overlay.hpp"
#include "raylib.h"
#include "raylib_log.hpp"
#include "rlgl.h"
#include "scene_rules.hpp"
#include "shader_messages.hpp"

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
    bool handedIn = false;   // new text waits to be compiled before the next frame
    std::string webText;     // as WebGL compiles it (GLSL ES 3.00, line for line the author's)
    std::string authorText;  // as written, for the scene rules
};

// The page's buttons and the picture's keys, as the page sends them.
enum PlaygroundCommand { togglePlay = 0, stepFrames = 1, goToFrame = 2, goToSecondScene = 3, toggleBar = 4 };

struct Playback {
    bool playing = false;
    long startFrame = 0;
    double startSeconds = 0.0;  // GetTime() at startFrame
};

struct Playground {
    TimelineMarks marks;
    PreviewPosition position;
    Playback playback;
    bool barShown = true;
    EditedScene scenes[2];
    LiveTrack track;
    bool soundDevice = false;
    std::vector<std::pair<int, long>> commands;
};

static Playground playground;

EM_JS(void, reportFrameToPage,
      (long frame, int scene, double sceneTime, double countedSeconds, int fadeLevel, int playing, long cutFrame,
       long lastFrame),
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
                  lastFrame : lastFrame
              });
      });

EM_JS(void, reportSceneToPage, (int index, int good, const char *errors, const char *warnings), {
    if (Module.onPlaygroundScene)
        Module.onPlaygroundScene(index, good != 0, UTF8ToString(errors), UTF8ToString(warnings));
});

static std::string joinLines(const std::vector<std::string> &lines)
{
    std::string joined;
    for (const std::string &line : lines) joined += line + "\n";
    return joined;
}

extern "C" {

// The editor's text for scene 0 (beam2.fs) or 1 (beam3.fs), compiled before the next frame.
EMSCRIPTEN_KEEPALIVE void playgroundHandInScene(int index, const char *webText, const char *authorText)
{
    if (index < 0 || index > 1) return;
    EditedScene &edited = playground.scenes[index];
    edited.webText = webText;
    edited.authorText = authorText;
    edited.handedIn = true;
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

// Compiles the newest text; a failure keeps the last good shader, or black where none compiled.
static void compileHandedIn(EditedScene &edited)
{
    edited.handedIn = false;
    const std::string textProblem = sceneTextProblem(edited.authorText);
    startCollectingLog();
    Shader shader = textProblem.empty() ? LoadShaderFromMemory(nullptr, edited.webText.c_str()) : Shader{};
    const std::vector<std::string> log = collectedLogLines();
    if (shader.id == 0 || shader.id == rlGetShaderIdDefault()) {
        const bool compiled = shader.id != 0;
        UnloadShader(shader);  // frees what raylib allocated for a failed load; leaves its default shader
        const std::string kept =
            edited.good ? "the last version that compiled stays on screen" : "the demo shows it black";
        if (!textProblem.empty()) {
            edited.errors = {edited.fileName + " " + textProblem + "; " + kept};
        } else {
            edited.errors = {edited.fileName + (compiled ? " does not link" : " does not compile") + "; " + kept + ":"};
            for (const std::string &message : shaderFailureMessages(edited.fileName, log))
                edited.errors.push_back(message);
        }
    } else {
        if (edited.unfed.shader.id != edited.scene.shader.id) UnloadShader(edited.unfed.shader);
        UnloadShader(edited.scene.shader);
        edited.scene.shader = shader;
        edited.scene.uniforms = lookUpSceneUniforms(shader);
        edited.unfed = edited.scene;
        if (&edited == &playground.scenes[1]) {
            startCollectingLog();
            const Shader copy = LoadShaderFromMemory(nullptr, edited.webText.c_str());
            collectedLogLines();
            if (copy.id != 0 && copy.id != rlGetShaderIdDefault()) edited.unfed = {copy, lookUpSceneUniforms(copy)};
        }
        edited.good = true;
        edited.errors.clear();
        // The rules on the author's text; the frame of the cut is judged by the checker and the
        // preview, which render it into a float target WebGL 2 cannot read back.
        edited.warnings.clear();
        for (const SceneFinding &finding : sceneSourceFindings(edited.authorText))
            if (finding.verdict != RuleVerdict::fine) edited.warnings.push_back(finding.words);
    }
    reportSceneToPage(&edited - playground.scenes, edited.good, joinLines(edited.errors).c_str(),
                      joinLines(edited.warnings).c_str());
}

// Playing: the frames due by now, each run through the demo's code; the last frame holds.
static void playOn()
{
    const Playback playback = playground.playback;
    if (playback.playing) {
        const double elapsed = GetTime() - playback.startSeconds;
        long due = playback.startFrame + static_cast<long>(std::floor(elapsed * framesPerSecond));
        if (due > playground.marks.lastFrame) due = playground.marks.lastFrame;
        while (playground.position.frame < due) playground.position = nextPosition(playground.position, frameSeconds);
        if (playground.position.frame >= playground.marks.lastFrame) moveTo(playground.marks.lastFrame, false);
    }
    feedLiveTrack(playground.track, trackSeconds(playground.position.frame), playground.playback.playing);
}

static void drawPlayground()
{
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    BeginDrawing();
    ClearBackground(BLACK);
    OverlayState overlay;
    overlay.view = drawPreviewFrame(previewFrameAt(playground.position, frameSeconds), playground.scenes[0].scene,
                                    playground.scenes[1].scene, playground.scenes[1].unfed, width, height);
    overlay.frame = playground.position.frame;
    overlay.marks = playground.marks;
    overlay.framesPerSecond = framesPerSecond;
    overlay.playing = playground.playback.playing;
    overlay.barShown = playground.barShown;
    overlay.keysShown = false;
    // The messages and warnings are the page's, as text over the picture and in the editor.
    drawPreviewOverlay(overlay, width, height);
    EndDrawing();
    const DemoFrame &view = overlay.view;
    reportFrameToPage(playground.position.frame, view.showsSecondScene ? 2 : 1, view.sceneTime, view.countedSeconds,
                      view.overlay.covered ? 255 : view.overlay.fadeLevel, playground.playback.playing,
                      playground.marks.cutFrame, playground.marks.lastFrame);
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
    unloadLiveTrack(playground.track);
    CloseAudioDevice();
    CloseWindow();
    return 0;
}
