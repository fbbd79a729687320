// Reading a scene file whole through the demo's asset check.
#include "scene_file.hpp"

#include <fstream>
#include <sstream>

#include "asset_file.hpp"

std::string readSceneFile(const std::string &path, std::string &source)
{
    const char *unusable = unusableAssetReason(path.c_str());
    if (unusable != nullptr) return unusable;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    source = text.str();
    if (!file || static_cast<long long>(source.size()) > sceneFileMostBytes) return "cannot be read whole";
    return "";
}
