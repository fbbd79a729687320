// morvask-preview: a scene author's view of the demo. It runs the demo's own clock and timeline
// in fixed frame steps in a resizable window, with the scenes and the track of a folder reloaded
// as they are saved, compile errors over the last good picture, pause, step and seek, and the
// timeline drawn along the bottom. Start it with the folder that holds beam2.fs, beam3.fs and
// sfx/ambient.mp3 (default: the working folder). Needs raylib with OpenGL 3.3.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "file_watch.hpp"
#include "live_scene.hpp"
#include "live_track.hpp"
#include "preview_frame.hpp"
#include "preview_overlay.hpp"
#include "raylib.h"
#include "raylib_log.hpp"
#include "standard_streams.hpp"

// The largest files taken: a scene is a page of text, the track a few megabytes.
constexpr std::uintmax_t sceneMostBytes = 1u << 20;
constexpr std::uintmax_t trackMostBytes = 256u << 20;
// How often the files are looked at, in seconds.
constexpr double pollSeconds = 0.25;
// The window at start, shrunk to fit a smaller monitor.
constexpr int windowWidth = 1280;
constexpr int windowHeight = 720;

struct PreviewSettings {
    int framesPerSecond = 60;
    std::string folder = ".";
};

// Playing runs the frames on raylib's clock from the frame where it last started or jumped, so
// picture and sound keep real time whatever the window's frame rate; each frame shown is exact.
struct Playback {
    bool playing = true;
    long startFrame = 0;
    double startSeconds = 0.0;  // GetTime() at startFrame
};

static int usage()
{
    std::fputs("usage: morvask-preview [--rate N] [FOLDER]\n"
               "  FOLDER     holds beam2.fs, beam3.fs and sfx/ambient.mp3 (default: the working folder)\n"
               "  --rate N   frames per second of the demo's clock (default 60), as morvask-capture -r N\n",
               stderr);
    return 2;
}

static bool readArguments(int argc, char **argv, PreviewSettings &settings)
{
    bool folderGiven = false;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
            char *end = nullptr;
            const long rate = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || rate < 1 || rate > 1000) return false;
            settings.framesPerSecond = static_cast<int>(rate);
        } else if (argv[i][0] != '-' && !folderGiven) {
            settings.folder = argv[i];
            folderGiven = true;
        } else {
            return false;
        }
    }
    return true;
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

static void say(const std::string &line)
{
    std::fprintf(stderr, "morvask-preview: %s\n", line.c_str());
}

// What a load came to, on standard error, for the terminal beside the editor.
static void reportScene(const LiveScene &live)
{
    for (const std::string &error : live.errors) say(error);
    if (!live.errors.empty()) return;
    say(live.fileName + " compiled and linked; on screen");
    for (const std::string &warning : live.warnings) say("warning: " + live.fileName + " " + warning);
}

static void reportTrack(const LiveTrack &track)
{
    say(track.problem.empty() ? track.fileName + " loaded; it plays with the timeline" : track.problem);
}

// The track's position for a frame: the frame count times the frame time, as in the demo.
static float trackSeconds(long frame, int framesPerSecond)
{
    return static_cast<float>(static_cast<double>(frame) / framesPerSecond);
}

int main(int argc, char **argv)
{
    safeguardStandardStreams();
    PreviewSettings settings;
    if (!readArguments(argc, argv, settings)) return usage();
    std::error_code error;
    if (!std::filesystem::is_directory(settings.folder, error)) {
        say("no folder " + settings.folder + ": give the folder that holds beam2.fs, beam3.fs and sfx/ambient.mp3");
        return 1;
    }
    std::filesystem::path folderPath = std::filesystem::absolute(settings.folder, error).lexically_normal();
    if (!folderPath.has_filename()) folderPath = folderPath.parent_path();
    const std::string folder = folderPath.string();
    // The demo reads its files relative to the working folder; so does the preview.
    std::filesystem::current_path(settings.folder, error);
    if (error) {
        say("cannot work in " + settings.folder + ": " + error.message());
        return 1;
    }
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
    fitWindow();
    SetWindowMinSize(320, 180);
    ClearWindowState(FLAG_WINDOW_HIDDEN);
    SetTargetFPS(rate);
    InitAudioDevice();
    const bool soundDevice = IsAudioDeviceReady();

    LiveScene scenes[2] = {startLiveScene("beam2.fs", false), startLiveScene("beam3.fs", true)};
    WatchedFile sceneFiles[2] = {watchFile("beam2.fs", sceneMostBytes), watchFile("beam3.fs", sceneMostBytes)};
    for (int i = 0; i < 2; i++) {
        loadLiveScene(scenes[i], sceneFiles[i].taken, frameSeconds);
        reportScene(scenes[i]);
    }
    LiveTrack track;
    track.fileName = "sfx/ambient.mp3";
    WatchedFile trackFile = watchFile(track.fileName, trackMostBytes);
    loadLiveTrack(track, trackFile.taken, soundDevice);
    reportTrack(track);

    const TimelineMarks marks = findTimelineMarks(frameSeconds);
    PreviewPosition position;
    Playback playback;
    bool barShown = true;
    double lastPoll = GetTime();

    // Every jump, start and stop of the picture goes through here, so the sound follows it.
    auto moveTo = [&](long frame, bool playing) {
        if (frame < 0) frame = 0;
        if (frame > marks.lastFrame) frame = marks.lastFrame;
        if (frame != position.frame) position = seekToFrame(frame, frameSeconds);
        playback = {playing, position.frame, GetTime()};
        placeLiveTrack(track, trackSeconds(position.frame, rate), playing);
    };
    moveTo(0, true);

    while (!WindowShouldClose()) {
        // Saved files, a few times a second. A load stalls the loop, so the picture goes on from
        // the frame it showed, and the sound is put back with it.
        if (GetTime() - lastPoll >= pollSeconds) {
            lastPoll = GetTime();
            bool loaded = false;
            for (int i = 0; i < 2; i++) {
                if (!pollWatchedFile(sceneFiles[i])) continue;
                loadLiveScene(scenes[i], sceneFiles[i].taken, frameSeconds);
                reportScene(scenes[i]);
                loaded = true;
            }
            if (pollWatchedFile(trackFile)) {
                loadLiveTrack(track, trackFile.taken, soundDevice);
                reportTrack(track);
                loaded = true;
            }
            if (loaded) moveTo(position.frame, playback.playing);
        }

        // Keys, from raylib's queue of presses, so that a key released within the frame it was
        // pressed in counts too; Shift counts when it is held, was let go since the last frame,
        // or was pressed earlier in this one. Each jump lands on its frame before it is drawn.
        bool shift = IsKeyDown(KEY_LEFT_SHIFT) || IsKeyDown(KEY_RIGHT_SHIFT) || IsKeyReleased(KEY_LEFT_SHIFT) ||
                     IsKeyReleased(KEY_RIGHT_SHIFT);
        for (int key = GetKeyPressed(); key != 0; key = GetKeyPressed()) {
            const long step = shift ? 1 : rate;
            switch (key) {
            case KEY_LEFT_SHIFT:
            case KEY_RIGHT_SHIFT:
                shift = true;
                break;
            case KEY_SPACE:
                if (playback.playing) {
                    moveTo(position.frame, false);
                } else {
                    moveTo(position.frame >= marks.lastFrame ? 0 : position.frame, true);
                }
                break;
            case KEY_LEFT:
                moveTo(position.frame - step, playback.playing);
                break;
            case KEY_RIGHT:
                moveTo(position.frame + step, playback.playing);
                break;
            case KEY_HOME:
            case KEY_ONE:
            case KEY_KP_1:
                moveTo(0, playback.playing);
                break;
            case KEY_TWO:
            case KEY_KP_2:
                moveTo(marks.cutFrame, playback.playing);
                break;
            case KEY_H:
                barShown = !barShown;
                break;
            case KEY_F11:
                ToggleBorderlessWindowed();
                break;
            default:
                break;
            }
        }
        // A held arrow key repeats.
        const long step = shift ? 1 : rate;
        if (IsKeyPressedRepeat(KEY_LEFT)) moveTo(position.frame - step, playback.playing);
        if (IsKeyPressedRepeat(KEY_RIGHT)) moveTo(position.frame + step, playback.playing);

        // Playing: the frames due by now, each run through the demo's code; the last one holds.
        if (playback.playing) {
            const double elapsed = GetTime() - playback.startSeconds;
            long due = playback.startFrame + static_cast<long>(std::floor(elapsed * rate));
            if (due > marks.lastFrame) due = marks.lastFrame;
            while (position.frame < due) position = nextPosition(position, frameSeconds);
            if (position.frame >= marks.lastFrame) moveTo(marks.lastFrame, false);
        }
        feedLiveTrack(track, trackSeconds(position.frame, rate), playback.playing);

        const int width = GetScreenWidth();
        const int height = GetScreenHeight();
        BeginDrawing();
        ClearBackground(BLACK);
        OverlayState overlay;
        overlay.view = drawDemoFrame(position, frameSeconds, scenes[0].scene, scenes[1].scene, width, height);
        overlay.frame = position.frame;
        overlay.marks = marks;
        overlay.framesPerSecond = rate;
        overlay.playing = playback.playing;
        overlay.barShown = barShown;
        for (const LiveScene &live : scenes) {
            if (!live.errors.empty()) overlay.problems.push_back(live.errors);
            for (const std::string &warning : live.warnings) overlay.warnings.push_back(live.fileName + " " + warning);
        }
        if (!track.problem.empty()) {
            if (soundDevice) overlay.problems.push_back({track.problem});
            if (!soundDevice) overlay.warnings.push_back(track.problem);
        }
        drawPreviewOverlay(overlay, width, height);
        EndDrawing();
    }

    unloadLiveTrack(track);
    CloseAudioDevice();
    CloseWindow();
    return 0;
}
