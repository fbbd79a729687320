// The scene checks that need no compiler: a small reading of the GLSL source, comments left
// out, and the judgement of the figures of the frame of the cut.
#include "scene_checks.hpp"

#include <cctype>
#include <cstdio>

namespace
{

// The source with its comments blanked out; line breaks are kept.
std::string withoutComments(const std::string &source)
{
    std::string text = source;
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n') text[i++] = ' ';
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? text.size() : end + 2;
            for (; i < stop; i++)
                if (text[i] != '\n') text[i] = ' ';
        } else {
            i++;
        }
    }
    return text;
}

// Words (names, numbers) and single punctuation characters; preprocessor lines left out.
std::vector<std::string> tokens(const std::string &text)
{
    std::vector<std::string> words;
    size_t i = 0;
    // Stays true across leading white space, so an indented "#" still starts a directive; after
    // the first word or mark of the line it is an ordinary character.
    bool lineStart = true;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            lineStart = true;
            i++;
        } else if (std::isspace(c)) {
            i++;
        } else if (c == '#' && lineStart) {
            while (i < text.size() && text[i] != '\n') i++;
        } else if (std::isalnum(c) || c == '_') {
            const size_t start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) i++;
            // A decimal point is not part of a word: "1.5" comes out as "1", "." and "5", and
            // "vec2 iResolution;" as "vec2", "iResolution" and ";".
            words.push_back(text.substr(start, i - start));
            lineStart = false;
        } else {
            words.push_back(std::string(1, text[i++]));
            lineStart = false;
        }
    }
    return words;
}

struct UniformDeclaration {
    std::string type;
    std::string name;
    bool array = false;
};

bool isPrecision(const std::string &word)
{
    return word == "highp" || word == "mediump" || word == "lowp";
}

// Every "uniform TYPE NAME[, NAME...];"; uniform blocks are left out.
std::vector<UniformDeclaration> uniformDeclarations(const std::vector<std::string> &words)
{
    std::vector<UniformDeclaration> found;
    for (size_t i = 0; i < words.size(); i++) {
        if (words[i] != "uniform") continue;
        size_t j = i + 1;
        while (j < words.size() && isPrecision(words[j])) j++;
        // A type and a second word must both be there. In "uniform Block {" the second word is the
        // brace, which tells a block from a plain uniform.
        if (j + 1 >= words.size() || words[j + 1] == "{") continue;
        const std::string type = words[j++];
        while (j < words.size()) {
            // The type was read once and is shared by the whole list: "uniform float a, b[2];"
            // yields a as a plain float and b as a float array.
            UniformDeclaration declaration{type, words[j++], false};
            // Skips an array size or an initializer, up to the next name or the end.
            int depth = 0;
            // Brackets are counted so that a comma inside them does not end the name. In "a =
            // vec2(1.0, 2.0), b" the first comma stands at depth 1 and is skipped, the second at
            // depth 0 leads on to b.
            while (j < words.size()) {
                const std::string &word = words[j];
                if (depth == 0 && (word == "," || word == ";")) break;
                if (word == "[" && depth == 0) declaration.array = true;
                if (word == "(" || word == "[") depth++;
                if (word == ")" || word == "]") depth--;
                j++;
            }
            found.push_back(declaration);
            if (j >= words.size() || words[j] == ";") break;
            j++;  // past the comma
        }
        i = j;
    }
    return found;
}

// The text after "#version" on the first line that has it, spaces squeezed; "" when none has.
std::string versionLine(const std::string &text)
{
    // Reads the raw lines because tokens drops the directives. The comments must be blanked first,
    // or a "#version" line inside a comment block would be taken as the real one.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t i = line.find_first_not_of(" \t\r");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "version") != 0) continue;
        std::string version;
        for (char c : line.substr(i + 7)) {
            // A space is dropped at the start and after another space, so "  330   core" becomes
            // "330 core" and the caller can compare whole strings. One at the end survives the
            // loop and is removed below.
            const bool space = c == ' ' || c == '\t' || c == '\r';
            if (space && (version.empty() || version.back() == ' ')) continue;
            version += space ? ' ' : c;
        }
        if (!version.empty() && version.back() == ' ') version.pop_back();
        // A bare "#version" gives "?", since the empty string already means that no such line
        // exists.
        return version.empty() ? "?" : version;
    }
    return "";
}

}  // namespace

std::string sceneTextProblem(const std::string &source)
{
    if (source.empty()) return "is empty";
    const size_t zero = source.find('\0');
    if (zero != std::string::npos) {
        return "is not text: it holds a zero byte (at byte " + std::to_string(zero) +
               "), where the compiler would stop reading";
    }
    return "";
}

std::vector<std::string> sceneDeclarationWarnings(const std::string &source)
{
    std::vector<std::string> warnings;
    const std::string text = withoutComments(source);
    const std::string version = versionLine(text);
    if (version.empty()) {
        warnings.push_back("declares no #version, so it is read as GLSL 1.10, which an OpenGL 3.3 core driver "
                           "need not take (it shows black where refused); start it with #version 330");
    } else if (version != "330" && version != "330 core") {
        warnings.push_back("declares #version " + version +
                           ", not 330: the demo asks for OpenGL 3.3 core, whose drivers need not take it (it "
                           "shows black where refused)");
    }

    // Set by name even when the type is wrong, so a mistyped iTime gets its own warning without
    // the one about declaring neither.
    bool declaresTime = false;
    bool declaresResolution = false;
    for (const UniformDeclaration &uniform : uniformDeclarations(tokens(text))) {
        if (uniform.name == "iTime" || uniform.name == "iResolution") {
            const bool time = uniform.name == "iTime";
            if (time) declaresTime = true;
            if (!time) declaresResolution = true;
            const std::string wanted = time ? "float" : "vec2";
            const std::string declared = uniform.type + (uniform.array ? " array" : "");
            if (declared != wanted) {
                warnings.push_back("declares " + uniform.name + " as " + declared + ", not " + wanted +
                                   ": the demo's values never reach it and raylib says nothing (the scene most "
                                   "likely shows black)");
            }
        } else if (uniform.name != "texture0" && uniform.name != "colDiffuse") {
            // raylib sets those two on every draw.
            warnings.push_back("declares the uniform " + uniform.name +
                               ", which the demo never sets: it keeps its initial value (0 unless given one)");
        }
    }
    if (!declaresTime && !declaresResolution) {
        warnings.push_back("declares neither iTime nor iResolution: the demo can give it neither time nor size");
    }
    return warnings;
}

std::vector<std::string> cutFrameWarnings(FrameFigures cutFrame, FrameFigures nextFrame, float nextFrameTime)
{
    std::vector<std::string> warnings;
    char text[320];
    // NaN is judged before brightness: probeSceneFrame leaves such pixels out of the sum but still
    // divides by all pixels, so the mean of such a frame reads too low to compare. Otherwise 0.75
    // against 0.50 is a rise of 0.25, over the 0.2 allowed, and 0.65 against 0.50 is not.
    if (cutFrame.nonFinite > 0) {
        std::snprintf(text, sizeof text,
                      "on the frame of the cut (iTime 0, iResolution (0, 0)) %ld of %ld pixels are NaN or infinite: "
                      "guard divisions by iResolution",
                      cutFrame.nonFinite, cutFrame.pixels);
        warnings.push_back(text);
    } else if (cutFrame.mean > nextFrame.mean + flashMeanRise) {
        std::snprintf(text, sizeof text,
                      "flashes on the frame of the cut (iTime 0, iResolution (0, 0)): mean brightness %.2f, "
                      "against %.2f a frame later",
                      cutFrame.mean, nextFrame.mean);
        warnings.push_back(text);
    }
    // Tested on its own, not as another else, so one call can return a warning for each frame.
    if (nextFrame.nonFinite > 0) {
        std::snprintf(text, sizeof text,
                      "on the frame after the cut (iTime %.4f) %ld of %ld pixels are NaN or infinite",
                      static_cast<double>(nextFrameTime), nextFrame.nonFinite, nextFrame.pixels);
        warnings.push_back(text);
    }
    return warnings;
}
