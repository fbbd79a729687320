// Noticing that an asset file was saved, by polling its size and modification time: a change is
// taken once it has held still for a quarter of a second of wall time, and only when the file
// then reads differently from what was taken before. Editors that write in place, rename over the
// file, or delete and recreate it all change the stamp. Standard C++ (std::filesystem) only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// How an asset file read.
enum class AssetStatus {
    loaded,      // bytes holds the whole file
    missing,     // nothing at the path
    notRegular,  // a folder, FIFO, socket or device: never opened, as in the demo
    tooLarge,    // over the size the preview takes for it
    unreadable,  // there, but it cannot be opened or read
};

struct AssetFile {
    AssetStatus status = AssetStatus::missing;
    std::string bytes;
    std::uintmax_t size = 0;  // the file's size where it is too large
};

// Reads a whole file, through the demo's own check of which paths may be opened, so a FIFO
// or a device never blocks or floods the preview.
AssetFile readAssetFile(const std::string &path, std::uintmax_t maxBytes);

bool sameAsset(const AssetFile &a, const AssetFile &b);

// What a poll sees of a file without opening it.
struct FileStamp {
    bool exists = false;
    bool regular = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified = {};
};

FileStamp stampFile(const std::string &path);
bool sameStamp(const FileStamp &a, const FileStamp &b);

struct WatchedFile {
    std::string path;
    std::uintmax_t maxBytes = 0;
    FileStamp stamp;         // as the last poll saw it
    bool settling = false;   // the stamp changed and has not been taken yet
    double changedAt = 0.0;  // when a poll first saw the stamp as it is, in the caller's seconds
    AssetFile taken;         // the file as last taken
};

// How long a change must hold still before it is taken, in seconds.
constexpr double stillSeconds = 0.25;

// Starts watching a file and takes it as it is now.
WatchedFile watchFile(const std::string &path, std::uintmax_t maxBytes);

// One poll at nowSeconds (any steady clock in seconds): true when the file changed, has held
// still for stillSeconds, and now reads differently from what was taken before; watch.taken then
// holds the new reading. Held still means: the same stamp at polls stillSeconds apart, or a
// modification time stillSeconds old, so that a poll after a long frame takes a finished save at
// once. A file touched without a change in its bytes is not taken again.
bool pollWatchedFile(WatchedFile &watch, double nowSeconds);
