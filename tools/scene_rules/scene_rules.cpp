// The scene rules: a small reading of the GLSL source (comments blanked, preprocessor lines left
// out, the rest cut into words and single punctuation marks), and the judgement of measured
// frames. Hand-written rather than with std::regex, whose matching recurses on long input.
#include "scene_rules.hpp"

#include <cctype>
#include <cstdio>

namespace
{

// The source with its comments blanked out; line breaks are kept, so lines still count.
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

struct Token {
    std::string text;
    size_t offset = 0;  // into the source
    int line = 1;
};

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Words (names, numbers) and single punctuation characters; preprocessor lines left out.
std::vector<Token> tokens(const std::string &text)
{
    std::vector<Token> found;
    size_t i = 0;
    int line = 1;
    bool lineStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            line++;
            i++;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            i++;
        } else if (c == '#' && lineStart) {
            while (i < text.size() && text[i] != '\n') i++;
        } else if (isWordCharacter(c)) {
            const size_t start = i;
            while (i < text.size() && isWordCharacter(text[i])) i++;
            found.push_back({text.substr(start, i - start), start, line});
            lineStart = false;
        } else {
            found.push_back({std::string(1, c), i, line});
            i++;
            lineStart = false;
        }
    }
    return found;
}

// The source between two tokens (first included, last excluded), its white space squeezed.
std::string squeezedText(const std::string &text, const std::vector<Token> &words, size_t first, size_t last)
{
    if (first >= last || first >= words.size()) return "";
    const size_t end = last < words.size() ? words[last].offset : text.size();
    std::string squeezed;
    for (size_t i = words[first].offset; i < end; i++) {
        const bool space = std::isspace(static_cast<unsigned char>(text[i])) != 0;
        if (space && (squeezed.empty() || squeezed.back() == ' ')) continue;
        squeezed += space ? ' ' : text[i];
    }
    while (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    return squeezed;
}

bool isPrecision(const std::string &word)
{
    return word == "highp" || word == "mediump" || word == "lowp";
}

bool isNumber(const std::string &word)
{
    return !word.empty() && std::isdigit(static_cast<unsigned char>(word[0]));
}

// The index just past the bracket that closes the one at open, or words.size() if none does.
size_t pastClosing(const std::vector<Token> &words, size_t open)
{
    const std::string opening = words[open].text;
    const std::string closing = opening == "(" ? ")" : opening == "[" ? "]" : "}";
    int depth = 0;
    for (size_t i = open; i < words.size(); i++) {
        if (words[i].text == opening) depth++;
        if (words[i].text == closing && --depth == 0) return i + 1;
    }
    return words.size();
}

struct Declaration {
    std::string type;
    std::string name;
    bool array = false;
    std::string initialiser;  // the text after "=", squeezed; "" when none
};

// Every "uniform TYPE NAME[, NAME...];" (uniform blocks left out), or every "in TYPE NAME;" at
// the top level (an in of a function's parameter list is not an input of the stage).
std::vector<Declaration> declarations(const std::string &text, const std::vector<Token> &words,
                                      const std::string &storage)
{
    std::vector<Declaration> found;
    int depth = 0;
    for (size_t i = 0; i < words.size(); i++) {
        const std::string &word = words[i].text;
        if (word == "{" || word == "(") depth++;
        if (word == "}" || word == ")") depth--;
        if (word != storage || depth != 0) continue;
        size_t j = i + 1;
        while (j < words.size() &&
               (isPrecision(words[j].text) || words[j].text == "flat" || words[j].text == "smooth" ||
                words[j].text == "noperspective" || words[j].text == "centroid"))
            j++;
        if (j + 1 >= words.size() || words[j + 1].text == "{") continue;
        const std::string type = words[j++].text;
        while (j < words.size()) {
            Declaration declaration{type, words[j++].text, false, ""};
            // Past an array size or an initialiser, up to the next name or the end.
            size_t initialiserStart = 0;
            while (j < words.size() && words[j].text != "," && words[j].text != ";") {
                if (words[j].text == "[") declaration.array = true;
                if (words[j].text == "=" && initialiserStart == 0) initialiserStart = j + 1;
                j = (words[j].text == "(" || words[j].text == "[") ? pastClosing(words, j) : j + 1;
            }
            if (initialiserStart != 0) declaration.initialiser = squeezedText(text, words, initialiserStart, j);
            found.push_back(declaration);
            if (j >= words.size() || words[j].text == ";") break;
            j++;  // past the comma
        }
        i = j;
    }
    return found;
}

// The text after "#version" on the first line that has it, spaces squeezed; "" when none has.
std::string versionLine(const std::string &text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        size_t i = line.find_first_not_of(" \t\r");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "version") != 0) continue;
        std::string version;
        for (char c : line.substr(i + 7)) {
            const bool space = c == ' ' || c == '\t' || c == '\r';
            if (space && (version.empty() || version.back() == ' ')) continue;
            version += space ? ' ' : c;
        }
        if (!version.empty() && version.back() == ' ') version.pop_back();
        return version.empty() ? "?" : version;
    }
    return "";
}

// Words in [first, last) that make a value fixed when the scene is compiled: numbers, constants
// already found, arithmetic and casts.
bool isFixed(const std::vector<Token> &words, size_t first, size_t last, const std::vector<std::string> &constants)
{
    if (first >= last) return false;
    for (size_t i = first; i < last; i++) {
        const std::string &word = words[i].text;
        if (isNumber(word) || word == "int" || word == "uint" || word == "float") continue;
        if (word.size() == 1 && std::string("+-*/().").find(word) != std::string::npos) continue;
        bool constant = false;
        for (const std::string &name : constants) constant = constant || name == word;
        if (!constant) return false;
    }
    return true;
}

// Names declared "const int|uint|float NAME = VALUE;" with a fixed value.
std::vector<std::string> constantNames(const std::vector<Token> &words)
{
    std::vector<std::string> names;
    for (size_t i = 0; i + 4 < words.size(); i++) {
        if (words[i].text != "const") continue;
        size_t j = i + 1;
        while (j < words.size() && isPrecision(words[j].text)) j++;
        if (j + 2 >= words.size()) break;
        const std::string &type = words[j].text;
        if ((type != "int" && type != "uint" && type != "float") || words[j + 2].text != "=") continue;
        size_t end = j + 3;
        while (end < words.size() && words[end].text != ";") end++;
        if (isFixed(words, j + 3, end, names)) names.push_back(words[j + 1].text);
    }
    return names;
}

// Whether [first, last) is the comparison of the counter with a fixed limit, either way round.
bool comparesToFixed(const std::vector<Token> &words, size_t first, size_t last, const std::string &counter,
                     const std::vector<std::string> &constants)
{
    // The operator: < <= > >= or !=, as one or two words.
    for (size_t i = first; i < last; i++) {
        const std::string &word = words[i].text;
        const bool twoWords = i + 1 < last && words[i + 1].text == "=";
        if (word != "<" && word != ">" && !(word == "!" && twoWords)) continue;
        const size_t afterOperator = twoWords ? i + 2 : i + 1;
        const bool counterFirst = i == first + 1 && words[first].text == counter;
        const bool counterLast = afterOperator + 1 == last && words[last - 1].text == counter;
        if (counterFirst) return isFixed(words, afterOperator, last, constants);
        if (counterLast) return isFixed(words, first, i, constants);
        return false;
    }
    return false;
}

// Whether [first, last) steps the counter by a fixed amount: ++i, --i, i++, i--, i += N, i -= N.
bool stepsByFixed(const std::vector<Token> &words, size_t first, size_t last, const std::string &counter,
                  const std::vector<std::string> &constants)
{
    const auto at = [&](size_t i) { return i < last ? words[i].text : std::string(); };
    const bool sign = at(first) == "+" || at(first) == "-";
    if (last - first == 3 && sign && at(first + 1) == at(first) && at(first + 2) == counter) return true;
    const bool signAfter = at(first + 1) == "+" || at(first + 1) == "-";
    if (last - first == 3 && at(first) == counter && signAfter && at(first + 2) == at(first + 1)) return true;
    return at(first) == counter && signAfter && at(first + 2) == "=" && isFixed(words, first + 3, last, constants);
}

// A for loop's head between its parentheses, "init; condition; step", counting one counter to a
// fixed limit by fixed steps.
bool countsToFixedBound(const std::vector<Token> &words, size_t first, size_t last,
                        const std::vector<std::string> &constants)
{
    size_t semicolons[2] = {0, 0};
    int found = 0;
    for (size_t i = first; i < last; i++) {
        if (words[i].text != ";") continue;
        if (found == 2) return false;
        semicolons[found++] = i;
    }
    if (found != 2) return false;
    size_t i = first;
    if (i < semicolons[0] && (words[i].text == "int" || words[i].text == "uint" || words[i].text == "float")) i++;
    if (i + 2 > semicolons[0] || words[i + 1].text != "=") return false;
    const std::string counter = words[i].text;
    return isFixed(words, i + 2, semicolons[0], constants) &&
           comparesToFixed(words, semicolons[0] + 1, semicolons[1], counter, constants) &&
           stepsByFixed(words, semicolons[1] + 1, last, counter, constants);
}

std::string lineOf(const Token &word)
{
    return "line " + std::to_string(word.line);
}

// A finding for each while and do loop, and each for loop that does not count to a fixed bound.
void addLoopFindings(const std::string &text, const std::vector<Token> &words, std::vector<SceneFinding> &findings)
{
    const std::vector<std::string> constants = constantNames(words);
    std::vector<size_t> doEnds;  // the while that closes a do loop belongs to it
    bool anyFound = false;
    for (size_t i = 0; i + 1 < words.size(); i++) {
        const std::string &word = words[i].text;
        std::string head;
        if (word == "do" && words[i + 1].text == "{") {
            const size_t end = pastClosing(words, i + 1);
            if (end < words.size() && words[end].text == "while") doEnds.push_back(end);
            head = "do { ... } while (...)";
        } else if ((word == "while" || word == "for") && words[i + 1].text == "(") {
            bool closesDo = false;
            for (size_t end : doEnds) closesDo = closesDo || end == i;
            if (closesDo) continue;
            const size_t end = pastClosing(words, i + 1);
            if (word == "for" && countsToFixedBound(words, i + 2, end - 1, constants)) continue;
            head = word + " (" + squeezedText(text, words, i + 2, end - 1) + ")";
        } else {
            continue;
        }
        anyFound = true;
        findings.push_back({RuleVerdict::warning,
                            lineOf(words[i]) + ": the loop " + head +
                                " has no fixed bound the checker can see: a GPU runs it as long as it takes, and a "
                                "driver that waits too long resets (the software renderer gives up early, so the "
                                "picture here does not show it); count to a number or a constant",
                            true});
    }
    if (!anyFound) findings.push_back({RuleVerdict::fine, "every loop counts to a fixed bound"});
}

void addVersionFinding(const std::string &text, std::vector<SceneFinding> &findings)
{
    const std::string version = versionLine(text);
    if (version == "330" || version == "330 core") {
        findings.push_back({RuleVerdict::fine, "declares #version " + version});
    } else if (version.empty()) {
        findings.push_back({RuleVerdict::unfit, "declares no #version, so it is read as GLSL 1.10, which an OpenGL 3.3 "
                                                "core driver need not take (it shows black where refused); start it "
                                                "with #version 330"});
    } else {
        findings.push_back({RuleVerdict::unfit, "declares #version " + version +
                                                    ", not 330: the demo asks for OpenGL 3.3 core, whose drivers need "
                                                    "not take it (it shows black where refused)"});
    }
}

void addUniformFindings(const std::string &text, const std::vector<Token> &words, std::vector<SceneFinding> &findings)
{
    bool declaresTime = false;
    bool declaresResolution = false;
    for (const Declaration &uniform : declarations(text, words, "uniform")) {
        if (uniform.name == "iTime" || uniform.name == "iResolution") {
            const bool time = uniform.name == "iTime";
            if (time) declaresTime = true;
            if (!time) declaresResolution = true;
            const std::string wanted = time ? "float" : "vec2";
            const std::string declared = uniform.type + (uniform.array ? " array" : "");
            if (declared != wanted) {
                findings.push_back({RuleVerdict::unfit, "declares " + uniform.name + " as " + declared + ", not " +
                                                            wanted +
                                                            ": the demo's values never reach it and raylib says "
                                                            "nothing (the scene most likely shows black)"});
            } else {
                findings.push_back({RuleVerdict::fine, "takes " + uniform.name + " as a " + wanted});
            }
        } else if (uniform.name != "texture0" && uniform.name != "colDiffuse") {
            // raylib sets those two on every draw.
            findings.push_back({RuleVerdict::note, "declares the uniform " + uniform.name +
                                                       ", which the demo never sets: it keeps its initial value (0 "
                                                       "unless given one)"});
        }
    }
    if (!declaresTime && !declaresResolution) {
        findings.push_back(
            {RuleVerdict::note, "declares neither iTime nor iResolution: the demo can give it neither time nor size"});
    }
}

void addInputFindings(const std::string &text, const std::vector<Token> &words, std::vector<SceneFinding> &findings)
{
    bool foreign = false;
    for (const Declaration &input : declarations(text, words, "in")) {
        const std::string type = input.type + (input.array ? " array" : "");
        if (input.name.rfind("gl_", 0) == 0) continue;
        if ((input.name == "fragTexCoord" && type == "vec2") || (input.name == "fragColor" && type == "vec4")) continue;
        foreign = true;
        if (input.name == "fragTexCoord" || input.name == "fragColor") {
            findings.push_back({RuleVerdict::unfit, "reads " + input.name + " as a " + type +
                                                        ", but raylib's vertex stage writes a " +
                                                        (input.name == "fragColor" ? "vec4" : "vec2") +
                                                        ": it fails to link and the demo shows white"});
        } else {
            findings.push_back({RuleVerdict::unfit, "reads the input " + input.name +
                                                        ", which raylib's vertex stage does not write: its value is "
                                                        "undefined (garbage or NaN on Mesa), and a stricter driver "
                                                        "refuses to link it (white)"});
        }
    }
    if (!foreign)
        findings.push_back({RuleVerdict::fine, "reads no inputs but fragTexCoord (vec2) and fragColor (vec4)"});
}

}  // namespace

std::string withoutGlslComments(const std::string &source)
{
    return withoutComments(source);
}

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

std::vector<SceneFinding> sceneSourceFindings(const std::string &source)
{
    const std::string text = withoutComments(source);
    const std::vector<Token> words = tokens(text);
    std::vector<SceneFinding> findings;
    addVersionFinding(text, findings);
    addUniformFindings(text, words, findings);
    addInputFindings(text, words, findings);
    addLoopFindings(text, words, findings);
    return findings;
}

std::string cutFrameValues(const std::string &source)
{
    const std::string text = withoutComments(source);
    std::string time = "0";
    std::string resolution = "(0, 0)";
    for (const Declaration &uniform : declarations(text, tokens(text), "uniform")) {
        if (uniform.name == "iTime" && !uniform.initialiser.empty()) time = uniform.initialiser;
        if (uniform.name == "iResolution" && !uniform.initialiser.empty()) resolution = uniform.initialiser;
    }
    return "iTime " + time + ", iResolution " + resolution;
}

std::vector<SceneFinding> cutFrameFindings(FrameFigures cutFrame, FrameFigures nextFrame, float nextFrameTime,
                                           const std::string &cutValues)
{
    std::vector<SceneFinding> findings;
    char text[320];
    const std::string onTheCut = "on the frame of the cut (" + cutValues + ")";
    if (cutFrame.nonFinite > 0) {
        std::snprintf(text, sizeof text, " %ld of %ld pixels are NaN or infinite: guard divisions by iResolution",
                      cutFrame.nonFinite, cutFrame.pixels);
        findings.push_back({RuleVerdict::unfit, onTheCut + text});
    } else if (cutFrame.mean > nextFrame.mean + flashMeanRise) {
        std::snprintf(text, sizeof text, ": mean brightness %.2f, against %.2f a frame later", cutFrame.mean,
                      nextFrame.mean);
        findings.push_back({RuleVerdict::unfit, "flashes " + onTheCut + text});
    } else {
        std::snprintf(text, sizeof text, " has no NaN and no flash (mean %.2f, a frame later %.2f)", cutFrame.mean,
                      nextFrame.mean);
        findings.push_back({RuleVerdict::fine, "the frame of the cut (" + cutValues + ")" + text});
    }
    if (nextFrame.nonFinite > 0) {
        std::snprintf(text, sizeof text,
                      "on the frame after the cut (iTime %.4f) %ld of %ld pixels are NaN or infinite",
                      static_cast<double>(nextFrameTime), nextFrame.nonFinite, nextFrame.pixels);
        findings.push_back({RuleVerdict::unfit, text});
    }
    return findings;
}

SceneFinding costFinding(double ratio, double shippedRatio, const std::string &shippedName,
                         const std::string &frameSize, int timeLimitSeconds)
{
    char text[400];
    if (ratio < 0.0) {
        std::snprintf(text, sizeof text,
                      "costs far more than a flat fill to draw: its measurement ran out of time after %d s (the "
                      "shipped %s: %.2f times a flat fill); a viewer's GPU may not keep up",
                      timeLimitSeconds, shippedName.c_str(), shippedRatio);
        return {RuleVerdict::warning, text, true};
    }
    if (shippedRatio > 0.0 && ratio > farAboveShipped * shippedRatio) {
        std::snprintf(text, sizeof text,
                      "costs %.2f times a flat fill to draw at %s, more than %g times the shipped %s's %.2f, measured "
                      "in the same run: a viewer's GPU may not keep up",
                      ratio, frameSize.c_str(), farAboveShipped, shippedName.c_str(), shippedRatio);
        return {RuleVerdict::warning, text, true};
    }
    std::snprintf(text, sizeof text, "costs %.2f times a flat fill to draw at %s (the shipped %s: %.2f)", ratio,
                  frameSize.c_str(), shippedName.c_str(), shippedRatio);
    return {RuleVerdict::fine, text};
}
