// The compiler's messages as the preview shows them: each place in the source turned into the
// author's FILE:LINE[:COLUMN], for the log formats of the common drivers, and raylib's own
// narration of a failed load left out.
#include "shader_messages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

TEST(ShaderMessages, PlacesAreTheAuthorsFileLineAndColumn)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0:41(62): error: syntax error, unexpected NEW_IDENTIFIER, expecting ',' or ';'",
         "beam2.fs:41:62: error: syntax error, unexpected NEW_IDENTIFIER, expecting ',' or ';'"},
        {"0:7(3): warning: `x' used uninitialized", "beam2.fs:7:3: warning: `x' used uninitialized"},
        {"0(12) : error C1008: undefined variable \"x\"", "beam2.fs:12: error C1008: undefined variable \"x\""},
        {"ERROR: 0:9: 'x' : undeclared identifier", "beam2.fs:9: ERROR: 'x' : undeclared identifier"},
        {"error: fragment shader input `fragTexCoord' has type vec3, but vertex shader output has type vec2",
         "beam2.fs: error: fragment shader input `fragTexCoord' has type vec3, but vertex shader output has type vec2"},
        {"10 errors generated.", "beam2.fs: 10 errors generated."},
    };
    for (const auto &[line, placed] : cases) EXPECT_EQ(placeInFile("beam2.fs", line), placed);
}

TEST(ShaderMessages, AFailedCompileKeepsTheCompilersLinesOnly)
{
    // raylib's warnings while a scene does not compile: its log message carries the compiler's
    // log, which arrives as one message of several lines.
    const std::vector<std::string> log = {
        "SHADER: [ID 4] Failed to compile fragment shader code",
        "SHADER: [ID 4] Compile error: 0:9(5): error: syntax error, unexpected IDENTIFIER",
        "0:12(1): error: `level' undeclared",
        "",
        "SHADER: Failed to load custom shader code, using default shader",
    };
    EXPECT_EQ(shaderFailureMessages("beam3.fs", log), (std::vector<std::string>{
                                                          "beam3.fs:9:5: error: syntax error, unexpected IDENTIFIER",
                                                          "beam3.fs:12:1: error: `level' undeclared",
                                                      }));
}

TEST(ShaderMessages, AFailedLinkKeepsTheLinkersLines)
{
    const std::vector<std::string> log = {
        "SHADER: [ID 7] Failed to link shader program",
        "SHADER: [ID 7] Link error: error: fragment shader input `fragTexCoord' has type vec3, but vertex shader "
        "output has type vec2\r",
        "SHADER: Failed to load custom shader code, using default shader",
    };
    EXPECT_EQ(shaderFailureMessages("beam2.fs", log),
              (std::vector<std::string>{"beam2.fs: error: fragment shader input `fragTexCoord' has type vec3, but "
                                        "vertex shader output has type vec2"}));
}

}  // namespace
