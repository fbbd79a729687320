// Reading asset files whole and watching them for saves, with std::filesystem and std::ifstream.
#include "file_watch.hpp"

#include <chrono>
#include <fstream>
#include <system_error>

#include "asset_file.hpp"

AssetFile readAssetFile(const std::string &path, std::uintmax_t maxBytes)
{
    AssetFile asset;
    if (loadableAssetPath(path.c_str()) == nullptr) {
        asset.status = AssetStatus::notRegular;
        return asset;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        const bool notFound = status.type() == std::filesystem::file_type::not_found;
        asset.status = notFound ? AssetStatus::missing : AssetStatus::unreadable;
        return asset;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        asset.status = AssetStatus::unreadable;
        return asset;
    }
    if (size > maxBytes) {
        asset.status = AssetStatus::tooLarge;
        asset.size = size;
        return asset;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        asset.status = AssetStatus::unreadable;
        return asset;
    }
    // In pieces to its end, as it may have grown since its size was asked; the buffer is never
    // the size of the limit, which for the track is far beyond the file.
    asset.bytes.reserve(static_cast<size_t>(size));
    char piece[65536];
    while (asset.bytes.size() <= maxBytes && (file.read(piece, sizeof piece) || file.gcount() > 0))
        asset.bytes.append(piece, static_cast<size_t>(file.gcount()));
    if (file.bad()) {
        asset.bytes.clear();
        asset.status = AssetStatus::unreadable;
        return asset;
    }
    if (asset.bytes.size() > maxBytes) {
        asset.size = asset.bytes.size();
        asset.bytes.clear();
        asset.status = AssetStatus::tooLarge;
        return asset;
    }
    asset.status = AssetStatus::loaded;
    return asset;
}

bool sameAsset(const AssetFile &a, const AssetFile &b)
{
    return a.status == b.status && a.bytes == b.bytes;
}

FileStamp stampFile(const std::string &path)
{
    FileStamp stamp;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    stamp.exists = std::filesystem::exists(status);
    stamp.regular = std::filesystem::is_regular_file(status);
    if (!stamp.regular) return stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) stamp.size = 0;
    stamp.modified = std::filesystem::last_write_time(path, error);
    if (error) stamp.modified = {};
    return stamp;
}

bool sameStamp(const FileStamp &a, const FileStamp &b)
{
    return a.exists == b.exists && a.regular == b.regular && a.size == b.size && a.modified == b.modified;
}

WatchedFile watchFile(const std::string &path, std::uintmax_t maxBytes)
{
    WatchedFile watch;
    watch.path = path;
    watch.maxBytes = maxBytes;
    // Stamped before it is read: a save in between shows as a change at the first poll.
    watch.stamp = stampFile(path);
    watch.taken = readAssetFile(path, maxBytes);
    return watch;
}

// A regular file last written stillSeconds ago or more, by the file system's own clock.
static bool writtenLongAgo(const FileStamp &stamp)
{
    if (!stamp.regular) return false;
    const auto age = std::filesystem::file_time_type::clock::now() - stamp.modified;
    return std::chrono::duration<double>(age).count() >= stillSeconds;
}

bool pollWatchedFile(WatchedFile &watch, double nowSeconds)
{
    const FileStamp stamp = stampFile(watch.path);
    if (!sameStamp(stamp, watch.stamp)) {
        watch.stamp = stamp;
        watch.settling = true;
        watch.changedAt = nowSeconds;
    }
    if (!watch.settling) return false;
    if (nowSeconds - watch.changedAt < stillSeconds && !writtenLongAgo(stamp)) return false;
    watch.settling = false;
    AssetFile now = readAssetFile(watch.path, watch.maxBytes);
    if (sameAsset(now, watch.taken)) return false;
    watch.taken = std::move(now);
    return true;
}
