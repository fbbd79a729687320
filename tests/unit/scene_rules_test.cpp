// The scene rules: the declarations and loops read from the source, the text itself, and the
// judgement of the frame of the cut; where tools/check-scene.sh has a broken scene for a rule,
// the rules say what the checker's test wants said about it.
#include "scene_rules.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The words of every finding that is more than a passed check.
std::vector<std::string> said(const std::vector<SceneFinding> &findings)
{
    std::vector<std::string> words;
    for (const SceneFinding &finding : findings)
        if (finding.verdict != RuleVerdict::fine) words.push_back(finding.words);
    return words;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// Each of the words in one of the warnings, and as many warnings as words; none when none.
void expectSaid(const char *name, const std::vector<std::string> &warnings, const std::vector<std::string> &said)
{
    EXPECT_EQ(warnings.size(), said.size()) << name << ":\n" << joined(warnings);
    for (const std::string &words : said) {
        EXPECT_NE(joined(warnings).find(words), std::string::npos) << name << ": wanted \"" << words << "\" in:\n"
                                                                   << joined(warnings);
    }
}

struct DeclarationCase {
    const char *name;
    std::string source;
    std::vector<std::string> said;  // each must be in one warning; none at all when empty
};

const std::string scenePrefix = "#version 330\nout vec4 finalColor;\n";

TEST(SceneRules, DeclarationsAreReadAsTheCompilerReadsThem)
{
    const std::vector<DeclarationCase> cases = {
        {"Good", scenePrefix + "uniform float iTime;\nuniform vec2 iResolution;\nvoid main() {}\n", {}},
        {"CoreProfileAndPrecision", "  #  version  330  core\nuniform highp float iTime;\nvoid main() {}\n", {}},
        {"SeveralNamesAtOnce",
         scenePrefix + "uniform float speed2, iTime;\n",
         {"uniform speed2, which the demo never"}},
        {"NoVersion", "uniform float iTime;\nvoid main() {}\n", {"declares no #version"}},
        {"OtherVersion", "#version 300 es\nuniform float iTime;\n", {"declares #version 300 es, not 330"}},
        {"ResolutionVec3",
         scenePrefix + "uniform float iTime;\nuniform vec3 iResolution;\n",
         {"declares iResolution as vec3, not vec2"}},
        {"TimeInt", scenePrefix + "uniform int iTime;\n", {"declares iTime as int, not float"}},
        {"TimeArray", scenePrefix + "uniform float iTime[2];\n", {"declares iTime as float array, not float"}},
        {"WithInitializer", scenePrefix + "uniform vec2 iResolution = vec2(1.0, 1.0);\n", {}},
        {"CommentedOut",
         scenePrefix + "// uniform vec3 iResolution;\n/* uniform int iTime;\n*/ uniform float iTime;\n",
         {}},
        {"Neither",
         scenePrefix + "void main() { finalColor = vec4(1.0); }\n",
         {"declares neither iTime nor iResolution"}},
        {"RaylibsOwn",
         scenePrefix + "uniform float iTime;\nuniform sampler2D texture0;\nuniform vec4 colDiffuse;\n",
         {}},
        {"Block", scenePrefix + "uniform float iTime;\nuniform Extra { vec3 iResolution; } extra;\n", {}},
        {"RaylibsInputs", scenePrefix + "uniform float iTime;\nin vec2 fragTexCoord;\nflat in vec4 fragColor;\n", {}},
        {"AParameterIsNoInput", scenePrefix + "uniform float iTime;\nfloat f(in float x) { return x; }\n", {}},
        {"ForeignInput",
         scenePrefix + "uniform float iTime;\nin vec3 normal;\n",
         {"reads the input normal, which raylib's vertex stage does not write"}},
    };
    for (const DeclarationCase &c : cases) {
        expectSaid(c.name, said(sceneSourceFindings(c.source)), c.said);
    }
}

TEST(SceneRules, SayWhatTheSceneCheckerSaysAboutItsBrokenScenes)
{
    for (const char *name : {"no-version", "resolution-vec3", "foreign-input", "texcoord-vec3"}) {
        std::ifstream file(std::string(MORVASK_BROKEN_SCENES) + "/" + name + ".fs");
        ASSERT_TRUE(file) << name;
        std::stringstream source;
        source << file.rdbuf();
        const std::string text = source.str();
        const std::string marker = "// check-scene.sh must say: ";
        const size_t at = text.find(marker);
        ASSERT_NE(at, std::string::npos) << name;
        const std::string expected = text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
        const std::string warnings = joined(said(sceneSourceFindings(text)));
        EXPECT_NE(warnings.find(expected), std::string::npos) << name << ": wanted \"" << expected << "\" in:\n"
                                                              << warnings;
    }
}

TEST(SceneRules, TextProblems)
{
    EXPECT_EQ(sceneTextProblem("#version 330\n"), "");
    EXPECT_EQ(sceneTextProblem(""), "is empty");
    const std::string withZero("#version 330\n\0void main() {}", 29);
    EXPECT_NE(sceneTextProblem(withZero).find("is not text: it holds a zero byte (at byte 13)"), std::string::npos)
        << sceneTextProblem(withZero);
}

struct CutFrameCase {
    const char *name;
    FrameFigures cut;
    FrameFigures next;
    std::vector<std::string> said;
};

TEST(SceneRules, TheFrameOfTheCut)
{
    const std::vector<CutFrameCase> cases = {
        {"Steady", {100, 0, 0.30}, {100, 0, 0.31}, {}},
        {"DarkBeforeLight", {100, 0, 0.0}, {100, 0, 0.9}, {}},
        {"JustUnderAFlash", {100, 0, 0.5}, {100, 0, 0.31}, {}},
        {"Flash", {100, 0, 0.95}, {100, 0, 0.1}, {"mean brightness 0.95, against 0.10 a frame later"}},
        {"NaN", {100, 100, 0.0}, {100, 0, 0.1}, {"100 of 100 pixels are NaN or infinite"}},
        {"NaNOnBoth", {100, 3, 0.0}, {100, 7, 0.1}, {"3 of 100 pixels", "after the cut (iTime 0.0167) 7 of 100"}},
    };
    for (const CutFrameCase &c : cases) {
        expectSaid(c.name, said(cutFrameFindings(c.cut, c.next, 0.0167f, "iTime 0, iResolution (0, 0)")), c.said);
    }
}

TEST(SceneRules, LoopsWithoutAFixedBound)
{
    const std::string head = scenePrefix + "uniform float iTime;\nconst int N = 4;\nconst float STEP = 0.5 * "
                                           "float(N);\nvoid main() {\n";
    const std::vector<DeclarationCase> cases = {
        {"CountsToANumber", head + "for (int i = 0; i < 8; i++) {}\n}\n", {}},
        {"CountsToAConstant", head + "for (int i = N; i >= 0; --i) {}\n}\n", {}},
        {"StepsByAConstant", head + "for (float x = 0.0; x <= 3.0; x += STEP) {}\n}\n", {}},
        {"LimitFirst", head + "for (int i = 0; N*2 > i; i += 2) {}\n}\n", {}},
        {"NestedBounded",
         head + "for (int i = 0; i < N; i++) { for (int j = 0; j < i + 1; j++) {} }\n}\n",
         {"line 7: the loop for (int j = 0; j < i + 1; j++) has no fixed bound"}},
        {"While",
         head + "float l = 1.0;\nwhile (l > 0.01 + 0.001 * iTime) { l *= 0.5; }\n}\n",
         {"line 8: the loop while (l > 0.01 + 0.001 * iTime) has no fixed bound"}},
        {"DoWhileOnce", head + "int k = 0;\ndo {\n k++;\n} while (k < 3);\n}\n", {"line 8: the loop do { ... }"}},
        {"BoundByTime", head + "for (float t = 0.0; t < iTime; t += 1.0) {}\n}\n", {"has no fixed bound"}},
        {"StepByTime", head + "for (float t = 0.0; t < 4.0; t += iTime) {}\n}\n", {"has no fixed bound"}},
        {"CommentedOut", head + "// while (true) {}\n/* for (;;) {} */\n}\n", {}},
        {"Unclosed", head + "for (int i = 0; i < 3", {"has no fixed bound"}},
    };
    for (const DeclarationCase &c : cases) {
        expectSaid(c.name, said(sceneSourceFindings(c.source)), c.said);
    }
}

// Pages hold back only what may freeze them: an unbounded loop or a cost far above the shipped
// scenes, never a scene that merely misdeclares a uniform.
TEST(SceneRules, OnlyLoopsAndCostsMayHang)
{
    const auto hangs = [](const std::vector<SceneFinding> &findings) {
        std::vector<bool> marks;
        for (const SceneFinding &finding : findings)
            if (finding.verdict != RuleVerdict::fine) marks.push_back(finding.mayHang);
        return marks;
    };
    EXPECT_EQ(
        hangs(sceneSourceFindings(scenePrefix + "uniform float iTime;\nvoid main() {\nwhile (iTime >= 0.0) {}\n}\n")),
        std::vector<bool>{true});
    const std::vector<bool> misdeclared =
        hangs(sceneSourceFindings(scenePrefix + "uniform vec3 iResolution;\nvoid main() {}\n"));
    EXPECT_FALSE(misdeclared.empty());
    EXPECT_EQ(misdeclared, std::vector<bool>(misdeclared.size(), false));
    EXPECT_TRUE(costFinding(-1.0, 2.0, "beam3.fs", "320x180", 10).mayHang);
    EXPECT_TRUE(costFinding(20.0, 2.0, "beam3.fs", "320x180", 10).mayHang);
    EXPECT_FALSE(costFinding(3.0, 2.0, "beam3.fs", "320x180", 10).mayHang);
}

TEST(SceneRules, TheValuesOfTheFrameOfTheCutAreThoseTheSceneWasLinkedWith)
{
    EXPECT_EQ(cutFrameValues(scenePrefix + "uniform float iTime;\nuniform vec2 iResolution;\n"),
              "iTime 0, iResolution (0, 0)");
    EXPECT_EQ(cutFrameValues(scenePrefix + "uniform float iTime = 2.5;\nuniform vec2 iResolution =\n  vec2(160.0,  "
                                           "90.0); // a guess\n"),
              "iTime 2.5, iResolution vec2(160.0, 90.0)");
    const std::vector<std::string> flash =
        said(cutFrameFindings({100, 0, 0.9}, {100, 0, 0.1}, 0.0167f, "iTime 2.5, iResolution vec2(160.0, 90.0)"));
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_NE(flash[0].find("flashes on the frame of the cut (iTime 2.5, iResolution vec2(160.0, 90.0))"),
              std::string::npos)
        << flash[0];
}

}  // namespace
