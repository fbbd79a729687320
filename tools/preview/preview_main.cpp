// morvask-preview: a scene author's view of the demo. It runs the demo's own clock and timeline
// in fixed frame steps in a resizable window, with the scenes and the track of a folder reloaded
// as they are saved, compile errors over the last good picture, pause, step and seek, and the
// timeline drawn along the bottom. Start it with the folder that holds beam2.fs, beam3.fs and
// sfx/ambient.mp3 (default: the working folder), which it follows by its path. Needs raylib
// with OpenGL 3.3.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "file_watch.hpp"
#include "gl_calls.hpp"
#include "live_scene.hpp"
#include "live_track.hpp"
#include "picture_key.hpp"
#include "preview_frame.hpp"
#include "preview_overlay.hpp"
#include "raylib.h"
#include "raylib_log.hpp"
#include "rlgl.h"
#include "scene_rules.hpp"
#include "smaller_picture.hpp"
#include "standard_streams.hpp"
#include "window_refresh.hpp"

// The largest track taken, a few megabytes as a rule; a scene is taken up to the size the demo
// reads (the scene rules' sceneMostBytes).
constexpr std::uintmax_t trackMostBytes = 256u << 20;
// How often the files are looked at, in seconds.
constexpr double pollSeconds = 0.1;
// The window at start, shrunk to fit a smaller monitor.
constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;

struct PreviewSettings {
    int framesPerSecond = 60;
    std::string folder = ".";
    bool help = false;
};

// What the picture on screen comes from, besides the scenes' frame: while it holds and the
// preview is paused, the picture is not drawn again and the preview waits for input and files.
struct ShownPicture {
    long frame = -1;
    bool playing = false;
    bool barShown = false;
    int width = 0;
    int height = 0;
    bool noticeShown = false;
    bool settling = false;  // a scene's drawing size is still being found
    long changes = 0;       // files taken and the folder gone or back, so far
    Vector2 mouse = {};
    int mouseButtons = 0;
    float wheel = 0.0f;
};

// Everything the preview holds while it runs.
struct Preview {
    int framesPerSecond = 60;
    float frameSeconds = 0.0f;
    TimelineMarks marks;
    PreviewPosition position;
    Playback playback = {true, 0, 0.0};  // the preview plays from its start
    long droppedFrames = 0;              // since the last seek or play
    bool barShown = true;
    bool soundDevice = false;
    LiveScene scenes[2];
    WatchedFile sceneFiles[2];
    LiveTrack track;
    WatchedFile trackFile;
    double lastPoll = 0.0;
    // The files are followed by their paths in the folder named at the start, so that a folder
    // replaced at that path (a branch switch, a sync tool) is followed too.
    std::string folder;
    bool folderGone = false;
    RenderTexture2D smallTarget = {};  // where a costly scene is drawn smaller
    std::string picturesFolder;        // where F12 saves, a folder of the scene folder's
    std::string pictureNotice;         // what the last F12 came to, on screen for a while
    double pictureNoticeUntil = 0.0;
    long fileChanges = 0;      // files taken and the folder gone or back, so far
    ShownPicture shown;        // what the picture on screen was drawn from
    bool draggingBar = false;  // the mouse went down on the timeline bar and is held
};

static void printUsage(std::FILE *stream)
{
    std::fputs("usage: morvask-preview [--rate N] [--] [FOLDER]\n"
               "  FOLDER     holds beam2.fs, beam3.fs and sfx/ambient.mp3 (default: the working folder)\n"
               "  --rate N   frames per second of the demo's clock, from 1 to 1000 (default 60), as\n"
               "             morvask-capture -r N\n"
               "  --help, -h this text\n"
               "  --         ends the options, for a folder whose name starts with a dash\n"
               "Frames are numbered from 0, the demo's first frame (0 s long on a display); the video of\n"
               "morvask-capture, whose every frame lasts a frame time, starts at frame 1.\n",
               stream);
}

// What was wrong with the arguments, or "" when they are right.
static std::string readArguments(int argc, char **argv, PreviewSettings &settings)
{
    bool folderGiven = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const std::string argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
            settings.help = true;
        } else if (!optionsEnded && argument == "--rate") {
            if (i + 1 >= argc) return "--rate needs a number from 1 to 1000";
            const std::string value = argv[++i];
            char *end = nullptr;
            const long rate = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || rate < 1 || rate > 1000)
                return "--rate " + value + ": not a number from 1 to 1000";
            settings.framesPerSecond = static_cast<int>(rate);
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            return argument + ": no such option (put -- before a folder whose name starts with a dash)";
        } else if (folderGiven) {
            return argument + ": one folder only, and " + settings.folder + " was given";
        } else {
            settings.folder = argument;
            folderGiven = true;
        }
    }
    return "";
}

// A window that fits on a smaller monitor, in its middle.
static void fitWindow()
{
    const int monitor = GetCurrentMonitor();
    const int monitorWidth = GetMonitorWidth(monitor);
    const int monitorHeight = GetMonitorHeight(monitor);
    if (monitorWidth <= 0 || monitorHeight <= 0) return;
    int width = windowWidth;
    int height = windowHeight;
    if (width > monitorWidth * 9 / 10 || height > monitorHeight * 9 / 10) {
        width = monitorWidth * 4 / 5;
        height = width * 9 / 16;
        if (height > monitorHeight * 4 / 5) {
            height = monitorHeight * 4 / 5;
            width = height * 16 / 9;
        }
        SetWindowSize(width, height);
    }
    const Vector2 corner = GetMonitorPosition(monitor);
    SetWindowPosition(static_cast<int>(corner.x) + (monitorWidth - width) / 2,
                      static_cast<int>(corner.y) + (monitorHeight - height) / 2);
}

// One line on standard error; a control character in it (a line break in a folder's name, a
// compiler quoting a scene's bytes) is printed as "?", so that each message stays one line.
static void say(const std::string &line)
{
    std::string shown = line;
    for (char &c : shown)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
    std::fprintf(stderr, "morvask-preview: %s\n", shown.c_str());
}

static std::string folderGoneMessage(const Preview &preview)
{
    return "the folder " + preview.folder + " is gone; the last pictures stay until a folder is back at its path";
}

// What a load came to, on standard error, for the terminal beside the editor.
static void reportScene(const LiveScene &live)
{
    for (const std::string &error : live.reportedErrors) say(error);
    if (!live.errors.empty()) return;
    say(live.path + " compiled and linked; on screen");
    for (const std::string &warning : live.warnings) say("warning: " + live.path + " " + warning);
}

static void reportTrack(const LiveTrack &track)
{
    say(track.problem.empty() ? track.fileName + " loaded; it plays with the timeline" : track.problem);
}

// The track's position for a frame: the frame count times the frame time, as in the demo.
static float trackSeconds(const Preview &preview)
{
    return static_cast<float>(static_cast<double>(preview.position.frame) / preview.framesPerSecond);
}

// Every jump, start and stop of the picture goes through here, so that the sound follows it.
static void moveTo(Preview &preview, long frame, bool playing)
{
    if (frame < 0) frame = 0;
    if (frame > preview.marks.lastFrame) frame = preview.marks.lastFrame;
    if (frame != preview.position.frame) preview.position = seekToFrame(frame, preview.frameSeconds);
    preview.playback = {playing, preview.position.frame, GetTime()};
    preview.droppedFrames = 0;
    placeLiveTrack(preview.track, trackSeconds(preview), playing);
}

// Saved files, a few times a second. A load stalls the loop, so the picture goes on from the
// frame it showed, and the sound is put back with it.
// Whether the folder is there, said when that changes; while it is gone nothing is taken from
// it, so the last pictures stay.
static bool followFolder(Preview &preview)
{
    std::error_code error;
    const bool there = std::filesystem::is_directory(preview.folder, error);
    if (there != preview.folderGone) return there;
    preview.folderGone = !there;
    say(there ? "the folder " + preview.folder + " is back; its files are followed again" : folderGoneMessage(preview));
    return there;
}

static void takeSavedFiles(Preview &preview)
{
    if (GetTime() - preview.lastPoll < pollSeconds) return;
    preview.lastPoll = GetTime();
    const bool wasGone = preview.folderGone;
    const bool there = followFolder(preview);
    if (preview.folderGone != wasGone) preview.fileChanges++;
    if (!there) return;
    // One file at most each frame: a load stalls the loop (a scene is compiled and probed, the
    // track decoded and sought), and the frame that ends between two loads answers Escape and
    // the other keys. The rest are looked at again on the next frame.
    bool loaded = false;
    for (int i = 0; i < 2 && !loaded; i++) {
        if (!pollWatchedFile(preview.sceneFiles[i], GetTime())) continue;
        loadLiveScene(preview.scenes[i], preview.sceneFiles[i].taken, preview.frameSeconds);
        reportScene(preview.scenes[i]);
        loaded = true;
    }
    if (!loaded && pollWatchedFile(preview.trackFile, GetTime())) {
        loadLiveTrack(preview.track, preview.trackFile.taken, preview.soundDevice);
        reportTrack(preview.track);
        loaded = true;
    }
    if (!loaded) return;
    moveTo(preview, preview.position.frame, preview.playback.playing);
    preview.fileChanges++;
    preview.lastPoll = GetTime() - pollSeconds;
}

// Keys, from raylib's queue of presses, so that a key released within the frame it was pressed
// in counts too; Shift counts when it is held, was let go since the last frame, or was pressed
// earlier in this one. Each jump lands on its frame before the frame is drawn.
static void followKeys(Preview &preview)
{
    bool shift = IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT) || IsKeyReleased(KEY_LEFT_SHIFT) ||
                 IsKeyReleased(KEY_RIGHT_SHIFT);
    for (int key = GetKeyPressed(); key != 0; key = GetKeyPressed()) {
        const long frame = preview.position.frame;
        const bool playing = preview.playback.playing;
        const long step = shift ? 1 : preview.framesPerSecond;
        switch (key) {
        case KEY_LEFT_SHIFT:
        case KEY_RIGHT_SHIFT:
            shift = true;
            break;
        case KEY_SPACE:
            // Played to the end, it starts again.
            if (playing) moveTo(preview, frame, false);
            if (!playing) moveTo(preview, frame >= preview.marks.lastFrame ? 0 : frame, true);
            break;
        case KEY_LEFT:
            moveTo(preview, frame - step, playing);
            break;
        case KEY_RIGHT:
            moveTo(preview, frame + step, playing);
            break;
        case KEY_HOME:
        case KEY_ONE:
        case KEY_KP_1:
            moveTo(preview, 0, playing);
            break;
        case KEY_TWO:
        case KEY_KP_2:
            moveTo(preview, preview.marks.cutFrame, playing);
            break;
        case KEY_H:
            preview.barShown = !preview.barShown;
            break;
        case KEY_F11:
            ToggleBorderlessWindowed();
            break;
        default:
            break;
        }
    }
    // A held arrow key repeats.
    const long step = shift ? 1 : preview.framesPerSecond;
    const bool playing = preview.playback.playing;
    if (IsKeyPressedRepeat(KEY_LEFT)) moveTo(preview, preview.position.frame - step, playing);
    if (IsKeyPressedRepeat(KEY_RIGHT)) moveTo(preview, preview.position.frame + step, playing);
}

// The timeline bar seeks: a click on it goes to the frame under the mouse, and a drag that
// started on it follows the mouse, playing or paused as before.
static void seekByTimelineBar(Preview &preview)
{
    OverlayState bar;
    bar.marks = preview.marks;
    bar.barShown = preview.barShown;
    bar.picturesFolder = preview.picturesFolder;
    const TimelineBarPlace place = timelineBarPlace(bar, GetScreenWidth(), GetScreenHeight());
    const Vector2 mouse = GetMousePosition();
    if (IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) preview.draggingBar = isOnTimelineBar(bar, place, mouse.y);
    if (!IsMouseButtonDown(MOUSE_BUTTON_LEFT) && !IsMouseButtonPressed(MOUSE_BUTTON_LEFT)) preview.draggingBar = false;
    if (!preview.draggingBar) return;
    const long frame = timelineFrameAt(place, preview.marks.lastFrame, mouse.x);
    if (frame != preview.position.frame) moveTo(preview, frame, preview.playback.playing);
}

// Playing: the frames due by now, each run through the demo's code; the last frame holds.
static void playOn(Preview &preview)
{
    if (preview.playback.playing) {
        const long due =
            playbackDueFrame(preview.playback, GetTime(), preview.framesPerSecond, preview.marks.lastFrame);
        // Every frame but the last of a catch-up is skipped.
        if (due > preview.position.frame + 1) preview.droppedFrames += due - preview.position.frame - 1;
        while (preview.position.frame < due) preview.position = nextPosition(preview.position, preview.frameSeconds);
        if (preview.position.frame >= preview.marks.lastFrame) moveTo(preview, preview.marks.lastFrame, false);
    }
    feedLiveTrack(preview.track, trackSeconds(preview), preview.playback.playing);
}

// The frame drawn smaller, copied to the window as it is. view comes in as stepped and goes out
// as drawn, with the smaller size as its resolution.
static void drawSmaller(Preview &preview, DemoFrame &view, int divisor, int width, int height)
{
    view = drawPreviewFrameSmaller(preview.smallTarget, view, preview.scenes[0].scene, preview.scenes[1].scene,
                                   preview.scenes[1].unfed, divisor, width, height);
}

// Why a scene is drawn smaller, on screen and once on standard error.
static std::string smallerMessage(const LiveScene &live, int width, int height)
{
    const int divisor = live.drawnDivisor;
    const double fullSeconds = live.drawSeconds * divisor * divisor;
    char text[256];
    std::snprintf(text, sizeof text,
                  "%s is drawn at %dx%d, 1/%d of the window's size, and scaled up: a frame at full size would "
                  "take about %.1f s here, and the preview would not answer its keys",
                  live.fileName.c_str(), std::max(1, width / divisor), std::max(1, height / divisor), divisor,
                  fullSeconds);
    return text;
}

// F12: the picture as drawn so far, without the overlay; said on standard error and on screen.
static void savePicture(Preview &preview, const std::string &sceneName)
{
    const SavedPicture saved = saveScreenPicture(preview.picturesFolder, sceneName, preview.position.frame);
    preview.pictureNotice =
        saved.path.empty() ? "F12: cannot save a picture: " + saved.problem : "F12: saved " + saved.path;
    preview.pictureNoticeUntil = GetTime() + 5.0;
    say(preview.pictureNotice);
}

// The demo's frame at the play head, timed, and the overlay over it.
static void drawPreview(Preview &preview)
{
    const int width = GetScreenWidth();
    const int height = GetScreenHeight();
    OverlayState overlay;
    overlay.view = previewFrameAt(preview.position, preview.frameSeconds);
    const bool secondScene = overlay.view.showsSecondScene;
    LiveScene &shownScene = preview.scenes[secondScene ? 1 : 0];
    const int divisor = shownScene.drawDivisor;
    BeginDrawing();
    ClearBackground(BLACK);
    const double started = GetTime();
    if (divisor == 1) {
        overlay.view = drawPreviewFrame(overlay.view, preview.scenes[0].scene, preview.scenes[1].scene,
                                        preview.scenes[1].unfed, width, height);
    } else {
        drawSmaller(preview, overlay.view, divisor, width, height);
    }
    finishDrawing();
    shownScene.drawSeconds = GetTime() - started;
    if (pictureKeyPressed()) savePicture(preview, secondScene ? "beam3" : "beam2");
    shownScene.keptFrames = shownScene.drawnDivisor == divisor ? shownScene.keptFrames + 1 : 1;
    shownScene.drawnDivisor = divisor;
    shownScene.drawDivisor = nextDrawDivisor(divisor, shownScene.drawSeconds);
    // Said once the size has held for a few frames (the first draw of a scene also compiles it
    // for the processor on a software renderer), and again when it settles elsewhere.
    if (shownScene.keptFrames >= 3 && divisor != shownScene.saidDivisor) {
        if (divisor > 1) say(smallerMessage(shownScene, width, height));
        shownScene.saidDivisor = divisor;
    }

    overlay.cutTime = preview.scenes[1].linkedTime;
    overlay.cutResolution = preview.scenes[1].linkedResolution;
    overlay.frame = preview.position.frame;
    overlay.marks = preview.marks;
    overlay.framesPerSecond = preview.framesPerSecond;
    overlay.playing = preview.playback.playing;
    overlay.barShown = preview.barShown;
    if (preview.folderGone) overlay.problems.push_back({folderGoneMessage(preview)});
    for (const LiveScene &live : preview.scenes) {
        if (!live.errors.empty()) overlay.problems.push_back(live.errors);
        for (const std::string &warning : live.warnings) overlay.warnings.push_back(live.fileName + " " + warning);
    }
    if (shownScene.drawnDivisor > 1) overlay.warnings.push_back(smallerMessage(shownScene, width, height));
    if (GetTime() < preview.pictureNoticeUntil) overlay.notices.push_back(preview.pictureNotice);
    overlay.picturesFolder = preview.picturesFolder;
    // The picture goes on without the track: a warning, which H hides.
    if (!preview.track.problem.empty()) overlay.warnings.push_back(preview.track.problem);
    overlay.frameMilliseconds = 1000.0 * GetFrameTime();
    overlay.droppedFrames = preview.droppedFrames;
    drawPreviewOverlay(overlay, width, height);
    EndDrawing();
}

static ShownPicture shownPicture(const Preview &preview)
{
    ShownPicture shown;
    shown.frame = preview.position.frame;
    shown.playing = preview.playback.playing;
    shown.barShown = preview.barShown;
    shown.width = GetScreenWidth();
    shown.height = GetScreenHeight();
    shown.noticeShown = GetTime() < preview.pictureNoticeUntil;
    const bool secondScene = previewFrameAt(preview.position, preview.frameSeconds).showsSecondScene;
    shown.settling = preview.scenes[secondScene ? 1 : 0].keptFrames < 3;
    shown.changes = preview.fileChanges;
    shown.mouse = GetMousePosition();
    for (int button = MOUSE_BUTTON_LEFT; button <= MOUSE_BUTTON_MIDDLE; button++)
        if (IsMouseButtonDown(button)) shown.mouseButtons |= 1 << button;
    shown.wheel = GetMouseWheelMove();
    return shown;
}

static bool samePicture(const ShownPicture &a, const ShownPicture &b)
{
    return a.frame == b.frame && a.playing == b.playing && a.barShown == b.barShown && a.width == b.width &&
           a.height == b.height && a.noticeShown == b.noticeShown && !a.settling && !b.settling &&
           a.changes == b.changes && a.mouse.x == b.mouse.x && a.mouse.y == b.mouse.y &&
           a.mouseButtons == b.mouseButtons && a.wheel == 0.0f && b.wheel == 0.0f;
}

// The frame drawn, unless the preview is paused, nothing its picture comes from has changed since
// it was last drawn and the window has not lost it: then it waits a frame's time for input and
// files instead, drawing nothing, so that a paused preview leaves the processor idle.
static void drawPreviewIfChanged(Preview &preview)
{
    const ShownPicture shown = shownPicture(preview);
    const bool refresh = windowRefreshAsked();
    if (!preview.playback.playing && !pictureKeyWaiting() && !refresh && samePicture(shown, preview.shown)) {
        WaitTime(preview.frameSeconds);
        PollInputEvents();
        return;
    }
    drawPreview(preview);
    preview.shown = shown;
}

int main(int argc, char **argv)
{
    safeguardStandardStreams();
    PreviewSettings settings;
    const std::string wrong = readArguments(argc, argv, settings);
    if (!wrong.empty()) {
        say(wrong);
        printUsage(stderr);
        return 2;
    }
    if (settings.help) {
        printUsage(stdout);
        return 0;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(settings.folder, error)) {
        say("no folder " + settings.folder + ": give the folder that holds beam2.fs, beam3.fs and sfx/ambient.mp3");
        return 1;
    }
    std::filesystem::path folderPath = std::filesystem::absolute(settings.folder, error).lexically_normal();
    if (!folderPath.has_filename()) folderPath = folderPath.parent_path();
    const std::string folder = folderPath.string();
    const int rate = settings.framesPerSecond;
    // As raylib's frame time is a float of the measured double, and morvask-capture's is too.
    const float frameSeconds = static_cast<float>(1.0 / rate);

    useCollectingLog();
    // Hidden until it is sized and placed, so that it never shows larger than the monitor.
    SetConfigFlags(FLAG_WINDOW_RESIZABLE | FLAG_WINDOW_HIDDEN | FLAG_VSYNC_HINT | FLAG_MSAA_4X_HINT);
    InitWindow(windowWidth, windowHeight, ("Morvask preview - " + folder).c_str());
    if (!IsWindowReady()) {
        say("cannot open an OpenGL 3.3 window; see the log above");
        return 1;
    }
    takeOverPictureKey();
    followWindowRefresh();
    fitWindow();
    SetWindowMinSize(320, 180);
    ClearWindowState(FLAG_WINDOW_HIDDEN);
    SetTargetFPS(rate);
    InitAudioDevice();

    Preview preview;
    preview.folder = folder;
    preview.picturesFolder = folder + "/pictures";
    preview.framesPerSecond = rate;
    preview.frameSeconds = frameSeconds;
    preview.soundDevice = IsAudioDeviceReady();
    const char *sceneNames[2] = {"beam2.fs", "beam3.fs"};
    for (int i = 0; i < 2; i++) {
        // Only the second scene is cut in, before its first values.
        preview.scenes[i] = startLiveScene(sceneNames[i], folder + "/" + sceneNames[i], i == 1);
        preview.sceneFiles[i] = watchFile(preview.scenes[i].path, sceneMostBytes);
        loadLiveScene(preview.scenes[i], preview.sceneFiles[i].taken, frameSeconds);
        reportScene(preview.scenes[i]);
    }
    preview.track.fileName = "sfx/ambient.mp3";
    preview.trackFile = watchFile(folder + "/" + preview.track.fileName, trackMostBytes);
    loadLiveTrack(preview.track, preview.trackFile.taken, preview.soundDevice);
    reportTrack(preview.track);
    preview.marks = findTimelineMarks(frameSeconds);
    preview.lastPoll = GetTime();
    // Frame 0 is drawn once before the clock and the track start (the driver compiles a scene for
    // the processor at its first draw), so that the score starts with the picture at frame 0.
    moveTo(preview, 0, false);
    drawPreview(preview);
    moveTo(preview, 0, true);

    while (!WindowShouldClose()) {
        takeSavedFiles(preview);
        followKeys(preview);
        seekByTimelineBar(preview);
        playOn(preview);
        drawPreviewIfChanged(preview);
    }

    if (preview.smallTarget.id != 0) UnloadRenderTexture(preview.smallTarget);
    unloadLiveTrack(preview.track);
    CloseAudioDevice();
    CloseWindow();
    return 0;
}
