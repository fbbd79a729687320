// raylib's text reader, in the raylib the demo links (text-file-size.patch), against the scene
// rules' size limit: the largest scene the demo reads is the one the checker and the preview take,
// and a byte more is refused as a file that cannot be read (the demo shows the scene white).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "raylib.h"
#include "scene_rules.hpp"

namespace
{

TEST(TextFile, AScenePastTheRulesLimitIsNotRead)
{
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "morvask-scene-past-the-limit.fs";
    std::filesystem::remove(path);
    std::FILE *file = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    // Sparse: no disk, and nothing read when the reader refuses it, as it must.
    std::filesystem::resize_file(path, sceneMostBytes + 1);
    char *text = LoadFileText(path.string().c_str());
    EXPECT_EQ(text, nullptr) << "raylib read a scene of " << sceneMostBytes + 1 << " bytes";
    if (text != nullptr) UnloadFileText(text);
    std::filesystem::remove(path);
}

}  // namespace
