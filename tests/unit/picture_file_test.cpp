// Saving the preview's pictures: each under a name of its own, even from two previews saving
// into one folder at once, whole, and never over a file already there.
#include "picture_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Reads in binary so the bytes compare exactly as saved; a file that cannot be opened gives an
// empty string, which fails the comparison instead of throwing.
std::string contents(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Clears what an earlier run left but does not create the folder: the first test leaves that to
// savePicture, the second makes it itself.
std::filesystem::path emptyFolder(const std::string &name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("morvask-" + name);
    std::filesystem::remove_all(folder);
    return folder;
}

// Two savers at once, as two previews on one folder pressing F12 together, at the same frame:
// every picture under its own name, whole, and nothing left half-written.
TEST(PictureFile, TwoSaversAtOnceGetAPictureEach)
{
    const std::filesystem::path folder = emptyFolder("pictures-at-once");
    constexpr int each = 200;
    // One list per thread, so the savers push without a lock; the lists are read only after both
    // joins.
    std::vector<std::string> saved[2];
    std::vector<std::thread> savers;
    for (int saver = 0; saver < 2; saver++) {
        // The saver number is captured by value because the loop changes it while the thread runs;
        // the rest outlives the threads.
        savers.emplace_back([&, saver] {
            for (int i = 0; i < each; i++) {
                const std::string png = "picture " + std::to_string(saver) + "-" + std::to_string(i);
                saved[saver].push_back(savePicture(folder.string(), "beam2", 60, png).path);
            }
        });
    }
    for (std::thread &saver : savers) saver.join();

    // A set drops duplicates, so 2 x 200 saves must leave 400 entries; one name handed out twice
    // would leave 399.
    std::set<std::string> names;
    for (int saver = 0; saver < 2; saver++) {
        for (int i = 0; i < each; i++) {
            const std::string &path = saved[saver][static_cast<size_t>(i)];
            ASSERT_FALSE(path.empty()) << "saver " << saver << ", picture " << i;
            names.insert(path);
            EXPECT_EQ(contents(path), "picture " + std::to_string(saver) + "-" + std::to_string(i)) << path;
        }
    }
    EXPECT_EQ(names.size(), 2u * each);
    EXPECT_EQ(names.count((folder / "beam2-frame000060.png").string()), 1u);
    EXPECT_EQ(names.count((folder / "beam2-frame000060-2.png").string()), 1u);
    long files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        // rfind from position 0 matches only at the start of the name, so this rejects names
        // beginning with ".partial".
        EXPECT_EQ(entry.path().filename().string().rfind(".partial", 0), std::string::npos) << entry.path();
        files++;
    }
    EXPECT_EQ(files, 2 * each);
    std::filesystem::remove_all(folder);
}

TEST(PictureFile, NeverOverAFileAlreadyThereNorWhereNoFolderCanBe)
{
    const std::filesystem::path folder = emptyFolder("pictures-taken");
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before savePicture looks.
    std::ofstream(folder / "beam3-frame000001.png") << "an author's own";
    const SavedPicture next = savePicture(folder.string(), "beam3", 1, "new");
    EXPECT_EQ(next.path, (folder / "beam3-frame000001-2.png").string());
    EXPECT_EQ(contents(folder / "beam3-frame000001.png"), "an author's own");

    // This path runs through a regular file, so no folder can be made there; the failure comes
    // back as an empty path and a problem text.
    const SavedPicture blocked = savePicture((folder / "beam3-frame000001.png" / "pictures").string(), "beam3", 1, "x");
    EXPECT_EQ(blocked.path, "");
    EXPECT_NE(blocked.problem.find("cannot make the folder"), std::string::npos) << blocked.problem;
    std::filesystem::remove_all(folder);
}

}  // namespace
