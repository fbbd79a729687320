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
    // The findings keep their order, and only their words go on; a test that needs mayHang has to
    // read the findings themselves.
    for (const SceneFinding &finding : findings)
        if (finding.verdict != RuleVerdict::fine) words.push_back(finding.words);
    return words;
}

// Ends every line with a newline, so a wanted phrase, which holds none, can match only inside a
// single finding and not across two. An empty list gives empty text.
std::string joined(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

// Each of the words in one of the warnings, and as many warnings as words; none when none.
void expectSaid(const char *name, const std::vector<std::string> &warnings, const std::vector<std::string> &said)
{
    // The count catches a finding nobody asked for, which the search below would miss. It is an
    // EXPECT, so after a mismatch the phrases are still looked up and the failure shows both.
    EXPECT_EQ(warnings.size(), said.size()) << name << ":\n" << joined(warnings);
    for (const std::string &words : said) {
        EXPECT_NE(joined(warnings).find(words), std::string::npos) << name << ": wanted \"" << words << "\" in:\n"
                                                                   << joined(warnings);
    }
}

// One scene source and what must be said about it. The declaration test and both loop tests share
// it. The cases are rows of a single test, so the name appears in failure messages only.
struct DeclarationCase {
    const char *name;
    std::string source;
    std::vector<std::string> said;  // each must be in one warning; none at all when empty
};

// Exactly two lines long. The loop tests expect line numbers in the messages, so a line added here
// shifts every one of them.
const std::string scenePrefix = "#version 330\nout vec4 finalColor;\n";

TEST(SceneRules, DeclarationsAreReadAsTheCompilerReadsThem)
{
    // Each wanted list is also the full count of warnings, so a row proves what stays unsaid too.
    // SeveralNamesAtOnce blames speed2 yet accepts iTime from the same declaration. In
    // CommentedOut the vec3 and int declarations would each be reported if comments were read; the
    // live one begins right after the closing mark. Block holds a vec3 iResolution that must not
    // be taken for the plain uniform, and a parameter marked "in" must not pass for a stage input.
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
    // Each scene carries its own expected words in a comment, so the shell checker's test and this
    // one cannot drift apart unnoticed.
    for (const char *name : {"no-version", "resolution-vec3", "foreign-input", "texcoord-vec3"}) {
        std::ifstream file(std::string(MORVASK_BROKEN_SCENES) + "/" + name + ".fs");
        // An ASSERT leaves the whole test, so the scenes after an unreadable one are not looked at
        // in that run.
        ASSERT_TRUE(file) << name;
        std::stringstream source;
        source << file.rdbuf();
        const std::string text = source.str();
        const std::string marker = "// check-scene.sh must say: ";
        const size_t at = text.find(marker);
        ASSERT_NE(at, std::string::npos) << name;
        // Takes the rest of the marker's line. The marker is 28 characters long: found at 0 with
        // the newline at 40, it gives the 12 characters from 28 on. With no newline after it, find
        // returns npos, the count becomes huge, and substr stops at the end of the text.
        const std::string expected = text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
        const std::string warnings = joined(said(sceneSourceFindings(text)));
        // Looser than expectSaid: the scene may draw further warnings, as long as one of them
        // holds the expected words.
        EXPECT_NE(warnings.find(expected), std::string::npos) << name << ": wanted \"" << expected << "\" in:\n"
                                                              << warnings;
    }
}

// Holds one phrase instead of a list, because sceneTextProblem answers with a single string, empty
// when the text can be used.
struct TextCase {
    const char *name;
    std::string source;
    std::string said;  // in the problem; none at all when empty
};

// Bytes the compiler cannot be handed as they are, each named where it is.
TEST(SceneRules, TextProblems)
{
    const std::vector<TextCase> cases = {
        {"Text", "#version 330\n", ""},
        {"UTF8InAComment", "#version 330\n// caf\xC3\xA9\n", ""},
        {"Empty", "", "is empty"},
        {"ZeroByte", std::string("#version 330\n\nvoid main() {}\0junk", 32),
         "is not text: it holds a zero byte on line 3 (byte 28)"},
        {"ByteOrderMark", "\xEF\xBB\xBF#version 330\n", "begins with a byte-order mark (the bytes EF BB BF)"},
        {"UTF16", std::string("\xFF\xFE#\0v\0", 6),
         "is UTF-16 text (it begins with a byte-order mark, the bytes FF FE)"},
    };
    for (const TextCase &c : cases) {
        const std::string problem = sceneTextProblem(c.source);
        if (c.said.empty()) {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(c.said), std::string::npos) << c.name << ": " << problem;
        }
    }
    // The limit itself is still allowed and one byte more is refused. The printed 2147483648 pins
    // the limit to 2147483647. Only a number is passed, so no text of that size is needed.
    EXPECT_EQ(sceneSizeProblem(sceneMostBytes), "");
    EXPECT_NE(sceneSizeProblem(sceneMostBytes + 1).find("is too large for a scene: 2147483648 bytes"),
              std::string::npos);
}

// The figures of the cut's frame and of the frame after it. Each holds the pixel count, how many
// of those are NaN or infinite, and the mean brightness.
struct CutFrameCase {
    const char *name;
    FrameFigures cut;
    FrameFigures next;
    std::vector<std::string> said;
};

TEST(SceneRules, TheFrameOfTheCut)
{
    // Brightness is judged in one direction: a cut frame darker than the next passes even at 0.0
    // against 0.9, while 0.95 against 0.1 is a flash. A drop from 0.5 to 0.31 still passes. NaN
    // pixels are reported for each frame separately, so NaNOnBoth wants two findings where NaN
    // wants one.
    const std::vector<CutFrameCase> cases = {
        {"Steady", {100, 0, 0.30}, {100, 0, 0.31}, {}},
        {"DarkBeforeLight", {100, 0, 0.0}, {100, 0, 0.9}, {}},
        {"JustUnderAFlash", {100, 0, 0.5}, {100, 0, 0.31}, {}},
        {"Flash", {100, 0, 0.95}, {100, 0, 0.1}, {"mean brightness 0.95, against 0.10 a frame later"}},
        {"NaN", {100, 100, 0.0}, {100, 0, 0.1}, {"100 of 100 pixels are NaN or infinite"}},
        {"NaNOnBoth", {100, 3, 0.0}, {100, 7, 0.1}, {"3 of 100 pixels", "after the cut (iTime 0.0167) 7 of 100"}},
    };
    for (const CutFrameCase &c : cases) {
        // 0.0167 is the time of the second frame, which the NaNOnBoth message repeats; the last
        // argument describes the values the cut's frame was drawn with.
        expectSaid(c.name, said(cutFrameFindings(c.cut, c.next, 0.0167f, "iTime 0, iResolution (0, 0)")), c.said);
    }
}

TEST(SceneRules, LoopsWithoutAFixedBound)
{
    const std::string head = scenePrefix + "uniform float iTime;\nconst int N = 4;\nconst float STEP = 0.5 * "
                                           "float(N);\nvoid main() {\n";
    // A bound must follow from constants alone. In NestedBounded the inner limit i + 1 changes
    // with the outer loop, so the inner loop is reported and the outer is not. A break does not
    // count as a bound, nor does a condition that the body will make false. DoWhileOnce wants one
    // finding: the while that closes a do must not be read as a second loop. A header cut off by
    // the end of the text is still reported.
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
        {"ChangesWhatItTests",
         head + "vec2 p = vec2(0.0);\nwhile (p.x < 1.0) { p.x += 0.1; }\n}\n",
         {"has no fixed bound"}},
        {"BreaksOut",
         head + "float s = 0.0;\nwhile (true) { s += 1.0; if (s > 3.0) break; }\n}\n",
         {"has no fixed bound"}},
        {"AnOutParameter", head + "float s = 0.5, f;\nwhile (s > 0.1) s = modf(s, f);\n}\n", {"has no fixed bound"}},
    };
    for (const DeclarationCase &c : cases) {
        expectSaid(c.name, said(sceneSourceFindings(c.source)), c.said);
    }
}

// Loops that never end or run too long for a frame, beside counted neighbours that are fine.
TEST(SceneRules, LoopsThatNeverEndOrRunTooLong)
{
    const std::string head = scenePrefix + "uniform float iTime;\nconst int N = 8;\nvoid main() {\nfloat s = 0.0;\n";
    // Rounds of nested loops multiply: 100 * 1000 is exactly the 100000 allowed and passes, while
    // 32 * 20000 = 640000 is reported, at the inner loop only. A != test needs an exact hit: 10 in
    // steps of -2 reaches 0, but 0 in steps of 2 goes from 6 to 8 past 7. CountsNowhere moves away
    // from its bound too, yet is fine because 0 > 10 fails before the first round.
    const std::vector<DeclarationCase> cases = {
        {"CountsDown", head + "for (int i = 64; i > 0; i--) s += 1.0;\n}\n", {}},
        {"CountsNowhere", head + "for (int i = 0; i > 10; i--) s += 1.0;\n}\n", {}},
        {"MeetsItsBound", head + "for (int i = 10; i != 0; i -= 2) s += 1.0;\n}\n", {}},
        {"UnderTheLimit", head + "for (int i = 0; i < 100000; i++) s += 1.0;\n}\n", {}},
        {"NestedUnderTheLimit",
         head + "for (int i = 0; i < 100; i++) for (int j = 0; j < 1000; j++) s += 1.0;\n}\n",
         {}},
        {"AwayFromItsBound",
         head + "for (int i = 0; i < 64; i--) s += 1.0;\n}\n",
         {"line 7: the loop for (int i = 0; i < 64; i--) never ends: its counter i moves away from its bound"}},
        {"FloatAwayFromItsBound",
         head + "for (float i = 0.0; i >= 0.0; i += 1.0) s += 1.0;\n}\n",
         {"never ends: its counter i moves away from its bound (i += 1.0 against i >= 0.0)"}},
        {"StepsOverItsBound", head + "for (int i = 0; i != 7; i += 2) s += 1.0;\n}\n", {"never meets its bound"}},
        {"NeverMoves", head + "for (int i = 0; i < N; i += N - 8) s += 1.0;\n}\n", {"never moves"}},
        {"ConditionUnchanged",
         head + "float x = 1.0;\nwhile (x > 0.0) { s += x; }\n}\n",
         {"line 8: the loop while (x > 0.0) never ends: its condition depends on nothing the loop changes"}},
        {"ForEver", head + "for (;;) { s += 1.0; }\n}\n", {"the loop for (;;) never ends"}},
        {"DoUnchanged",
         head + "float y = 0.0;\ndo { s += 1.0; } while (y < 1.0);\n}\n",
         {"the loop do { ... } while (y < 1.0) never ends"}},
        {"TooLarge",
         head + "for (int i = 0; i < 100000000; i++) s += 1.0;\n}\n",
         {"runs 100000000 rounds for each pixel, more than the 100000 a frame has room for"}},
        {"NestedTooLarge",
         head + "for (int i = 0; i < N * 4; i++) {\n for (int j = 0; j < 20000; j++) { s += 1.0; }\n}\n}\n",
         {"line 8: the loop for (int j = 0; j < 20000; j++) runs 20000 rounds for each pixel, 640000 with the loops "
          "around it"}},
    };
    for (const DeclarationCase &c : cases) {
        // Kept whole, because the words alone would lose the verdict and the mayHang mark checked
        // below.
        const std::vector<SceneFinding> findings = sceneSourceFindings(c.source);
        expectSaid(c.name, said(findings), c.said);
        for (const SceneFinding &finding : findings) {
            if (finding.verdict == RuleVerdict::warning) {
                EXPECT_TRUE(finding.mayHang) << c.name;
            }
        }
    }
}

// Pages hold back only what may freeze them: an unbounded loop or a cost far above the shipped
// scenes, never a scene that merely misdeclares a uniform.
TEST(SceneRules, OnlyLoopsAndCostsMayHang)
{
    // Picks the same findings as said, but returns their mayHang marks, one for each and in order.
    const auto hangs = [](const std::vector<SceneFinding> &findings) {
        std::vector<bool> marks;
        for (const SceneFinding &finding : findings)
            if (finding.verdict != RuleVerdict::fine) marks.push_back(finding.mayHang);
        return marks;
    };
    // Comparing with a one-element list also checks that this loop is the only thing reported.
    EXPECT_EQ(
        hangs(sceneSourceFindings(scenePrefix + "uniform float iTime;\nvoid main() {\nwhile (iTime >= 0.0) {}\n}\n")),
        std::vector<bool>{true});
    const std::vector<bool> misdeclared =
        hangs(sceneSourceFindings(scenePrefix + "uniform vec3 iResolution;\nvoid main() {}\n"));
    // Without this the next check could pass on nothing, as an empty list equals an empty list of
    // false.
    EXPECT_FALSE(misdeclared.empty());
    EXPECT_EQ(misdeclared, std::vector<bool>(misdeclared.size(), false));
    // With the second figure held at 2.0, a negative cost and one ten times as high are both
    // marked, while 3.0, one and a half times as high, is not.
    EXPECT_TRUE(costFinding(-1.0, 2.0, "beam3.fs", "320x180", 10).mayHang);
    EXPECT_TRUE(costFinding(20.0, 2.0, "beam3.fs", "320x180", 10).mayHang);
    EXPECT_FALSE(costFinding(3.0, 2.0, "beam3.fs", "320x180", 10).mayHang);
}

TEST(SceneRules, TheValuesOfTheFrameOfTheCutAreThoseTheSceneWasLinkedWith)
{
    // Uniforms without an initializer are described as zeros.
    EXPECT_EQ(cutFrameValues(scenePrefix + "uniform float iTime;\nuniform vec2 iResolution;\n"),
              "iTime 0, iResolution (0, 0)");
    // An initializer is quoted as written, except that the line break and double space shrink to
    // single spaces and the comment after it is left out.
    EXPECT_EQ(cutFrameValues(scenePrefix + "uniform float iTime = 2.5;\nuniform vec2 iResolution =\n  vec2(160.0,  "
                                           "90.0); // a guess\n"),
              "iTime 2.5, iResolution vec2(160.0, 90.0)");
    const std::vector<std::string> flash =
        said(cutFrameFindings({100, 0, 0.9}, {100, 0, 0.1}, 0.0167f, "iTime 2.5, iResolution vec2(160.0, 90.0)"));
    // Must be an ASSERT: flash[0] below would read past the end of an empty list.
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_NE(flash[0].find("flashes on the frame of the cut (iTime 2.5, iResolution vec2(160.0, 90.0))"),
              std::string::npos)
        << flash[0];
}

}  // namespace
