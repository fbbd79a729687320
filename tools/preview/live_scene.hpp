// A scene as the preview holds it while its file is edited: the last shader that compiled and
// linked stays on screen, and what is wrong with the file on disk is kept as messages to draw
// over it until the file compiles again. Needs raylib with OpenGL 3.3.
#pragma once

#include <string>
#include <vector>

#include "file_watch.hpp"
#include "scene.hpp"

struct LiveScene {
    std::string fileName;               // as the demo reads it, "beam2.fs" or "beam3.fs"
    bool cutIn = false;                 // the second scene: its first frame comes before its values
    Scene scene;                        // the last good shader; raylib's default one (white) before
    bool good = false;                  // scene holds a shader made from the author's file
    std::vector<std::string> errors;    // why the file on disk is not on screen; empty when it is
    std::vector<std::string> warnings;  // about the scene on screen
};

// Raylib's default shader, as the demo draws a scene it could not load: white.
LiveScene startLiveScene(const std::string &fileName, bool cutIn);

// Compiles the file as read, and takes it when it compiles and links. nextFrameSeconds is the
// frame time after the cut, for the check of the frame of the cut.
void loadLiveScene(LiveScene &live, const AssetFile &file, float nextFrameSeconds);
