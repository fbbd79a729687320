// Reading a scene file for the scene rules' programs (scene_rules, convert_scene): through the
// demo's own asset check, so that a FIFO, a device or a folder is refused as the demo refuses it,
// and whole, up to the size the demo reads (sceneMostBytes). Needs the demo's core.
#pragma once

#include <string>

// The whole file in source, or "" with the reason, such as "does not exist or cannot be reached".
std::string readSceneFile(const std::string &path, std::string &source);
