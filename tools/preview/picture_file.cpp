// Saving a picture whole under a free name, with std::filesystem: a name is taken by a hard link
// to the finished file, which the file system makes only where no file is.
#include "picture_file.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

// The picture, written whole under a name of its own beside where it goes, then linked to the first
// free name: a link is made only where no file is, so that two previews saving at once into one
// folder never take one name, and a name is given only to a file checked whole.
SavedPicture savePicture(const std::string &folder, const std::string &sceneName, long frame, const std::string &png)
{
    SavedPicture saved;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) {
        saved.problem = "cannot make the folder " + folder;
        return saved;
    }
    std::random_device random;
    const std::filesystem::path partial =
        std::filesystem::path(folder) / (".partial-" + std::to_string(random()) + "-" + sceneName + ".png");
    {
        std::ofstream file(partial, std::ios::binary);
        file.write(png.data(), static_cast<std::streamsize>(png.size()));
        file.close();
    }
    const std::uintmax_t written = std::filesystem::file_size(partial, error);
    if (error || written != png.size()) {
        std::filesystem::remove(partial, error);
        saved.problem = "the picture came out short (" + std::to_string(error ? 0 : written) + " of " +
                        std::to_string(png.size()) + " bytes: is the disk full?); removed the half-written " +
                        partial.string();
        return saved;
    }
    for (int copy = 1; copy < 1000 && saved.path.empty(); copy++) {
        char name[96];
        if (copy == 1) std::snprintf(name, sizeof name, "%s-frame%06ld.png", sceneName.c_str(), frame);
        if (copy > 1) std::snprintf(name, sizeof name, "%s-frame%06ld-%d.png", sceneName.c_str(), frame, copy);
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        std::filesystem::create_hard_link(partial, path, error);
        if (!error) {
            saved.path = path.string();
        } else if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            // A file system without hard links: the name is free, so the file takes it.
            std::filesystem::rename(partial, path, error);
            if (!error) saved.path = path.string();
        }
    }
    std::filesystem::remove(partial, error);
    if (saved.path.empty()) saved.problem = "no free name for the picture in " + folder;
    return saved;
}
