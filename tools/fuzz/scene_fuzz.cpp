// Fuzz target: a replacement scene (beam2.fs, beam3.fs), as the demo reads it. The bytes are
// written to a regular file, whose path goes through the demo's asset path check to raylib's
// text loading (LoadFileText, which LoadShader reads a scene with); the text must be the file's
// bytes up to the first NUL. The scene rules, which the checker, the preview and the playground
// run on any text an author or a link hands them, read the same bytes, and must say what they
// find in one line a finding. Needs raylib and POSIX.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "asset_file.hpp"
#include "fuzz_target.hpp"
#include "raylib.h"
#include "scene_rules.hpp"

// raylib's text loader keeps a byte for the terminator in an unsigned int: larger files are refused.
constexpr unsigned long long largestTextFileBytes = 0xfffffffeull;

[[noreturn]] static void failCheck(const char *what, const char *path)
{
    std::fprintf(stderr, "scene check failed on %s: %s\n", path, what);
    std::abort();
}

static std::vector<char> readWhole(const char *path)
{
    std::vector<char> bytes;
    std::FILE *file = std::fopen(path, "rb");
    if (file == nullptr) failCheck("cannot read the file back", path);
    char chunk[65536];
    size_t count;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + count);
    std::fclose(file);
    return bytes;
}

// What the scene rules say of a scene is one line each: the checker prints a finding a line, the
// preview and the playground a warning a line.
static void checkOneLine(const std::string &words)
{
    if (words.find_first_of("\r\n") != std::string::npos) {
        std::fprintf(stderr, "scene check failed: the scene rules said more than one line: %s\n", words.c_str());
        std::abort();
    }
}

// The demo's way to a scene's text, then what that text must be.
void checkAssetFile(const char *path)
{
    struct stat status;
    const bool regular = stat(path, &status) == 0 && S_ISREG(status.st_mode);
    const char *loadable = loadableAssetPath(path);
    if (!regular) {
        if (loadable != nullptr) failCheck("a path that names no regular file reached raylib", path);
        return;
    }
    if (loadable == nullptr) failCheck("a regular file was kept from raylib", path);

    char *text = LoadFileText(loadable);
    const unsigned long long fileBytes = static_cast<unsigned long long>(status.st_size);
    if (text == nullptr) {
        if (fileBytes > 0 && fileBytes <= largestTextFileBytes)
            failCheck("raylib read no text from a readable file", path);
        return;
    }
    const size_t textBytes = std::strlen(text);
    const std::vector<char> bytes = readWhole(path);
    if (textBytes > bytes.size() || std::memcmp(text, bytes.data(), textBytes) != 0)
        failCheck("the text differs from the file's bytes", path);
    if (textBytes < bytes.size() && bytes[textBytes] != '\0')
        failCheck("the text ends before the file does, at no NUL", path);
    UnloadFileText(text);
}

// One scene file, rewritten for each input, in a folder of its own removed at exit.
static std::string sceneFolder;
static std::string scenePath;

static void removeSceneFolder()
{
    std::remove(scenePath.c_str());
    std::remove(sceneFolder.c_str());
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // raylib's log of every input would drown libFuzzer's own.
    SetTraceLogLevel(LOG_NONE);
    const char *tmp = std::getenv("TMPDIR");
    std::string folderTemplate =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/morvask-scene-fuzz.XXXXXX";
    if (mkdtemp(folderTemplate.data()) == nullptr)
        failCheck("cannot make a folder for the scene", folderTemplate.c_str());
    sceneFolder = folderTemplate;
    scenePath = sceneFolder + "/beam2.fs";
    std::atexit(removeSceneFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A new file each time: truncating one that holds data makes ext4 write it out at close.
    std::remove(scenePath.c_str());
    std::FILE *file = std::fopen(scenePath.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        failCheck("cannot write the scene", scenePath.c_str());
    checkAssetFile(scenePath.c_str());
    const std::string source(reinterpret_cast<const char *>(data), size);
    const std::string problem = sceneTextProblem(source);
    checkOneLine(problem);
    if (problem.empty()) {
        for (const SceneFinding &finding : sceneSourceFindings(source)) checkOneLine(finding.words);
        checkOneLine(cutFrameValues(source));
    }
    return 0;
}
