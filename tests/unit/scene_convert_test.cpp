// The converter: what it refuses and notes, each by its line; that every line of the author's
// comes through with its number, changed only where a note says so; and that a scene of ours, or
// one converted already, comes back unchanged. Its pictures and compiler messages are checked on
// Mesa and glslang by the check-scene label (tests/check-scene/convert-table.sh).
#include "scene_convert.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// The bytes are taken as they stand, with no newline translation, because the tests compare a
// converted text with its source whole. A file that does not open gives an empty string, not a
// failure.
std::string readFile(const std::filesystem::path &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Splits at each newline and drops it, so "a\n\nb\n" gives "a", "" and "b". A text with a last
// newline and one without give the same list, and an empty text gives no lines. A carriage return
// stays on its line.
std::vector<std::string> linesOf(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Every .fs file of a folder of the checkout, by name.
std::vector<std::filesystem::path> scenesIn(const std::string &folder, bool twins)
{
    std::vector<std::filesystem::path> found;
    for (const auto &entry : std::filesystem::directory_iterator(std::string(MORVASK_SOURCE_DIR) + "/" + folder)) {
        const std::string name = entry.path().filename().string();
        // A twin is told by its name alone: "x.ours.fs" has the extension ".fs" too, so the
        // extension would let both kinds through. The flag picks one kind, never both. Callers
        // check each file by itself, so they need no order.
        const bool twin = name.find(".ours.fs") != std::string::npos;
        if (entry.path().extension() == ".fs" && twin == twins) found.push_back(entry.path());
    }
    return found;
}

// Gives the notes as text for failure messages, one to a line: the source line, the verdict as its
// enum number, then the words.
std::string said(const SceneConversion &conversion)
{
    std::string text;
    for (const ConversionNote &note : conversion.notes)
        text +=
            std::to_string(note.line) + ": " + std::to_string(static_cast<int>(note.verdict)) + " " + note.words + "\n";
    return text;
}

// One source and what converting it must give. The refused flag settles three checks at once: the
// conversion's own flag, whether its text is empty, and which verdict its notes carry.
struct NoteCase {
    const char *name;
    std::string source;
    bool refused;
    // Each note or refusal it must make, as line and the words it begins with; it makes no other.
    std::vector<std::pair<int, std::string>> notes;
};

// Runs each source through convertScene and compares the notes that are not fine, one by one and
// in order, with those of the table.
TEST(SceneConvert, RefusesAndNotesByLine)
{
    const std::string image = "void mainImage(out vec4 c, in vec2 p)\n{\n";
    const std::string classic = "uniform float time;\nuniform vec2 resolution;\nvoid main()\n{\n";
    // A note's number counts lines of the source given, from 1. ReadTwoWays expects 0, as its
    // refusal is about the text as a whole and not one line.
    const std::vector<NoteCase> cases = {
        {"ChannelRead",
         image + "    c = texture(iChannel0, p / iResolution.xy);\n}\n",
         true,
         {{3, "reads iChannel0, an input channel (a texture, a buffer, a video, the camera or the sound as a "
              "texture): the demo gives a scene no textures and no sound to read"}}},
        {"ChannelSize",
         image + "    c = vec4(iChannelResolution[1], 1.0);\n}\n",
         true,
         {{3, "reads iChannelResolution, the sizes of the input channels"}}},
        {"OwnTexture",
         "uniform sampler2D picture;\n" + classic + "    gl_FragColor = texture2D(picture, vec2(0.5));\n}\n",
         true,
         {{1, "reads picture, a texture (sampler2D): the demo gives a scene no textures"},
          {6, "reads picture, a texture (sampler2D)"}}},
        {"PreviousFrame",
         "uniform sampler2D backbuffer;\n" + classic + "    gl_FragColor = texture2D(backbuffer, vec2(0.5));\n}\n",
         true,
         {{1, "reads backbuffer, the frame drawn before: the demo keeps no frame for a scene to read"},
          {6, "reads backbuffer, the frame drawn before"}}},
        {"Varying",
         "varying vec2 vUv;\n" + classic + "    gl_FragColor = vec4(vUv, 0.0, 1.0);\n}\n",
         true,
         {{1, "reads the input vUv, which the demo's vertex stage does not write"}}},
        {"SecondColour",
         classic + "    gl_FragData[1] = vec4(1.0);\n}\n",
         true,
         {{5, "writes gl_FragData[1], a colour beyond the first: the demo draws one"}}},
        {"SoundShader",
         "vec2 mainSound(int s, float t)\n{\n    return vec2(sin(t));\n}\n",
         true,
         {{1, "defines mainSound, which makes sound: the demo's sound is its track"}}},
        // The precision statement ends the statement it is in; made a comment, it no longer does.
        {"ReadTwoWays",
         image +
             "    c = vec4(p / iResolution.xy, 0.0, 1.0);\n}\nuniform precision mediump float;\nx and iResolution;\n",
         true,
         {{0, "the converter reads it one way before its changes and another after them"}}},
        {"Mouse",
         image + "    c = iMouse / iResolution.xyxy;\n    c += iMouse;\n}\n",
         false,
         {{3, "iMouse reads as vec4(0.0): the demo has no mouse"}, {4, "iMouse reads as vec4(0.0)"}}},
        {"Date",
         image + "    c = vec4(fract(iDate.w));\n}\n",
         false,
         {{3, "iDate reads as vec4(0.0, 0.0, 0.0, iTime): the demo runs on its own clock, not the calendar"}}},
        {"FrameCountAndTime",
         image + "    c = vec4(float(iFrame) * iTimeDelta);\n}\n",
         false,
         {{3, "iFrame reads as int(iTime * 60.0)"}, {3, "iTimeDelta reads as 1.0 / 60.0"}}},
        {"ClassicMouse",
         "uniform vec2 mouse;\n" + classic + "    gl_FragColor = vec4(mouse, time, 1.0);\n}\n",
         false,
         {{6, "mouse reads as vec2(0.0): the demo has no mouse"}}},
        {"WithoutAnything", image + "    c = vec4(1.0);\n}\n", false, {}},
    };
    for (const NoteCase &test : cases) {
        const SceneConversion conversion = convertScene(test.source);
        // The convention is named even when the scene is refused: an empty one means there was
        // nothing to convert, which the tests below rely on.
        EXPECT_FALSE(conversion.convention.empty()) << test.name;
        EXPECT_EQ(conversion.refused, test.refused) << test.name;
        // Text is empty exactly when the scene is refused, so a refusal never comes with a
        // half-converted scene.
        EXPECT_EQ(conversion.text.empty(), test.refused) << test.name;
        std::vector<ConversionNote> made;
        // Notes with the verdict fine are left out of the comparison: a case may make them without
        // listing them in the table.
        for (const ConversionNote &note : conversion.notes)
            if (note.verdict != RuleVerdict::fine) made.push_back(note);
        // Asserted, not expected, because the loop below indexes both lists by the same number. It
        // also catches a note the table does not list.
        ASSERT_EQ(made.size(), test.notes.size()) << test.name << ":\n" << said(conversion);
        for (size_t i = 0; i < made.size(); i++) {
            EXPECT_EQ(made[i].line, test.notes[i].first) << test.name << ":\n" << said(conversion);
            // A refused case may hold only unfit notes here, and an accepted one only plain notes;
            // a mixture fails.
            EXPECT_EQ(made[i].verdict, test.refused ? RuleVerdict::unfit : RuleVerdict::note) << test.name;
            EXPECT_EQ(made[i].words.rfind(test.notes[i].second, 0), 0u)
                << test.name << ": wanted \"" << test.notes[i].second << "\" in:\n"
                << said(conversion);
        }
    }
}

// Checks the single finding that sums up a whole conversion, its verdict and its words, for a
// scene that converts, one that plays as written, one that is refused and one of ours.
TEST(SceneConvert, TheSentenceNamesTheConventionAndTheCommand)
{
    const SceneFinding image = sceneConventionFinding("void mainImage(out vec4 c, in vec2 p) { c = vec4(iTime); }\n");
    EXPECT_EQ(image.verdict, RuleVerdict::unfit);
    EXPECT_EQ(image.words, "is written in another shader site's convention (mainImage in place of main; no #version): "
                           "tools/convert-scene.sh converts it into a scene of ours");
    // It plays as written, only without its time: a warning.
    const SceneFinding classic =
        sceneConventionFinding("#version 330\nuniform float time;\nout vec4 c;\nvoid main() { c = vec4(time); }\n");
    // This source has a version line, an output and a main of its own, so only the time uniform is
    // foreign to the demo. That earns a warning, where mainImage without a version is unfit.
    EXPECT_EQ(classic.verdict, RuleVerdict::warning);
    EXPECT_NE(classic.words.find("(the uniforms time)"), std::string::npos) << classic.words;
    const SceneFinding refused = sceneConventionFinding(
        "void mainImage(out vec4 c, in vec2 p)\n{\n    c = texture(iChannel0, p) + texture(iChannel1, p);\n}\n");
    EXPECT_EQ(refused.verdict, RuleVerdict::unfit);
    EXPECT_NE(refused.words.find("but cannot be converted: line 3 reads iChannel0, "), std::string::npos)
        << refused.words;
    EXPECT_NE(refused.words.find("; and 1 more, which tools/convert-scene.sh names"), std::string::npos)
        << refused.words;
    EXPECT_EQ(sceneConventionFinding(readFile(std::string(MORVASK_SOURCE_DIR) + "/assets/beam2.fs")).verdict,
              RuleVerdict::fine);
}

// Each of the author's lines follows the converter's, in order; a line that differs is one a
// note names. The table's sources are in each convention the converter takes.
TEST(SceneConvert, KeepsEveryLineOfTheAuthorsAtItsNumber)
{
    for (const std::filesystem::path &path : scenesIn("tests/check-scene/convert", false)) {
        const std::string source = readFile(path);
        const SceneConversion conversion = convertScene(source);
        // An empty convention would mean the file passed through untouched, and the line checks
        // below would then say nothing about converting.
        ASSERT_FALSE(conversion.convention.empty()) << path;
        ASSERT_FALSE(conversion.refused) << path << ":\n" << said(conversion);
        const std::vector<std::string> authors = linesOf(source);
        const std::vector<std::string> converted = linesOf(conversion.text);
        ASSERT_GE(conversion.firstAuthorLine, 2) << path;
        EXPECT_EQ(converted[static_cast<size_t>(conversion.firstAuthorLine) - 2], "#line 1") << path;
        // Nothing may follow the author's lines either: with firstAuthorLine 5 and 10 lines of
        // source, the converted text has exactly 14. The loop below needs this to stay within the
        // list.
        ASSERT_EQ(converted.size() - static_cast<size_t>(conversion.firstAuthorLine - 1), authors.size()) << path;
        for (size_t i = 0; i < authors.size(); i++) {
            // Index 0 of the source lands on index firstAuthorLine - 1 here, so with 5 it is
            // compared with index 4, the fifth line.
            const std::string &line = converted[i + static_cast<size_t>(conversion.firstAuthorLine) - 1];
            if (line == authors[i]) continue;
            bool named = false;
            // Notes count the author's lines from 1 and the loop from 0, hence i + 1. A note of
            // any verdict will do, fine included.
            for (const ConversionNote &note : conversion.notes) named = named || note.line == static_cast<int>(i + 1);
            EXPECT_TRUE(named) << path << ": line " << i + 1 << " changed, and no note says so: " << line;
        }
    }
}

// Converting must be repeatable: what needs no conversion is returned byte for byte, and a
// converted text counts as such.
TEST(SceneConvert, AConvertedSceneOrOneOfOursComesBackUnchanged)
{
    std::vector<std::filesystem::path> ours = scenesIn("examples", false);
    // The twins, the .ours.fs files beside the sources to convert, must already pass as scenes of
    // ours.
    for (const auto &path : scenesIn("tests/check-scene/convert", true)) ours.push_back(path);
    ours.push_back(std::string(MORVASK_SOURCE_DIR) + "/assets/beam2.fs");
    ours.push_back(std::string(MORVASK_SOURCE_DIR) + "/assets/beam3.fs");
    for (const std::filesystem::path &path : ours) {
        const std::string source = readFile(path);
        const SceneConversion conversion = convertScene(source);
        EXPECT_EQ(conversion.convention, "") << path;
        EXPECT_EQ(conversion.text, source) << path;
        // No notes at all, not even fine ones, which the table test above would let pass.
        EXPECT_TRUE(conversion.notes.empty()) << path;
    }
    // The sources that do need converting: the first pass changes them, the second must find
    // nothing left. A refusal would leave the first text empty, which
    // KeepsEveryLineOfTheAuthorsAtItsNumber rules out for these same files.
    for (const std::filesystem::path &path : scenesIn("tests/check-scene/convert", false)) {
        const SceneConversion once = convertScene(readFile(path));
        const SceneConversion twice = convertScene(once.text);
        EXPECT_EQ(twice.convention, "") << path;
        EXPECT_EQ(twice.text, once.text) << path;
    }
}

// Both lists hold whole lines, matched exactly and not as parts of a line, so indentation and
// comment marks count.
struct TextCase {
    const char *name;
    std::string source;
    std::vector<std::string> holds;  // lines the converted text must hold
    std::vector<std::string> lacks;  // and must not
};

// Checks single lines of the converted text. What is taken out is commented where it stands, so
// the lines after it keep their numbers.
TEST(SceneConvert, RewritesWhatTheCompilerWouldRefuse)
{
    const std::vector<TextCase> cases = {
        {"SomeNamesOfADeclarationKept",
         "uniform float time, speed;\nvoid main() { gl_FragColor = vec4(time * speed); }\n",
         {"uniform float /* time, */ speed;", "#define time iTime"},
         {}},
        {"PrecisionOnlyForES",
         "#ifdef GL_ES\nprecision mediump float;\n#endif\nvoid main() { gl_FragColor = vec4(1.0); }\n",
         {"#ifdef GL_ES", "/* precision mediump float; */", "#endif"},
         {"precision mediump float;"}},
        {"ExtensionsBeforeTheCode",
         "#version 100\n#extension GL_EXT_frag_depth : enable\nvoid main() { gl_FragColor = vec4(1.0); }\n",
         {"#extension GL_EXT_frag_depth : enable", "/* #extension GL_EXT_frag_depth : enable */"},
         {}},
        {"TheSitesOwnUniformsDeclared",
         "#version 300 es\nuniform vec3 iResolution;\nuniform float iTime;\nout vec4 o;\nvoid main() { o = "
         "vec4(gl_FragCoord.xy / iResolution.xy, iTime, 1.0); }\n",
         {"/* uniform vec3 iResolution; */", "uniform float iTime;",
          "#define iResolution vec3(sceneResolution(), 1.0)"},
         {"out vec4 finalColor;"}},
        {"NamesOfTheConvertersInUse",
         "float finalColor = 1.0;\nvoid mainImage(out vec4 c, in vec2 p) { c = vec4(finalColor); }\n",
         {"out vec4 finalColor2;", "    mainImage(finalColor2, gl_FragCoord.xy);"},
         {}},
        {"NamesOfADeclarationTakenAfterTheLastKept",
         "uniform vec2 size, resolution, mouse;\nvoid main() { gl_FragColor = vec4(resolution + mouse + size, 0.0, "
         "1.0); }\n",
         {"uniform vec2 size/* , resolution *//* , mouse */;"},
         {}},
        {"ADeclarationWithoutItsSemicolonIsNone",
         "uniform float time, speed\nvoid main() { gl_FragColor = vec4(time * speed); }\n",
         {"void main() { finalColor = vec4(time * speed); }"},
         {"#define time iTime"}},
        {"ADeclarationAcrossAPreprocessorLine",
         "uniform vec2\n#ifdef GL_ES\nresolution;\n#endif\nvoid main() { gl_FragColor = vec4(resolution, 0.0, "
         "1.0); }\n",
         {"/* uniform vec2 */", "#ifdef GL_ES", "/* resolution; */", "#endif"},
         {}},
        {"CommentsAreNoCode",
         "#version 330\n// void mainImage(out vec4 c, in vec2 p) { c = iMouse; }\nout vec4 c;\n/* gl_FragColor "
         "*/\nvoid main() { c = vec4(1.0); }\n",
         {"// void mainImage(out vec4 c, in vec2 p) { c = iMouse; }"},
         {"#line 1"}},
    };
    for (const TextCase &test : cases) {
        const SceneConversion conversion = convertScene(test.source);
        // Each result must also be a fixed point, so the names, defines and comments the converter
        // adds are not taken for something to convert on a second pass.
        EXPECT_EQ(convertScene(conversion.text).text, conversion.text) << test.name;
        const std::vector<std::string> lines = linesOf(conversion.text);
        for (const std::string &line : test.holds)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << test.name << ": no line \"" << line << "\" in:\n"
                << conversion.text;
        for (const std::string &line : test.lacks)
            EXPECT_EQ(std::find(lines.begin(), lines.end(), line), lines.end())
                << test.name << ": the line \"" << line << "\" in:\n"
                << conversion.text;
    }
}

// A converted scene its author went on with, reading iMouse now: converted again, it gains the
// stand-in and keeps the one guard it has.
TEST(SceneConvert, AConvertedSceneEditedFurtherConvertsAgain)
{
    const SceneConversion once = convertScene("void mainImage(out vec4 c, in vec2 p)\n{\n    c = vec4(p / "
                                              "iResolution.xy, 0.0, 1.0);\n}\n");
    std::string edited = once.text;
    // The author's lines end the converted text, so the last closing brace is that of mainImage.
    // It starts its line, so the new statement goes in as a line of its own inside the body.
    edited.insert(edited.rfind("}"), "    c.b = iMouse.x;\n");
    const SceneConversion again = convertScene(edited);
    EXPECT_FALSE(again.refused);
    // The first conversion had no iMouse to stand in for, so this constant can only come from the
    // second.
    EXPECT_NE(again.text.find("const vec4 iMouse = vec4(0.0);"), std::string::npos) << again.text;
    // Counts the defines of iResolution. The search resumes one character past each match, since
    // from the match itself it would find the same one forever.
    size_t guards = 0;
    for (size_t at = again.text.find("#define iResolution"); at != std::string::npos;
         at = again.text.find("#define iResolution", at + 1))
        guards++;
    EXPECT_EQ(guards, 1u) << again.text;
    // The twice-converted text must be stable as well, so an author can go on editing and
    // converting without lines piling up.
    EXPECT_EQ(convertScene(again.text).text, again.text);
}

}  // namespace
