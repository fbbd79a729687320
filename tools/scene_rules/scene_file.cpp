// Reading a scene file whole through the demo's asset check, up to the size the demo reads.
#include "scene_file.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "asset_file.hpp"
#include "scene_rules.hpp"

// Judges the size twice: before reading, to spare loading an oversized file, and on the bytes
// read, in case it grew meanwhile. After a failed read, source may hold partial text.
std::string readSceneFile(const std::string &path, std::string &source)
{
    // Comes before the open, which would block on a FIFO with no writer.
    const char *unusable = unusableAssetReason(path.c_str());
    if (unusable != nullptr) return unusable;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::string sizeProblem = error ? "" : sceneSizeProblem(size);
    if (!sizeProblem.empty()) return sizeProblem;
    std::ifstream file(path, std::ios::binary);
    if (!error) source.reserve(static_cast<size_t>(size));
    source.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (error || !file.is_open() || file.bad() || !sceneSizeProblem(source.size()).empty())
        return "cannot be read whole";
    // A file_size error, passed over earlier, cannot reach this success.
    return "";
}
