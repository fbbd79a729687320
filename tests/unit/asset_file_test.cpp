// Assets that are not regular files: which paths reach raylib's loaders, and what the demo's
// start-up hands them when an asset is a FIFO, a device or a folder. POSIX only: the fixtures
// include a FIFO and /dev/null.
#include "asset_file.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "demo_shell.hpp"
#include "fake_raylib.hpp"

namespace fs = std::filesystem;

namespace
{

// A folder of its own for each test, removed afterwards.
class AssetFolder : public testing::Test
{
protected:
    // mkdtemp fills in the six X's in place, so it needs a writable buffer, and the finished name
    // is copied to folder only after the call succeeds. A failed assertion here makes GoogleTest
    // skip the test body.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "morvask-assets.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        // With an error_code, remove_all reports a failed removal through it instead of throwing
        // out of the teardown. It removes symbolic links themselves and does not follow them, so
        // the link to /dev/null costs only the link.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
};

void writeFile(const fs::path &path, const std::string &text)
{
    std::ofstream(path) << text;
}

enum class Fixture {
    RegularFile,
    EmptyFile,
    Missing,
    LinkToRegularFile,
    DanglingLink,
    LinkLoop,
    Directory,
    LinkToDirectory,
    Fifo,
    Device,
};

// Builds one fixture at path, whose parent folder must already exist. The FIFO's assertion returns
// from this helper alone, so the calling test would still run on after a failure.
void make(Fixture fixture, const fs::path &path)
{
    // What a link points at sits beside it, such as beam2.fs.target for beam2.fs, and is therefore
    // removed with the test's folder.
    const fs::path target = path.string() + ".target";
    switch (fixture) {
    case Fixture::RegularFile:
        writeFile(path, "#version 330\n");
        break;
    case Fixture::EmptyFile:
        writeFile(path, "");
        break;
    case Fixture::Missing:
        break;
    case Fixture::LinkToRegularFile:
        writeFile(target, "#version 330\n");
        fs::create_symlink(target, path);
        break;
    case Fixture::DanglingLink:
        fs::create_symlink(target, path);
        break;
    case Fixture::LinkLoop:
        // A symbolic link may name something that does not exist yet, so the first link dangles
        // until the second one points back. Resolving either name then goes round in circles and
        // fails.
        fs::create_symlink(target, path);
        fs::create_symlink(path, target);
        break;
    case Fixture::Directory:
        fs::create_directory(path);
        break;
    case Fixture::LinkToDirectory:
        fs::create_directory(target);
        fs::create_symlink(target, path);
        break;
    case Fixture::Fifo:
        // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the
        // test rather than fail it.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Fixture::Device:
        // Making a device node normally needs root, so the case uses a link that resolves to an
        // existing character device.
        fs::create_symlink("/dev/null", path);
        break;
    }
}

struct PathCase {
    const char *name;
    Fixture fixture;
    bool handedOn;           // the path itself comes back; otherwise nullptr
    const char *toolReason;  // what a tool says of it, or nullptr where a tool takes it
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes, so it must stay in the same namespace as PathCase.
void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class LoadablePath : public AssetFolder, public testing::WithParamInterface<PathCase>
{
};

// EXPECT_EQ on two const char pointers compares addresses. A handed-on path must be the very
// pointer that went in, not a copy with equal text.
TEST_P(LoadablePath, OnlyWhatIsNotARegularFileIsWithheld)
{
    const PathCase c = GetParam();
    const std::string path = (folder / "beam2.fs").string();
    make(c.fixture, path);

    const char *loadable = loadableAssetPath(path.c_str());

    if (c.handedOn)
        EXPECT_EQ(loadable, path.c_str());
    else
        EXPECT_EQ(loadable, nullptr);
}

// Runs the same fixtures through the check for tools, which is stricter: a missing file, a
// dangling link and a loop are handed on to raylib yet refused here with a reason.
TEST_P(LoadablePath, ToolsTakeOnlyRegularFiles)
{
    const PathCase c = GetParam();
    const std::string path = (folder / "beam2.fs").string();
    make(c.fixture, path);

    const char *reason = unusableAssetReason(path.c_str());

    if (c.toolReason == nullptr)
        EXPECT_EQ(reason, nullptr);
    else
        EXPECT_STREQ(reason, c.toolReason);
}

// EXPECT_STREQ compares these two reasons character by character with what unusableAssetReason
// returns, so a change of wording has to be made in both places.
constexpr const char *notRegular = "is not a regular file (a folder, a FIFO, a pipe or a device)";
constexpr const char *unreachable = "does not exist or cannot be reached";

// Whatever raylib can open and size is its to read; whatever it cannot open it reports missing.
// A tool refuses both with a reason.
INSTANTIATE_TEST_SUITE_P(AssetFile, LoadablePath,
                         testing::Values(PathCase{"RegularFile", Fixture::RegularFile, true, nullptr},
                                         PathCase{"EmptyFile", Fixture::EmptyFile, true, nullptr},
                                         PathCase{"Missing", Fixture::Missing, true, unreachable},
                                         PathCase{"LinkToARegularFile", Fixture::LinkToRegularFile, true, nullptr},
                                         PathCase{"DanglingLink", Fixture::DanglingLink, true, unreachable},
                                         PathCase{"LoopOfLinks", Fixture::LinkLoop, true, unreachable},
                                         PathCase{"Directory", Fixture::Directory, false, notRegular},
                                         PathCase{"LinkToADirectory", Fixture::LinkToDirectory, false, notRegular},
                                         PathCase{"Fifo", Fixture::Fifo, false, notRegular},
                                         PathCase{"Device", Fixture::Device, false, notRegular}));

// The start-up's loads, from the working directory the demo runs in.
std::vector<std::string> loadsWhenStartedIn(const fs::path &folder)
{
    // The working directory belongs to the whole process. It is put back before the status is
    // checked and before the fixture deletes the folder.
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    FakeScript script;
    // Quitting at the first check leaves only start-up and shutdown in the log; no frame is drawn.
    script.quitAtCheck = 1;
    resetFake(script);
    const int status = runDemo();
    fs::current_path(before);
    EXPECT_EQ(status, 0);

    std::vector<std::string> loads;
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    // "Load" covers both LoadSound and LoadShader.
    for (const std::string &call : callTexts())
        if (call.rfind("Load", 0) == 0 || call.rfind("PlaySound", 0) == 0 || call.rfind("GetShaderLocation", 0) == 0)
            loads.push_back(call);
    return loads;
}

// The FIFO and the folder both arrive as NULL, giving a sound of 0 frames and the default shader,
// id 3, whose lookups are -1. The regular beam2.fs keeps its name and gets id 11, with the
// script's default locations 0 and 1.
TEST_F(AssetFolder, EachAssetThatIsNotARegularFileLoadsAsMissingInTheSameOrder)
{
    fs::create_directory(folder / "sfx");
    make(Fixture::Fifo, folder / "sfx/ambient.mp3");
    make(Fixture::RegularFile, folder / "beam2.fs");
    make(Fixture::Directory, folder / "beam3.fs");

    EXPECT_EQ(loadsWhenStartedIn(folder), (std::vector<std::string>{
                                              "LoadSound(NULL)",
                                              "PlaySound(0 frames)",
                                              "LoadShader(NULL, \"beam2.fs\")",
                                              "LoadShader(NULL, NULL)",
                                              "GetShaderLocation(11, \"iTime\") = 0",
                                              "GetShaderLocation(11, \"iResolution\") = 1",
                                              "GetShaderLocation(3, \"iTime\") = -1",
                                              "GetShaderLocation(3, \"iResolution\") = -1",
                                          }));
}

}  // namespace
