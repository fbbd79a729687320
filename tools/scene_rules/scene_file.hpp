// Reading a scene file for the scene rules' programs (scene_rules, convert_scene): through the
// demo's own asset check, so that a FIFO, a device or a folder is refused as the demo refuses it,
// and whole, up to a size larger than any scene a person writes. Needs the demo's core.
#pragma once

#include <string>

// Larger than any scene a person writes, small enough to read whole.
constexpr long long sceneFileMostBytes = 16 << 20;

// The whole file in source, or "" with the reason, such as "does not exist or cannot be reached".
std::string readSceneFile(const std::string &path, std::string &source);
