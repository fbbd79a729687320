// Telling regular asset files from everything else a path may name, with std::filesystem.
#include "asset_file.hpp"

#include <filesystem>
#include <system_error>

const char *loadableAssetPath(const char *path)
{
    // An error (nothing there, no permission, a loop of links) leaves the type "none" or
    // "not found", and raylib's own open of the path meets the same error and reports it.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return nullptr;
    return path;
}

const char *unusableAssetReason(const char *path)
{
    if (loadableAssetPath(path) == nullptr) return "is not a regular file (a folder, a FIFO, a pipe or a device)";
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return "does not exist or cannot be reached";
    return nullptr;
}
