// Noticing that an asset file was saved, by polling its size and modification time a few times
// a second: a change is taken once it has held still for one poll, and only when the file then
// reads differently from what was taken before. Editors that write in place, rename over the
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
    FileStamp stamp;        // as the last poll saw it
    bool settling = false;  // the stamp changed at the last poll; taken if it holds still
    AssetFile taken;        // the file as last taken
};

// Starts watching a file and takes it as it is now.
WatchedFile watchFile(const std::string &path, std::uintmax_t maxBytes);

// One poll: true when the file changed, held still since the previous poll, and now reads
// differently from what was taken before; watch.taken then holds the new reading. A file
// touched without a change in its bytes is not taken again.
bool pollWatchedFile(WatchedFile &watch);
