// The converter's reading: the text with its comments blanked (the rules' own), cut into words and
// single punctuation marks, each with its line, whether it stands on a preprocessor line, and how
// deep in brackets it is. What it changes are edits at offsets of the author's text (a word
// renamed, a statement or directive turned into a comment that keeps its line breaks), so that
// every line keeps its number, and the lines it puts above the author's line 1.
#include "scene_convert.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace
{

struct Word {
    std::string text;
    size_t offset = 0;  // into the source, and just past the word
    size_t end = 0;
    int line = 1;
    bool directive = false;       // on a preprocessor line
    bool directiveStart = false;  // the # that opens one
    int depth = 0;                // ( and { open around it, outside preprocessor lines
};

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::vector<Word> readWords(const std::string &text)
{
    std::vector<Word> words;
    int line = 1;
    int depth = 0;
    bool lineStart = true;
    bool directive = false;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            // A preprocessor line goes on past a backslash at its end.
            size_t before = i;
            while (before > 0 && text[before - 1] == '\r') before--;
            if (!(directive && before > 0 && text[before - 1] == '\\')) {
                directive = false;
                lineStart = true;
            }
            line++;
            i++;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            i++;
            continue;
        }
        Word word;
        word.offset = i;
        word.line = line;
        if (c == '#' && lineStart) {
            directive = true;
            word.directiveStart = true;
        }
        word.directive = directive;
        if (isWordCharacter(c)) {
            while (i < text.size() && isWordCharacter(text[i])) i++;
        } else {
            i++;
        }
        word.end = i;
        word.text = text.substr(word.offset, i - word.offset);
        if (!directive && (c == '}' || c == ')')) depth--;
        word.depth = depth;
        if (!directive && (c == '{' || c == '(')) depth++;
        words.push_back(word);
        lineStart = false;
    }
    return words;
}

bool isName(const std::string &word)
{
    return !word.empty() && (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string> &items)
{
    std::string text;
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

bool contains(const std::vector<std::string> &items, const std::string &item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

// A preprocessor line: its words [first, last), its name ("version", "extension", "define").
struct Directive {
    size_t first = 0;
    size_t last = 0;
    std::string name;
    int line = 1;
};

// A statement outside functions and preprocessor lines: the indices of its words, up to its ";"
// or the "}" that closes its body.
struct Statement {
    std::vector<size_t> words;
    bool body = false;  // has a { ... }: a function, a struct, a uniform block
};

// One declarator of a uniform, in or out statement: its name and the words from the name up to
// the comma or semicolon after it.
struct Declarator {
    std::string name;
    size_t nameWord = 0;
    std::vector<size_t> words;
};

// A "uniform", "in", "varying", "attribute" or "out" declaration at the top level.
struct Declaration {
    std::string storage;  // uniform, in (varying and attribute too), out
    std::string type;
    size_t statement = 0;
    size_t typeWord = 0;
    std::vector<Declarator> declarators;
};

struct FunctionHead {
    std::string name;
    size_t open = 0;  // the words of its parameter list's parentheses
    size_t close = 0;
    bool definition = false;
};

struct Reading {
    std::string text;  // comments blanked
    std::vector<Word> words;
    std::vector<Directive> directives;
    std::vector<Statement> statements;
    std::vector<Declaration> declarations;
    std::vector<FunctionHead> functions;
    std::vector<std::string> ownNames;  // declared at the top level by other means, or #defined
    std::set<std::string> read;         // every name read somewhere, other than as a field
    std::set<std::string> all;          // every word
};

std::vector<Directive> readDirectives(const std::vector<Word> &words)
{
    std::vector<Directive> found;
    for (size_t i = 0; i < words.size(); i++) {
        if (!words[i].directiveStart) continue;
        Directive directive;
        directive.first = i;
        directive.line = words[i].line;
        size_t j = i + 1;
        while (j < words.size() && words[j].directive && !words[j].directiveStart) j++;
        directive.last = j;
        if (i + 1 < j) directive.name = words[i + 1].text;
        found.push_back(directive);
    }
    return found;
}

std::vector<Statement> readStatements(const std::vector<Word> &words)
{
    std::vector<Statement> found;
    Statement current;
    bool inBody = false;
    for (size_t i = 0; i < words.size(); i++) {
        const Word &word = words[i];
        if (word.directive) continue;
        if (!inBody && word.depth < 0) continue;  // a stray closing bracket
        current.words.push_back(i);
        if (!inBody && word.depth == 0 && word.text == "{") {
            inBody = true;
            current.body = true;
        } else if (inBody && word.depth == 0 && word.text == "}") {
            inBody = false;
            // A struct or a block goes on to its semicolon, naming variables after its body; a
            // function ends here.
            const std::string &first = words[current.words.front()].text;
            if (first == "struct" || first == "uniform" || first == "in" || first == "out" || first == "layout")
                continue;
            found.push_back(current);
            current = Statement();
        } else if (!inBody && word.depth == 0 && word.text == ";") {
            found.push_back(current);
            current = Statement();
        }
    }
    if (!current.words.empty()) found.push_back(current);
    return found;
}

bool isQualifier(const std::string &word)
{
    static const char *const qualifiers[] = {"uniform", "in",      "out",    "varying",  "attribute",
                                             "const",   "flat",    "smooth", "centroid", "noperspective",
                                             "highp",   "mediump", "lowp",   "invariant"};
    for (const char *qualifier : qualifiers)
        if (word == qualifier) return true;
    return false;
}

void readDeclaration(const Reading &reading, size_t index, std::vector<Declaration> &found)
{
    const std::vector<Word> &words = reading.words;
    const std::vector<size_t> &list = reading.statements[index].words;
    if (reading.statements[index].body) return;  // a block, or no declaration at all
    size_t k = 0;
    std::string storage;
    while (k < list.size()) {
        const std::string &word = words[list[k]].text;
        if (word == "layout" && k + 1 < list.size() && words[list[k + 1]].text == "(") {
            k += 2;
            while (k < list.size() && words[list[k]].depth > 0) k++;
            k++;  // past the ")"
            continue;
        }
        if (!isQualifier(word)) break;
        if (word == "uniform" || word == "out") storage = word;
        if (word == "in" || word == "varying" || word == "attribute") storage = "in";
        k++;
    }
    if (storage.empty() || k + 1 >= list.size() || !isName(words[list[k]].text)) return;
    Declaration declaration;
    declaration.storage = storage;
    declaration.type = words[list[k]].text;
    declaration.statement = index;
    declaration.typeWord = k;
    if (words[list[k + 1]].text == "{") return;  // a block: its members are not the stage's names
    k++;
    while (k < list.size()) {
        Declarator declarator;
        declarator.name = words[list[k]].text;
        declarator.nameWord = list[k];
        while (k < list.size() &&
               !(words[list[k]].depth == 0 && (words[list[k]].text == "," || words[list[k]].text == ";")))
            declarator.words.push_back(list[k++]);
        if (isName(declarator.name)) declaration.declarators.push_back(declarator);
        k++;  // past the comma
    }
    found.push_back(declaration);
}

// Function definitions and prototypes at the top level: a type, a name and a parameter list.
void readFunctions(Reading &reading)
{
    const std::vector<Word> &words = reading.words;
    for (const Statement &statement : reading.statements) {
        const std::vector<size_t> &list = statement.words;
        for (size_t k = 1; k + 1 < list.size(); k++) {
            const Word &name = words[list[k]];
            if (name.depth != 0 || words[list[k + 1]].text != "(") continue;
            if (!isName(name.text) || !isName(words[list[k - 1]].text)) break;
            FunctionHead head;
            head.name = name.text;
            head.open = list[k + 1];
            size_t m = k + 2;
            while (m < list.size() && !(words[list[m]].depth == 0 && words[list[m]].text == ")")) m++;
            if (m >= list.size()) break;
            head.close = list[m];
            head.definition = m + 1 < list.size() && words[list[m + 1]].text == "{";
            reading.functions.push_back(head);
            break;
        }
    }
}

// Names the author gives a meaning of their own: by #define, or declared at the top level other
// than as a uniform (a name right after a type or qualifier word, such as "const vec4 iMouse").
void readOwnNames(Reading &reading)
{
    const std::vector<Word> &words = reading.words;
    for (const Directive &directive : reading.directives)
        if (directive.name == "define" && directive.first + 2 < directive.last)
            reading.ownNames.push_back(words[directive.first + 2].text);
    for (const FunctionHead &function : reading.functions) reading.ownNames.push_back(function.name);
    for (const Statement &statement : reading.statements) {
        bool uniform = false;
        for (size_t k = 0; k < statement.words.size(); k++) {
            const Word &word = words[statement.words[k]];
            if (word.text == "uniform") uniform = true;
            if (uniform || k == 0 || word.depth != 0 || !isName(word.text)) continue;
            const std::string &before = words[statement.words[k - 1]].text;
            if (isName(before) && before != "return") reading.ownNames.push_back(word.text);
        }
    }
}

Reading readScene(const std::string &source)
{
    Reading reading;
    reading.text = withoutGlslComments(source);
    reading.words = readWords(reading.text);
    reading.directives = readDirectives(reading.words);
    reading.statements = readStatements(reading.words);
    for (size_t i = 0; i < reading.statements.size(); i++) readDeclaration(reading, i, reading.declarations);
    readFunctions(reading);
    readOwnNames(reading);
    for (size_t i = 0; i < reading.words.size(); i++) {
        reading.all.insert(reading.words[i].text);
        if (i == 0 || reading.words[i - 1].text != ".") reading.read.insert(reading.words[i].text);
    }
    return reading;
}

const FunctionHead *definedFunction(const Reading &reading, const std::string &name)
{
    for (const FunctionHead &function : reading.functions)
        if (function.name == name && function.definition) return &function;
    return nullptr;
}

// The lines on which a name is read (not as a field after a dot, nor where a uniform declaration
// names it unless asked), each once, in order.
std::vector<int> linesUsing(const Reading &reading, const std::string &name, bool declarations = false)
{
    std::vector<int> lines;
    if (reading.read.count(name) == 0) return lines;
    std::vector<size_t> declared;
    for (const Declaration &declaration : reading.declarations)
        for (const Declarator &declarator : declaration.declarators)
            if (declarator.name == name) declared.push_back(declarator.nameWord);
    for (size_t i = 0; i < reading.words.size(); i++) {
        if (reading.words[i].text != name || (i > 0 && reading.words[i - 1].text == ".")) continue;
        if (!declarations && std::find(declared.begin(), declared.end(), i) != declared.end()) continue;
        if (lines.empty() || lines.back() != reading.words[i].line) lines.push_back(reading.words[i].line);
    }
    return lines;
}

// The text between two offsets of the comment-blanked text, its white space squeezed.
std::string squeezed(const std::string &text, size_t from, size_t to)
{
    std::string result;
    for (size_t i = from; i < to && i < text.size(); i++) {
        const bool space = std::isspace(static_cast<unsigned char>(text[i])) != 0;
        if (space && (result.empty() || result.back() == ' ')) continue;
        result += space ? ' ' : text[i];
    }
    while (!result.empty() && result.back() == ' ') result.pop_back();
    return result;
}

// What the sites and the classic editors give a scene that the demo does not, or gives otherwise.
enum class Role {
    time,        // reads as iTime
    resolution,  // reads as iResolution, through the guard of the frame of the cut
    standIn,     // a constant or an expression of iTime stands in for it
    refused,     // nothing can stand in for it
};

struct ForeignName {
    const char *name;
    bool given;        // a site gives it undeclared; the classic names count only when declared uniform
    const char *type;  // as the site gives it
    Role role;
    const char *reading;  // a stand-in: what it reads as
    bool followsTime;     // a stand-in that follows iTime: a #define, not a constant
    const char *why;
};

constexpr const char *channelWhy = "an input channel (a texture, a buffer, a video, the camera or the sound as a "
                                   "texture): the demo gives a scene no textures and no sound to read; draw from "
                                   "iTime and iResolution alone";
constexpr const char *noMouse = "the demo has no mouse, so the scene sees none, as before any click";
constexpr const char *sixtyFrames = "the demo draws a frame whenever the display shows one, mostly at 60 a second";

constexpr ForeignName foreignNames[] = {
    {"iTime", true, "float", Role::time, "", false, ""},
    {"iGlobalTime", true, "float", Role::time, "", false, ""},
    {"iResolution", true, "vec3", Role::resolution, "", false, ""},
    {"iMouse", true, "vec4", Role::standIn, "vec4(0.0)", false, noMouse},
    {"iFrame", true, "int", Role::standIn, "int(iTime * 60.0)", true, sixtyFrames},
    {"iTimeDelta", true, "float", Role::standIn, "1.0 / 60.0", false, sixtyFrames},
    {"iFrameRate", true, "float", Role::standIn, "60.0", false, sixtyFrames},
    {"iDate", true, "vec4", Role::standIn, "vec4(0.0, 0.0, 0.0, iTime)", true,
     "the demo runs on its own clock, not the calendar, so that every run and every video of it shows the same"},
    {"iSampleRate", true, "float", Role::standIn, "48000.0", false, "the rate the demo plays its track at"},
    {"iChannel0", true, "sampler2D", Role::refused, "", false, channelWhy},
    {"iChannel1", true, "sampler2D", Role::refused, "", false, channelWhy},
    {"iChannel2", true, "sampler2D", Role::refused, "", false, channelWhy},
    {"iChannel3", true, "sampler2D", Role::refused, "", false, channelWhy},
    {"iChannelResolution", true, "vec3", Role::refused, "", false,
     "the sizes of the input channels: the demo gives a scene no textures and no sound to read"},
    {"iChannelTime", true, "float", Role::refused, "", false,
     "the times of the input channels: the demo gives a scene no videos and no sound to read"},
    {"time", false, "float", Role::time, "", false, ""},
    {"u_time", false, "float", Role::time, "", false, ""},
    {"resolution", false, "vec2", Role::resolution, "", false, ""},
    {"u_resolution", false, "vec2", Role::resolution, "", false, ""},
    {"mouse", false, "vec2", Role::standIn, "vec2(0.0)", false, noMouse},
    {"u_mouse", false, "vec2", Role::standIn, "vec2(0.0)", false, noMouse},
    {"backbuffer", false, "sampler2D", Role::refused, "", false,
     "the frame drawn before: the demo keeps no frame for a scene to read"},
};

// Old GLSL's texture functions, by the names GLSL 3.30 gives them.
struct Renamed {
    const char *from;
    const char *to;
};
constexpr Renamed textureFunctions[] = {
    {"texture2D", "texture"},
    {"texture2DProj", "textureProj"},
    {"texture2DLod", "textureLod"},
    {"texture2DProjLod", "textureProjLod"},
    {"textureCube", "texture"},
    {"textureCubeLod", "textureLod"},
    {"texture3D", "texture"},
    {"texture2DLodEXT", "textureLod"},
    {"texture2DGradEXT", "textureGrad"},
};

// Extensions of GLSL ES whose functions GLSL 3.30 has of its own.
bool isCoreExtension(const std::string &name)
{
    return name == "GL_OES_standard_derivatives" || name == "GL_EXT_shader_texture_lod";
}

struct Edit {
    size_t offset = 0;
    size_t length = 0;
    std::string replacement;
};

// The words between two offsets of the comment-blanked text made a comment; its line breaks stay.
Edit blanked(const std::string &source, const std::string &text, size_t from, size_t to)
{
    std::string inside = text.substr(from, to - from);
    for (size_t at = inside.find("*/"); at != std::string::npos; at = inside.find("*/", at)) inside.insert(at + 1, " ");
    std::string replacement = "/* " + inside + " */";
    // Kept apart from a slash or star beside it, which would make another comment.
    if (from > 0 && source[from - 1] == '/') replacement.insert(0, " ");
    if (to < source.size() && (source[to] == '/' || source[to] == '*')) replacement += " ";
    return {from, to - from, replacement};
}

std::string versionLabel(const std::string &version)
{
    if (version.empty()) return "no #version";
    if (version == "100") return "GLSL ES 1.00 (#version 100)";
    if (version.size() == 6 && version.compare(3, 3, " es") == 0)
        return "GLSL ES " + version.substr(0, 1) + "." + version.substr(1, 2) + " (#version " + version + ")";
    if (version.size() == 3 && version[0] == '1')
        return "GLSL 1." + version.substr(1, 2) + " (#version " + version + ")";
    return "#version " + version;
}

// Versions written for other sites' compilers, which the demo's GLSL 3.30 reads as well.
bool isOlderVersion(const std::string &version)
{
    static const char *const older[] = {"", "100", "110", "120", "130", "140", "150", "300 es", "310 es", "320 es"};
    for (const char *name : older)
        if (version == name) return true;
    return false;
}

// A name of the demo's scene not yet used by the author: the wanted one, or it with a number.
std::string freeName(const Reading &reading, const std::string &wanted)
{
    for (int number = 1;; number++) {
        const std::string name = number == 1 ? wanted : wanted + std::to_string(number);
        if (reading.all.count(name) == 0) return name;
    }
}

struct Converter {
    explicit Converter(const std::string &text) : source(text), reading(readScene(text)) {}
    const std::string &source;
    Reading reading;
    SceneConversion result;
    std::vector<std::string> traits;
    std::vector<Edit> edits;
    std::vector<ConversionNote> wholeNotes;
    std::vector<ConversionNote> lineNotes;
    std::vector<std::string> preludeDeclarations;  // after the uniforms and the colour out
    std::vector<std::string> preludeDefines;       // the last lines before #line 1
    std::vector<std::string> added;                // what the prelude adds, for its note
    std::vector<std::string> hoisted;              // #extension lines
    bool needTime = false;
    bool needResolution = false;
    std::string version;  // of the first #version line, squeezed; "" when none
};

void addLineNote(Converter &converter, int line, RuleVerdict verdict, const std::string &words)
{
    converter.lineNotes.push_back({line, verdict, words});
}

// The words [first, last] made a comment, a piece between each two preprocessor lines among
// them, which stay as they are.
void blankWords(Converter &converter, size_t first, size_t last)
{
    const std::vector<Word> &words = converter.reading.words;
    size_t piece = first;
    for (size_t i = first; i <= last; i++) {
        const bool ends = i == last || words[i + 1].directive;
        if (words[i].directive) {
            piece = i + 1;
        } else if (ends) {
            converter.edits.push_back(
                blanked(converter.source, converter.reading.text, words[piece].offset, words[i].end));
        }
    }
}

std::string firstVersion(const Reading &reading)
{
    for (const Directive &directive : reading.directives) {
        if (directive.name != "version") continue;
        const size_t from = reading.words[directive.first + 1].end;
        const size_t to = reading.words[directive.last - 1].end;
        const std::string version = squeezed(reading.text, from, to);
        return version.empty() ? "?" : version;
    }
    return "";
}

// The author's uniform declaration of a name, or null.
const Declaration *uniformNamed(const Reading &reading, const std::string &name)
{
    for (const Declaration &declaration : reading.declarations) {
        if (declaration.storage != "uniform") continue;
        for (const Declarator &each : declaration.declarators)
            if (each.name == name) return &declaration;
    }
    return nullptr;
}

// Whether the foreign name is the site's here: declared by the author as a uniform (not the
// demo's own iTime or iResolution as the demo gives them), or, for the sites' own names, read
// without a declaration of the author's.
bool inUse(const Reading &reading, const ForeignName &foreign)
{
    const Declaration *uniform = uniformNamed(reading, foreign.name);
    if (uniform != nullptr) {
        const std::string name = foreign.name;
        if (name == "iTime" && uniform->type == "float") return false;
        if (name == "iResolution" && uniform->type == "vec2") return false;
        return true;
    }
    if (contains(reading.ownNames, foreign.name)) return false;
    return foreign.given && reading.read.count(foreign.name) > 0;
}

// What makes the text another site's, each a trait of its convention; empty for a scene of ours.
void recogniseTraits(Converter &converter)
{
    const Reading &reading = converter.reading;
    Converter &c = converter;
    const bool hasMain = definedFunction(reading, "main") != nullptr;
    const bool hasMainImage = definedFunction(reading, "mainImage") != nullptr;
    if (hasMainImage && !hasMain) {
        c.traits.push_back("mainImage in place of main");
        c.result.unfitAsWritten = true;
    }
    if (!hasMain && !hasMainImage && definedFunction(reading, "mainSound") != nullptr)
        c.traits.push_back("mainSound, a sound shader");
    std::string vec3Size;  // the size read as a vec3, as the sites give it
    std::vector<std::string> classic;
    std::vector<std::string> missing;
    for (const ForeignName &foreign : foreignNames) {
        if (!inUse(reading, foreign)) continue;
        const Declaration *uniform = uniformNamed(reading, foreign.name);
        const std::string type = uniform != nullptr ? uniform->type : foreign.type;
        if (foreign.role == Role::resolution && type == "vec3" && vec3Size.empty()) vec3Size = foreign.name;
        if (!foreign.given) classic.push_back(foreign.name);
        if (foreign.given && (foreign.role == Role::standIn || foreign.role == Role::refused))
            missing.push_back(foreign.name);
        // Read but never declared, the compiler does not know it; the demo's vec2 never reaches a
        // vec3 iResolution.
        if (foreign.given && (uniform == nullptr || foreign.role == Role::resolution)) c.result.unfitAsWritten = true;
    }
    if (!vec3Size.empty()) c.traits.push_back(vec3Size + " as a vec3");
    if (isOlderVersion(c.version)) {
        c.traits.push_back(versionLabel(c.version));
        c.result.unfitAsWritten = true;
    }
    if (!linesUsing(reading, "gl_FragColor").empty() || !linesUsing(reading, "gl_FragData").empty()) {
        c.traits.push_back("gl_FragColor in place of an out vec4");
        c.result.unfitAsWritten = true;
    }
    for (const Renamed &function : textureFunctions) {
        if (linesUsing(reading, function.from).empty() || contains(reading.ownNames, function.from)) continue;
        c.traits.push_back(std::string(function.from) + " in place of " + function.to);
        c.result.unfitAsWritten = true;
        break;
    }
    for (const Word &word : reading.words) {
        if (word.directive || word.depth != 0 || (word.text != "varying" && word.text != "attribute")) continue;
        c.traits.push_back("varying inputs");
        c.result.unfitAsWritten = true;
        break;
    }
    if (!classic.empty()) c.traits.push_back("the uniforms " + listed(classic));
    if (!missing.empty()) c.traits.push_back(listed(missing) + ", which the demo does not have");
}

void refuseLines(Converter &converter, const std::string &name, const std::string &why)
{
    for (int line : linesUsing(converter.reading, name, true))
        addLineNote(converter, line, RuleVerdict::unfit, "reads " + name + ", " + why);
}

// What has no counterpart in the demo, each by its line.
void findRefusals(Converter &converter)
{
    const Reading &reading = converter.reading;
    for (const ForeignName &foreign : foreignNames)
        if (foreign.role == Role::refused && inUse(reading, foreign)) refuseLines(converter, foreign.name, foreign.why);
    for (const Declaration &declaration : reading.declarations) {
        const int line = reading.words[reading.statements[declaration.statement].words[0]].line;
        for (const Declarator &declarator : declaration.declarators) {
            const std::string &name = declarator.name;
            bool foreign = false;
            for (const ForeignName &each : foreignNames) foreign = foreign || name == each.name;
            if (declaration.storage == "uniform" && !foreign && name != "texture0" &&
                (declaration.type.find("sampler") != std::string::npos ||
                 declaration.type.find("image") != std::string::npos)) {
                refuseLines(converter, name,
                            "a texture (" + declaration.type +
                                "): the demo gives a scene no textures; draw from iTime and iResolution alone");
            }
            if (declaration.storage != "in") continue;
            if ((name == "fragTexCoord" && declaration.type == "vec2") ||
                (name == "fragColor" && declaration.type == "vec4"))
                continue;
            addLineNote(converter, line, RuleVerdict::unfit,
                        "reads the input " + name +
                            ", which the demo's vertex stage does not write (it writes fragTexCoord and fragColor "
                            "only): work it out from gl_FragCoord and iResolution");
        }
    }
    const std::vector<Word> &words = reading.words;
    for (size_t i = 0; i + 3 < words.size(); i++) {
        if (words[i].text != "gl_FragData" || words[i + 1].text != "[" || words[i + 3].text != "]") continue;
        if (words[i + 2].text != "0")
            addLineNote(converter, words[i].line, RuleVerdict::unfit,
                        "writes gl_FragData[" + words[i + 2].text + "], a colour beyond the first: the demo draws one");
    }
    const FunctionHead *sound = definedFunction(reading, "mainSound");
    if (sound != nullptr && definedFunction(reading, "main") == nullptr &&
        definedFunction(reading, "mainImage") == nullptr)
        addLineNote(converter, words[sound->open].line, RuleVerdict::unfit,
                    "defines mainSound, which makes sound: the demo's sound is its track, and a scene draws a picture");
}

// The version and extension lines: GLSL 3.30's own version goes above line 1.
void mendDirectives(Converter &converter)
{
    const Reading &reading = converter.reading;
    for (const Directive &directive : reading.directives) {
        if (directive.name != "version" && directive.name != "extension") continue;
        const size_t from = reading.words[directive.first].offset;
        const size_t to = reading.words[directive.last - 1].end;
        const std::string line = squeezed(reading.text, from, to);
        converter.edits.push_back(blanked(converter.source, reading.text, from, to));
        if (directive.name == "version") {
            const std::string said =
                isOlderVersion(converter.version) || converter.version == "330" || converter.version == "330 core"
                    ? ""
                    : ", which may use what GLSL 3.30 does not have";
            addLineNote(converter, directive.line, RuleVerdict::fine,
                        line + " left out: the scene is GLSL 3.30, as #version 330 above line 1 says" + said);
            continue;
        }
        const std::string name = directive.first + 2 < directive.last ? reading.words[directive.first + 2].text : "";
        if (isCoreExtension(name)) {
            addLineNote(converter, directive.line, RuleVerdict::fine,
                        line + " left out: GLSL 3.30 has its functions of its own");
        } else {
            std::string kept = line;
            while (!kept.empty() && (kept.back() == '\\' || kept.back() == ' ')) kept.pop_back();
            converter.hoisted.push_back(kept);
            addLineNote(converter, directive.line, RuleVerdict::fine,
                        line + " moved above line 1, before the lines the converter adds there");
        }
    }
}

// Precision statements, wherever they are: the demo draws in high precision everywhere.
void mendPrecision(Converter &converter)
{
    const Reading &reading = converter.reading;
    const std::vector<Word> &words = reading.words;
    for (size_t i = 0; i + 3 < words.size(); i++) {
        if (words[i].directive || words[i].text != "precision") continue;
        // A qualifier and a type, then the semicolon, past any preprocessor line among them.
        size_t end = i + 1;
        int between = 0;
        for (; end < words.size(); end++) {
            if (words[end].directive) continue;
            if (words[end].text == ";" || ++between > 2) break;
        }
        if (end >= words.size() || words[end].text != ";" || between != 2) continue;
        const std::string statement = squeezed(reading.text, words[i].offset, words[end].end);
        blankWords(converter, i, end);
        addLineNote(converter, words[i].line, RuleVerdict::fine,
                    statement + " left out: the demo draws in high precision everywhere");
        i = end;
    }
}

// The author's declarations of names the converter gives a reading of its own made comments:
// a whole declaration, or those names alone with a comma beside each, the others kept in place.
void mendDeclarations(Converter &converter, const std::vector<std::string> &taken)
{
    const Reading &reading = converter.reading;
    const std::vector<Word> &words = reading.words;
    for (const Declaration &declaration : reading.declarations) {
        if (declaration.storage != "uniform") continue;
        const std::vector<Declarator> &declarators = declaration.declarators;
        std::vector<std::string> left;
        size_t lastKept = declarators.size();
        for (size_t j = 0; j < declarators.size(); j++) {
            if (contains(taken, declarators[j].name)) left.push_back(declarators[j].name);
            if (!contains(taken, declarators[j].name)) lastKept = j;
        }
        if (left.empty()) continue;
        const std::vector<size_t> &list = reading.statements[declaration.statement].words;
        if (left.size() == declarators.size()) {
            blankWords(converter, list.front(), list.back());
        } else {
            for (size_t j = 0; j < declarators.size(); j++) {
                if (!contains(taken, declarators[j].name)) continue;
                const size_t first = declarators[j].words.front();
                const size_t last = declarators[j].words.back();
                const size_t at = static_cast<size_t>(std::find(list.begin(), list.end(), first) - list.begin());
                const size_t end = static_cast<size_t>(std::find(list.begin(), list.end(), last) - list.begin());
                // The comma after it while a kept name follows, else the one before it.
                if (lastKept != declarators.size() && j < lastKept && end + 1 < list.size())
                    blankWords(converter, first, list[end + 1]);
                else if (at > 0)
                    blankWords(converter, list[at - 1], last);
            }
        }
        const std::string said = squeezed(reading.text, words[list.front()].offset, words[list.back()].end);
        addLineNote(converter, words[list.front()].line, RuleVerdict::fine,
                    (left.size() == declarators.size() ? said + " left out" : listed(left) + " left out of " + said) +
                        ": what the scene reads in its place is declared above line 1");
    }
}

// Renames a word wherever it is read, each line said once.
void renameWord(Converter &converter, const std::string &from, const std::string &to, const std::string &why)
{
    const std::vector<Word> &words = converter.reading.words;
    int lastLine = 0;
    for (size_t i = 0; i < words.size(); i++) {
        if (words[i].text != from || (i > 0 && words[i - 1].text == ".")) continue;
        size_t length = words[i].end - words[i].offset;
        // gl_FragData[0] as a whole.
        if (from == "gl_FragData" && i + 3 < words.size() && words[i + 1].text == "[" && words[i + 3].text == "]")
            length = words[i + 3].end - words[i].offset;
        converter.edits.push_back({words[i].offset, length, to});
        if (words[i].line != lastLine)
            addLineNote(converter, words[i].line, RuleVerdict::fine, from + " reads as " + to + why);
        lastLine = words[i].line;
    }
}

// The name of the author's own colour out, or "" when they declare none.
std::string authorsOut(const Reading &reading)
{
    for (const Declaration &declaration : reading.declarations)
        if (declaration.storage == "out" && !declaration.declarators.empty())
            return declaration.declarators.front().name;
    return "";
}

void planNames(Converter &converter)
{
    Converter &c = converter;
    const Reading &reading = c.reading;
    std::vector<std::string> taken;  // the author's declarations the converter replaces
    std::vector<std::string> resolutionNames;
    std::vector<std::string> timeNames;
    const std::string guard = freeName(reading, "sceneResolution");
    bool authorsTime = false;
    for (const ForeignName &foreign : foreignNames) {
        const Declaration *uniform = uniformNamed(reading, foreign.name);
        const std::string name = foreign.name;
        if (name == "iTime" && uniform != nullptr && uniform->type == "float") authorsTime = true;
        // The demo's iResolution as declared is read through the guard too.
        const bool ourResolution = name == "iResolution" && uniform != nullptr && uniform->type == "vec2";
        if (!inUse(reading, foreign) && !ourResolution) continue;
        if (ourResolution && (linesUsing(reading, name).empty() || contains(reading.ownNames, name))) continue;
        if (uniform != nullptr) taken.push_back(name);
        const std::string type = uniform != nullptr ? uniform->type : foreign.type;
        if (foreign.role == Role::time) {
            c.needTime = true;
            if (name != "iTime") {
                c.preludeDefines.push_back("#define " + name + " iTime");
                timeNames.push_back(name);
            }
        } else if (foreign.role == Role::resolution) {
            c.needResolution = true;
            const bool vec3 = type == "vec3";
            const std::string view = vec3 ? "vec3(" + guard + "(), 1.0)" : guard + "()";
            c.preludeDefines.push_back("#define " + name + " " + view);
            resolutionNames.push_back(name + (vec3 ? " as vec3(iResolution, 1.0)" : " as iResolution"));
        } else if (foreign.role == Role::standIn) {
            if (foreign.followsTime) {
                c.needTime = true;
                c.preludeDefines.push_back("#define " + name + " " + foreign.reading);
            } else {
                c.preludeDeclarations.push_back("const " + std::string(foreign.type) + " " + name + " = " +
                                                foreign.reading + ";");
            }
            for (int line : linesUsing(reading, name))
                addLineNote(c, line, RuleVerdict::note, name + " reads as " + foreign.reading + ": " + foreign.why);
        }
    }
    if (authorsTime) c.needTime = false;
    mendDeclarations(c, taken);
    if (!timeNames.empty())
        c.wholeNotes.push_back({0, RuleVerdict::fine,
                                listed(timeNames) + " read" + (timeNames.size() == 1 ? "s" : "") +
                                    " as iTime, the scene's time in seconds"});
    if (c.needResolution) {
        char size[64];
        std::snprintf(size, sizeof size, "%gx%g", static_cast<double>(cutFrameWidth),
                      static_cast<double>(cutFrameHeight));
        c.wholeNotes.push_back(
            {0, RuleVerdict::fine,
             "reads " + listed(resolutionNames) + ", but for the frame the second scene is cut in on: drawn " +
                 "before the demo hands it a size, iResolution still holds (0, 0) there, and the scene reads " + size +
                 " in its place, so that its divisions stay finite (" + guard +
                 "() above line 1: a guard, since GLSL ES has no uniform initialisers); no other frame changes"});
        c.preludeDeclarations.insert(
            c.preludeDeclarations.begin(),
            "// iResolution holds (0, 0) on the frame the second scene is cut in on, drawn before the demo hands\n"
            "// it a size: the scene reads " +
                std::string(size) + " there, so that its divisions stay finite.\nvec2 " + guard +
                "()\n{\n    return iResolution.x > 0.0 && iResolution.y > 0.0 ? iResolution : vec2(" +
                std::to_string(static_cast<int>(cutFrameWidth)) + ".0, " +
                std::to_string(static_cast<int>(cutFrameHeight)) + ".0);\n}");
    }
}

std::string joinedLines(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

std::string applied(const std::string &source, std::vector<Edit> edits)
{
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.offset < b.offset; });
    std::string text;
    size_t at = 0;
    for (const Edit &edit : edits) {
        if (edit.offset < at) continue;  // inside one made before, which takes it whole
        text.append(source, at, edit.offset - at);
        text += edit.replacement;
        at = edit.offset + edit.length;
    }
    text.append(source, at, std::string::npos);
    return text;
}

void convert(Converter &converter)
{
    Converter &c = converter;
    const Reading &reading = c.reading;
    mendDirectives(c);
    mendPrecision(c);
    planNames(c);

    std::string out = authorsOut(reading);
    const FunctionHead *mainImage = definedFunction(reading, "mainImage");
    const bool makeMain = mainImage != nullptr && definedFunction(reading, "main") == nullptr;
    const bool writesFragColor =
        !linesUsing(reading, "gl_FragColor").empty() || !linesUsing(reading, "gl_FragData").empty();
    std::vector<std::string> uniforms;
    if (c.needTime) uniforms.push_back("uniform float iTime;");
    if (c.needResolution) uniforms.push_back("uniform vec2 iResolution;");
    if (out.empty() && (makeMain || writesFragColor)) {
        out = freeName(reading, "finalColor");
        uniforms.push_back("out vec4 " + out + ";");
    }
    if (writesFragColor) {
        renameWord(c, "gl_FragColor", out, ", the scene's out vec4");
        renameWord(c, "gl_FragData", out, ", the scene's out vec4");
    }
    for (const Renamed &function : textureFunctions)
        if (!contains(reading.ownNames, function.from)) renameWord(c, function.from, function.to, "");
    for (const Word &word : reading.words)
        if (!word.directive && word.depth == 0 && word.text == "varying") {
            c.edits.push_back({word.offset, word.end - word.offset, "in"});
            addLineNote(c, word.line, RuleVerdict::fine, "varying reads as in");
        }

    std::vector<std::string> prelude = {"#version 330"};
    for (const std::string &line : c.hoisted) prelude.push_back(line);
    prelude.push_back("// Converted by tools/convert-scene.sh from another shader site's convention:");
    prelude.push_back("// " + c.result.convention + ".");
    prelude.push_back("// The author's lines follow from line 1, numbered as written in every compiler message.");
    for (const std::string &line : uniforms) {
        prelude.push_back(line);
        c.added.push_back(line.substr(0, line.size() - 1));
    }
    for (const std::string &line : c.preludeDeclarations) prelude.push_back(line);
    if (makeMain) {
        const std::string parameters =
            squeezed(reading.text, reading.words[mainImage->open].end, reading.words[mainImage->close].offset);
        prelude.push_back("void mainImage(" + parameters + ");");
        prelude.push_back("void main()\n{\n    mainImage(" + out + ", gl_FragCoord.xy);\n    " + out +
                          ".a = 1.0;  // the sites show every pixel opaque\n}");
        c.added.push_back("a main that calls mainImage(" + out +
                          ", gl_FragCoord.xy) with each pixel's window position and makes it opaque, as the "
                          "sites show every pixel");
    }
    for (const std::string &line : c.preludeDefines) prelude.push_back(line);
    prelude.push_back("#line 1");
    const std::string head = joinedLines(prelude);
    std::string addedWords = "#version 330";
    if (!c.added.empty()) addedWords += ", " + listed(c.added);
    c.wholeNotes.insert(c.wholeNotes.begin(),
                        {0, RuleVerdict::fine,
                         "added above line 1: " + addedWords + "; #line 1 numbers the author's lines as written"});
    c.result.text = head + applied(c.source, c.edits);
    c.result.firstAuthorLine = 1 + static_cast<int>(std::count(head.begin(), head.end(), '\n'));
}

SceneConversion convertOnce(const std::string &source)
{
    Converter converter(source);
    SceneConversion &result = converter.result;
    result.text = source;
    const Reading &reading = converter.reading;
    if (definedFunction(reading, "main") == nullptr && definedFunction(reading, "mainImage") == nullptr &&
        definedFunction(reading, "mainSound") == nullptr)
        return result;
    converter.version = firstVersion(reading);
    recogniseTraits(converter);
    if (converter.traits.empty()) {
        result.unfitAsWritten = false;
        return result;
    }
    // Listed with semicolons, as the traits hold commas of their own.
    for (const std::string &trait : converter.traits)
        result.convention += (result.convention.empty() ? "" : "; ") + trait;

    findRefusals(converter);
    if (!converter.lineNotes.empty()) {
        result.refused = true;
        result.text.clear();
    } else {
        convert(converter);
    }
    std::stable_sort(converter.lineNotes.begin(), converter.lineNotes.end(),
                     [](const ConversionNote &a, const ConversionNote &b) { return a.line < b.line; });
    result.notes = converter.wholeNotes;
    result.notes.insert(result.notes.end(), converter.lineNotes.begin(), converter.lineNotes.end());
    return result;
}

}  // namespace

SceneConversion convertScene(const std::string &source)
{
    SceneConversion result = convertOnce(source);
    if (result.convention.empty() || result.refused) return result;
    // Text that reads one way before the changes and another after them (a statement run into
    // the next) would change again in a second conversion: refused whole rather than that.
    if (!convertOnce(result.text).convention.empty()) {
        result.refused = true;
        result.text.clear();
        result.notes = {{0, RuleVerdict::unfit,
                         "the converter reads it one way before its changes and another after them (a statement "
                         "runs into the next: a semicolon missing, a bracket left open); mend what the compiler "
                         "says of it first"}};
    }
    return result;
}

SceneFinding sceneConventionFinding(const std::string &source)
{
    const SceneConversion conversion = convertScene(source);
    if (conversion.convention.empty()) return {RuleVerdict::fine, "", false};
    const std::string recognised = "is written in another shader site's convention (" + conversion.convention + ")";
    if (!conversion.refused) {
        return {conversion.unfitAsWritten ? RuleVerdict::unfit : RuleVerdict::warning,
                recognised + ": tools/convert-scene.sh converts it into a scene of ours", false};
    }
    const ConversionNote &first = conversion.notes.front();
    std::string words = recognised + ", but cannot be converted: " +
                        (first.line > 0 ? "line " + std::to_string(first.line) + " " : "") + first.words;
    if (conversion.notes.size() > 1)
        words += "; and " + std::to_string(conversion.notes.size() - 1) + " more, which tools/convert-scene.sh names";
    return {RuleVerdict::unfit, words, false};
}

bool isSceneText(const std::string &source)
{
    if (!sceneTextProblem(source).empty()) return false;
    const Reading reading = readScene(source);
    return definedFunction(reading, "main") != nullptr || definedFunction(reading, "mainImage") != nullptr;
}
