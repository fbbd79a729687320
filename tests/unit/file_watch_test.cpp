// The preview's watch of its files, against real files in a temporary folder: each way an
// editor saves is taken once it has held still for a quarter second, a touch without a change is not,
// a file still being written is not taken until it stops changing, and every kind of thing a
// path may name reads without blocking.
#include "file_watch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace
{

namespace fs = std::filesystem;

constexpr std::uintmax_t mostBytes = 1000;

class FileWatch : public testing::Test
{
protected:
    void SetUp() override
    {
        const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() /
                 ("morvask-file-watch-" + std::string(test->name()) + "-" + std::to_string(std::random_device()()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "beam2.fs").string();
    }
    void TearDown() override
    {
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string path;
};

void write(const fs::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A stamp the file system cannot have given by itself within the test: a save's time a few
// seconds on, so that two saves in quick succession never look alike to the poll.
void markSaved(const fs::path &file, int secondsOn)
{
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(secondsOn));
}

// A poll a little longer than stillSeconds after the one before, as the preview polls.
double pollClock = 0.0;
bool pollLater(WatchedFile &watch)
{
    pollClock += stillSeconds + 0.05;
    return pollWatchedFile(watch, pollClock);
}

struct SaveCase {
    const char *name;
    std::function<void(const fs::path &file)> save;
};

// Each save writes "void main() {}" in its own way, over "old".
const std::vector<SaveCase> saves = {
    {"InPlace",
     [](const fs::path &file) {
         write(file, "void main() {}");
         markSaved(file, 5);
     }},
    {"RenamedOver",
     [](const fs::path &file) {
         const fs::path temporary = file.string() + ".swp";
         write(temporary, "void main() {}");
         markSaved(temporary, 5);
         fs::rename(temporary, file);
     }},
    {"DeletedAndRecreated",
     [](const fs::path &file) {
         fs::remove(file);
         write(file, "void main() {}");
         markSaved(file, 5);
     }},
};

TEST_F(FileWatch, EachWayOfSavingIsTakenOnceItHoldsStill)
{
    for (const SaveCase &save : saves) {
        write(path, "old");
        WatchedFile watch = watchFile(path, mostBytes);
        ASSERT_EQ(watch.taken.bytes, "old") << save.name;
        EXPECT_FALSE(pollLater(watch)) << save.name << ": nothing changed yet";

        save.save(path);
        EXPECT_FALSE(pollLater(watch)) << save.name << ": the change must hold still for a poll first";
        EXPECT_TRUE(pollLater(watch)) << save.name;
        EXPECT_EQ(watch.taken.status, AssetStatus::loaded) << save.name;
        EXPECT_EQ(watch.taken.bytes, "void main() {}") << save.name;
        EXPECT_FALSE(pollLater(watch)) << save.name << ": taken once";
    }
}

TEST_F(FileWatch, ATouchWithoutAChangeIsNotTaken)
{
    write(path, "void main() {}");
    WatchedFile watch = watchFile(path, mostBytes);
    markSaved(path, 5);
    EXPECT_FALSE(pollLater(watch));
    EXPECT_FALSE(pollLater(watch));
    // Nor the same bytes saved again by renaming over it.
    const fs::path temporary = path + ".swp";
    write(temporary, "void main() {}");
    markSaved(temporary, 10);
    fs::rename(temporary, path);
    EXPECT_FALSE(pollLater(watch));
    EXPECT_FALSE(pollLater(watch));
}

TEST_F(FileWatch, AFileStillBeingWrittenIsTakenWhenItStopsChanging)
{
    write(path, "void main() {}");
    WatchedFile watch = watchFile(path, mostBytes);

    write(path, "void main() { gl_Frag");
    markSaved(path, 5);
    EXPECT_FALSE(pollLater(watch));
    write(path, "void main() { gl_FragColor = vec4(1.0); }");
    markSaved(path, 6);
    EXPECT_FALSE(pollLater(watch)) << "still changing at this poll";
    EXPECT_TRUE(pollLater(watch));
    EXPECT_EQ(watch.taken.bytes, "void main() { gl_FragColor = vec4(1.0); }");

    // A writer that pauses longer than a poll: the half is taken (and fails to compile), then
    // the whole once it is complete.
    write(path, "void main() { fin");
    markSaved(path, 7);
    EXPECT_FALSE(pollLater(watch));
    EXPECT_TRUE(pollLater(watch));
    EXPECT_EQ(watch.taken.bytes, "void main() { fin");
    write(path, "void main() { finalColor = vec4(1.0); }");
    markSaved(path, 8);
    EXPECT_FALSE(pollLater(watch));
    EXPECT_TRUE(pollLater(watch));
    EXPECT_EQ(watch.taken.bytes, "void main() { finalColor = vec4(1.0); }");
}

TEST_F(FileWatch, AFileThatGoesAndComesBackIsTakenBothTimes)
{
    write(path, "void main() {}");
    WatchedFile watch = watchFile(path, mostBytes);
    fs::remove(path);
    EXPECT_FALSE(pollLater(watch));
    EXPECT_TRUE(pollLater(watch));
    EXPECT_EQ(watch.taken.status, AssetStatus::missing);
    write(path, "void main() {}");
    EXPECT_FALSE(pollLater(watch));
    EXPECT_TRUE(pollLater(watch));
    EXPECT_EQ(watch.taken.status, AssetStatus::loaded);
}

TEST_F(FileWatch, AChangeIsTakenOnceItHeldStillAQuarterSecondHoweverOftenItIsPolled)
{
    write(path, "old");
    WatchedFile watch = watchFile(path, mostBytes);
    // Polled often: taken at the first poll a quarter second after the change was seen.
    write(path, "void main() {}");
    markSaved(path, 5);
    EXPECT_FALSE(pollWatchedFile(watch, 10.0));
    EXPECT_FALSE(pollWatchedFile(watch, 10.1));
    EXPECT_FALSE(pollWatchedFile(watch, 10.2));
    EXPECT_TRUE(pollWatchedFile(watch, 10.26));

    // Polled once after a long frame: a save written a second before is whole, and taken at once.
    write(path, "void main() { }");
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(1));
    EXPECT_TRUE(pollWatchedFile(watch, 13.0));
    EXPECT_EQ(watch.taken.bytes, "void main() { }");
}

struct ReadCase {
    const char *name;
    std::function<void(const fs::path &file)> make;
    AssetStatus status;
    std::string bytes;
};

TEST_F(FileWatch, EveryKindOfPathReadsWithoutBlocking)
{
    std::vector<ReadCase> cases = {
        {"Text", [](const fs::path &file) { write(file, "void main() {}"); }, AssetStatus::loaded, "void main() {}"},
        {"Empty", [](const fs::path &file) { write(file, ""); }, AssetStatus::loaded, ""},
        {"Missing", [](const fs::path &) {}, AssetStatus::missing, ""},
        {"Folder", [](const fs::path &file) { fs::create_directory(file); }, AssetStatus::notRegular, ""},
        {"AtTheLimit", [](const fs::path &file) { write(file, std::string(mostBytes, 'x')); }, AssetStatus::loaded,
         std::string(mostBytes, 'x')},
        {"OverTheLimit", [](const fs::path &file) { write(file, std::string(mostBytes + 1, 'x')); },
         AssetStatus::tooLarge, ""},
        {"MissingFolderOnTheWay", [](const fs::path &) {}, AssetStatus::missing, ""},
    };
#ifndef _WIN32
    // A FIFO without a writer would block an open for ever; a device never ends.
    cases.push_back({"Fifo", [](const fs::path &file) { mkfifo(file.c_str(), 0600); }, AssetStatus::notRegular, ""});
    cases.push_back(
        {"Device", [](const fs::path &file) { fs::create_symlink("/dev/zero", file); }, AssetStatus::notRegular, ""});
#endif
    for (const ReadCase &c : cases) {
        const fs::path file = std::string(c.name) == "MissingFolderOnTheWay" ? folder / "sfx" / "ambient.mp3"
                                                                             : folder / (std::string(c.name) + ".fs");
        c.make(file);
        const AssetFile read = readAssetFile(file.string(), mostBytes);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_EQ(read.bytes, c.bytes) << c.name;
        // The watch starts from the same reading and finds nothing new in it.
        WatchedFile watch = watchFile(file.string(), mostBytes);
        EXPECT_EQ(watch.taken.status, c.status) << c.name;
        EXPECT_FALSE(pollLater(watch)) << c.name;
        EXPECT_FALSE(pollLater(watch)) << c.name;
    }
}

}  // namespace
