// A scene as the preview holds it while its file is edited: the last shader that compiled and
// linked stays on screen, and what is wrong with the file on disk is kept as messages to draw
// over it until the file compiles again. Before any version compiled, it holds what the demo
// would draw. Needs raylib with OpenGL 3.3.
#pragma once

#include <string>
#include <vector>

#include "file_watch.hpp"
#include "preview_frame.hpp"
#include "scene.hpp"

struct LiveScene {
    std::string fileName;  // as the demo reads it, "beam2.fs" or "beam3.fs"; the name on screen
    std::string path;      // the file's full path, for standard error, where editors can open it
    bool cutIn = false;    // the second scene: its first frame comes before its values
    // The last good shader; before one, what LoadShaderFromMemory returned for the file as the
    // demo loads it: raylib's default one (white) for no file or a link failure, id 0 (black under
    // raylib 6.0) for a compile failure.
    Scene scene;
    // What the cut frame draws: for the second scene, the same source linked a second time and
    // never handed a value; otherwise scene itself.
    Scene unfed;
    float linkedTime = 0.0f;  // unfed's iTime and iResolution as linked
    Vector2 linkedResolution = {0.0f, 0.0f};
    bool good = false;                        // scene holds a shader made from the author's file
    std::vector<std::string> errors;          // why the file on disk is not on screen, short names
    std::vector<std::string> reportedErrors;  // the same with the full path, for standard error
    std::vector<std::string> warnings;        // about the scene on screen
    // The window's size divided by this is the size it is drawn at next (preview_frame.hpp).
    int drawDivisor = firstDrawDivisor;
    int drawnDivisor = 1;  // the divisor it was last drawn at, and how long that took
    double drawSeconds = 0.0;
    int keptFrames = 0;   // frames drawn in a row at drawnDivisor
    int saidDivisor = 1;  // the smaller size last said on standard error
};

// Raylib's default shader, as the demo draws a scene file it could not read: white.
LiveScene startLiveScene(const std::string &fileName, const std::string &path, bool cutIn);

// Compiles the file as read, and takes it when it compiles and links. nextFrameSeconds is the
// frame time after the cut, for the check of the frame of the cut.
void loadLiveScene(LiveScene &live, const AssetFile &file, float nextFrameSeconds);
