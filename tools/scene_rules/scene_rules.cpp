// The scene rules: a small reading of the GLSL source (comments blanked, preprocessor lines left
// out, the rest cut into words and single punctuation marks), and the judgement of measured
// frames. Hand-written rather than with std::regex, whose matching recurses on long input.
#include "scene_rules.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{

// The source with its comments blanked out; line breaks are kept, so lines still count.
std::string withoutComments(const std::string &source)
{
    // Blanking keeps each character at its place, so a Token's offset into this copy also fits the
    // source, and the line numbers in the findings are those of the author's file. Cutting
    // comments out would shift both.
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

// One word or mark with its place: offset lets squeezedText go back to the text as it was written,
// and line goes into the loop findings through lineOf.
struct Token {
    std::string text;
    size_t offset = 0;  // into the source
    int line = 1;
};

bool isWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A number begins with a digit, or with a point before one (".5").
bool startsNumber(const std::string &text, size_t i)
{
    return isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]));
}

// Past a GLSL number such as 12, 0x1F, 4u, 1.5, .5, 2., 1e5, 1.5e-3 or 1.0f, as one word.
size_t pastNumber(const std::string &text, size_t i)
{
    const auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
    if (at(i) == '0' && (at(i + 1) == 'x' || at(i + 1) == 'X')) {
        i += 2;
        while (isWordCharacter(at(i))) i++;
        return i;
    }
    while (isDigit(at(i))) i++;
    if (at(i) == '.') i++;
    while (isDigit(at(i))) i++;
    if ((at(i) == 'e' || at(i) == 'E') &&
        (isDigit(at(i + 1)) || ((at(i + 1) == '+' || at(i + 1) == '-') && isDigit(at(i + 2))))) {
        i += 2;
        while (isDigit(at(i))) i++;
    }
    while (isWordCharacter(at(i))) i++;  // a suffix: u, f, lf
    return i;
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
        } else if (startsNumber(text, i)) {
            const size_t start = i;
            i = pastNumber(text, i);
            found.push_back({text.substr(start, i - start), start, line});
            lineStart = false;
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
        // A control character goes out as "?": what the rules say is printed and drawn as it is.
        const bool control = std::iscntrl(static_cast<unsigned char>(text[i])) != 0;
        squeezed += space ? ' ' : control ? '?' : text[i];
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
    return !word.empty() && startsNumber(word, 0);
}

// The index of the bracket that closes the one at open, or words.size() if none does.
size_t closingOf(const std::vector<Token> &words, size_t open)
{
    const std::string opening = words[open].text;
    const std::string closing = opening == "(" ? ")" : opening == "[" ? "]" : "}";
    int depth = 0;
    for (size_t i = open; i < words.size(); i++) {
        if (words[i].text == opening) depth++;
        if (words[i].text == closing && --depth == 0) return i;
    }
    return words.size();
}

// The index just past the bracket that closes the one at open, or words.size() if none does.
size_t pastClosing(const std::vector<Token> &words, size_t open)
{
    const size_t closing = closingOf(words, open);
    return closing < words.size() ? closing + 1 : closing;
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
    // Braces and parentheses share one depth. It is back at 0 after "layout(location = 0)", so the
    // "in" behind it is found, while the one in "void f(in float x)" stands at 1 and is passed
    // over.
    int depth = 0;
    for (size_t i = 0; i < words.size(); i++) {
        const std::string &word = words[i].text;
        if (word == "{" || word == "(") depth++;
        if (word == "}" || word == ")") depth--;
        if (word != storage || depth != 0) continue;
        size_t j = i + 1;
        // Unskipped, "uniform highp float iTime;" would have "highp" as its type and "float" as
        // its name, and iTime would go unseen.
        while (j < words.size() &&
               (isPrecision(words[j].text) || words[j].text == "flat" || words[j].text == "smooth" ||
                words[j].text == "noperspective" || words[j].text == "centroid"))
            j++;
        // Passes over a block, whose second word is a brace, and a declaration the text breaks off
        // in. i has not moved, so the outer loop still meets that brace and counts it.
        if (j + 1 >= words.size() || words[j + 1].text == "{") continue;
        const std::string type = words[j++].text;
        while (j < words.size()) {
            Declaration declaration{type, words[j++].text, false, ""};
            // Past an array size or an initialiser, up to the next name or the end.
            size_t initialiserStart = 0;
            // Brackets are jumped whole, so a comma inside them does not end the name. For
            // "iResolution = vec2(8.0, 4.0), b" the jump goes from "(" past ")", the next comma
            // ends the name, and the initialiser is "vec2(8.0, 4.0)".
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
            version += space ? ' ' : std::iscntrl(static_cast<unsigned char>(c)) ? '?' : c;
        }
        if (!version.empty() && version.back() == ' ') version.pop_back();
        return version.empty() ? "?" : version;
    }
    return "";
}

// A value fixed when the scene is compiled; integer where GLSL's arithmetic is (an int divided by
// an int drops the fraction).
struct FixedValue {
    double value = 0.0;
    bool integer = false;
};

struct Constant {
    std::string name;
    FixedValue value;
};

bool isName(const std::string &word)
{
    return !word.empty() && (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
}

// Works out [at, last) as a fixed value by recursive descent: numbers, constants already found,
// + - * /, parentheses and the casts int(), uint() and float(). Anything else leaves ok false.
struct FixedReader {
    const std::vector<Token> &words;
    const std::vector<Constant> &constants;
    size_t at;
    size_t last;
    bool ok = true;

    bool next(const char *word) const
    {
        return at < last && words[at].text == word;
    }

    FixedValue fail()
    {
        ok = false;
        return {};
    }

    FixedValue number(const std::string &word)
    {
        const bool hex = word.size() > 1 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
        const bool integer = hex || word.find_first_of(".eEfF") == std::string::npos;
        return {hex ? static_cast<double>(std::strtoull(word.c_str(), nullptr, 16))
                    : std::strtod(word.c_str(), nullptr),
                integer};
    }

    FixedValue primary()
    {
        if (at >= last) return fail();
        const std::string &word = words[at++].text;
        if (isNumber(word)) return number(word);
        if (word == "(") {
            const FixedValue inside = sum();
            if (!next(")")) return fail();
            at++;
            return inside;
        }
        if ((word == "int" || word == "uint" || word == "float") && next("(")) {
            const FixedValue cast = primary();
            if (word == "float") return {cast.value, false};
            return {std::trunc(cast.value), true};
        }
        for (const Constant &constant : constants)
            if (constant.name == word) return constant.value;
        return fail();
    }

    FixedValue unary()
    {
        if (next("-") || next("+")) {
            const bool minus = words[at++].text == "-";
            const FixedValue value = unary();
            return {minus ? -value.value : value.value, value.integer};
        }
        return primary();
    }

    FixedValue product()
    {
        FixedValue value = unary();
        while (ok && (next("*") || next("/"))) {
            const bool divide = words[at++].text == "/";
            const FixedValue right = unary();
            const bool integer = value.integer && right.integer;
            if (divide && right.value == 0.0) return fail();
            const double result = divide ? value.value / right.value : value.value * right.value;
            value = {integer && divide ? std::trunc(result) : result, integer};
        }
        return value;
    }

    FixedValue sum()
    {
        FixedValue value = product();
        while (ok && (next("+") || next("-"))) {
            const bool minus = words[at++].text == "-";
            const FixedValue right = product();
            value = {minus ? value.value - right.value : value.value + right.value, value.integer && right.integer};
        }
        return value;
    }
};

// Whether [first, last) is a fixed value, and which.
bool fixedValue(const std::vector<Token> &words, size_t first, size_t last, const std::vector<Constant> &constants,
                FixedValue &value)
{
    if (first >= last) return false;
    FixedReader reader{words, constants, first, last};
    value = reader.sum();
    return reader.ok && reader.at == last;
}

// Names declared "const int|uint|float NAME = VALUE;" with a fixed value, and their values.
std::vector<Constant> constantValues(const std::vector<Token> &words)
{
    std::vector<Constant> constants;
    for (size_t i = 0; i + 4 < words.size(); i++) {
        if (words[i].text != "const") continue;
        size_t j = i + 1;
        while (j < words.size() && isPrecision(words[j].text)) j++;
        if (j + 2 >= words.size()) break;
        const std::string &type = words[j].text;
        if ((type != "int" && type != "uint" && type != "float") || words[j + 2].text != "=") continue;
        size_t end = j + 3;
        while (end < words.size() && words[end].text != ";") end++;
        FixedValue value;
        if (fixedValue(words, j + 3, end, constants, value)) constants.push_back({words[j + 1].text, value});
    }
    return constants;
}

// A loop as the rules read it: its keyword, its condition, a for loop's step, and its body (the
// block, or the one statement, that it repeats).
struct Loop {
    size_t keyword = 0;
    size_t conditionFirst = 0;
    size_t conditionLast = 0;
    size_t stepFirst = 0;
    size_t stepLast = 0;
    size_t bodyFirst = 0;
    size_t bodyLast = 0;
    std::string head;       // as the findings name it
    bool finished = false;  // its head and, for a do loop, its closing while are all there
    // A for loop that counts one counter to a fixed limit by fixed steps: its rounds, or
    // endless with why.
    bool fixedBound = false;
    bool endless = false;
    double rounds = 0.0;
    std::string why;
};

// Past one statement from first: to its ";" (included), or to the "}" that closes the block
// around it (excluded).
size_t pastStatement(const std::vector<Token> &words, size_t first)
{
    if (first < words.size() && words[first].text == "{") return pastClosing(words, first);
    int depth = 0;
    for (size_t i = first; i < words.size(); i++) {
        const std::string &word = words[i].text;
        if (word == "(" || word == "[" || word == "{") depth++;
        if (word == ")" || word == "]" || word == "}") {
            if (depth == 0) return i;
            depth--;
        }
        if (word == ";" && depth == 0) return i + 1;
    }
    return words.size();
}

// The counter's comparison, read as "counter OP bound" whichever side the counter is on.
bool holds(double counter, const std::string &op, double bound)
{
    if (op == "<") return counter < bound;
    if (op == "<=") return counter <= bound;
    if (op == ">") return counter > bound;
    if (op == ">=") return counter >= bound;
    return counter != bound;
}

std::string flipped(const std::string &op)
{
    if (op == "<") return ">";
    if (op == "<=") return ">=";
    if (op == ">") return "<";
    if (op == ">=") return "<=";
    return op;
}

std::string numberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// A for loop's head, "init; condition; step" between its parentheses: whether it counts one
// counter from a fixed value against a fixed limit by fixed steps, and if so how many rounds
// that makes, or why it never ends.
void countRounds(const std::string &text, const std::vector<Token> &words, size_t first, size_t last,
                 const std::vector<Constant> &constants, Loop &loop)
{
    size_t semicolons[2] = {0, 0};
    int found = 0;
    for (size_t i = first; i < last; i++) {
        if (words[i].text != ";") continue;
        if (found == 2) return;
        semicolons[found++] = i;
    }
    if (found != 2) return;
    // The counter and where it starts.
    size_t i = first;
    if (i < semicolons[0] && (words[i].text == "int" || words[i].text == "uint" || words[i].text == "float")) i++;
    if (i + 2 > semicolons[0] || words[i + 1].text != "=") return;
    const std::string counter = words[i].text;
    FixedValue from;
    if (!fixedValue(words, i + 2, semicolons[0], constants, from)) return;
    // The comparison: < <= > >= or !=, as one or two words, the counter on either side.
    std::string op;
    FixedValue bound;
    for (size_t k = semicolons[0] + 1; k < semicolons[1] && op.empty(); k++) {
        const std::string &word = words[k].text;
        const bool twoWords = k + 1 < semicolons[1] && words[k + 1].text == "=";
        if (word != "<" && word != ">" && !(word == "!" && twoWords)) continue;
        const size_t afterOperator = twoWords ? k + 2 : k + 1;
        if (k == semicolons[0] + 2 && words[semicolons[0] + 1].text == counter &&
            fixedValue(words, afterOperator, semicolons[1], constants, bound)) {
            op = word + (twoWords ? "=" : "");
        } else if (afterOperator + 1 == semicolons[1] && words[semicolons[1] - 1].text == counter &&
                   fixedValue(words, semicolons[0] + 1, k, constants, bound)) {
            op = flipped(word + (twoWords ? "=" : ""));
        } else {
            return;
        }
    }
    if (op.empty()) return;
    // The step: ++i, --i, i++, i--, i += N or i -= N.
    const size_t step = semicolons[1] + 1;
    const auto at = [&](size_t k) { return k < last ? words[k].text : std::string(); };
    FixedValue by;
    const bool sign = at(step) == "+" || at(step) == "-";
    const bool signAfter = at(step + 1) == "+" || at(step + 1) == "-";
    if (last - step == 3 && sign && at(step + 1) == at(step) && at(step + 2) == counter) {
        by = {at(step) == "+" ? 1.0 : -1.0, true};
    } else if (last - step == 3 && at(step) == counter && signAfter && at(step + 2) == at(step + 1)) {
        by = {at(step + 1) == "+" ? 1.0 : -1.0, true};
    } else if (at(step) == counter && signAfter && at(step + 2) == "=" &&
               fixedValue(words, step + 3, last, constants, by)) {
        if (at(step + 1) == "-") by.value = -by.value;
    } else {
        return;
    }
    loop.fixedBound = true;
    const std::string moves = "(" + squeezedText(text, words, step, last) + " against " +
                              squeezedText(text, words, semicolons[0] + 1, semicolons[1]) + ")";
    if (!holds(from.value, op, bound.value)) return;  // no round at all
    const double distance = bound.value - from.value;
    if (by.value == 0.0) {
        loop.endless = true;
        loop.why = "its counter " + counter + " never moves " + moves;
    } else if (op == "!=") {
        const double steps = distance / by.value;
        if (from.integer && bound.integer && by.integer && steps >= 0.0 && steps == std::floor(steps)) {
            loop.rounds = steps;
        } else {
            loop.endless = true;
            loop.why = "its counter " + counter + " never meets its bound " + moves;
        }
    } else if ((op[0] == '<') != (by.value > 0.0)) {
        loop.endless = true;
        loop.why = "its counter " + counter + " moves away from its bound " + moves;
    } else {
        const double steps = distance / by.value;
        loop.rounds = op.size() == 2 ? std::floor(steps) + 1.0 : std::ceil(steps);
    }
}

// Names of the functions the scene defines ("TYPE NAME(...) {" at the top level).
std::vector<std::string> functionNames(const std::vector<Token> &words)
{
    std::vector<std::string> names;
    int depth = 0;
    for (size_t i = 0; i + 1 < words.size(); i++) {
        const std::string &word = words[i].text;
        if (word == "{") depth++;
        if (word == "}") depth--;
        if (depth != 0 || !isName(word) || words[i + 1].text != "(" || i == 0 || !isName(words[i - 1].text)) continue;
        const size_t end = pastClosing(words, i + 1);
        if (end < words.size() && words[end].text == "{") names.push_back(word);
    }
    return names;
}

bool among(const std::vector<std::string> &names, const std::string &name)
{
    for (const std::string &each : names)
        if (each == name) return true;
    return false;
}

// The variable an assignment's target names, reading back from just before its operator over
// members and indices (a.x, a[i].y).
std::string targetBefore(const std::vector<Token> &words, size_t end, size_t first)
{
    size_t i = end;
    while (i > first) {
        const std::string &word = words[i - 1].text;
        if (word == "]") {
            int depth = 0;
            while (i > first) {
                const std::string &inside = words[--i].text;
                if (inside == "]") depth++;
                if (inside == "[" && --depth == 0) break;
            }
        } else if (i >= first + 2 && words[i - 2].text == "." && isName(word)) {
            i -= 2;
        } else {
            return isName(word) ? word : std::string();
        }
    }
    return "";
}

// What [first, last) may change: the targets of assignments and of ++ and --, and the names
// handed to a function whole (an out parameter, as modf's, may change them).
std::vector<std::string> changedNames(const std::vector<Token> &words, size_t first, size_t last)
{
    std::vector<std::string> changed;
    const auto at = [&](size_t k) { return k < last && k >= first ? words[k].text : std::string(); };
    for (size_t i = first; i < last; i++) {
        const std::string &word = words[i].text;
        if (word == "=" && at(i + 1) != "=" && i > first) {
            const std::string before = at(i - 1);
            if (before == "=" || before == "!") continue;
            const bool shift = (before == "<" || before == ">") && at(i - 2) == before;
            if ((before == "<" || before == ">") && !shift) continue;
            const bool compound = before.size() == 1 && std::string("+-*/%&|^").find(before) != std::string::npos;
            const size_t end = shift ? i - 2 : compound ? i - 1 : i;
            changed.push_back(targetBefore(words, end, first));
        } else if ((word == "+" || word == "-") && at(i + 1) == word) {
            if (isName(at(i + 2))) changed.push_back(at(i + 2));
            changed.push_back(targetBefore(words, i, first));
            i++;
        } else if (isName(word) && (at(i - 1) == "(" || at(i - 1) == ",") && (at(i + 1) == ")" || at(i + 1) == ",")) {
            changed.push_back(word);
        }
    }
    return changed;
}

// Whether a loop other than a counted one never ends: nothing in its body breaks out of it,
// returns or discards, it calls none of the scene's own functions (which may change a global),
// and its condition names nothing that its body or step changes, so that once the condition
// holds it holds for ever.
bool conditionNeverChanges(const std::vector<Token> &words, const Loop &loop, const std::vector<std::string> &functions)
{
    if (!loop.finished) return false;  // no compiler takes it, and there is nothing to judge but that
    for (size_t i = loop.bodyFirst; i < loop.bodyLast; i++) {
        const std::string &word = words[i].text;
        if (word == "break" || word == "return" || word == "discard") return false;
        if (among(functions, word) && i + 1 < words.size() && words[i + 1].text == "(") return false;
    }
    std::vector<std::string> changed = changedNames(words, loop.bodyFirst, loop.bodyLast);
    for (const std::string &name : changedNames(words, loop.stepFirst, loop.stepLast)) changed.push_back(name);
    for (size_t i = loop.conditionFirst; i < loop.conditionLast; i++) {
        const std::string &word = words[i].text;
        if (!isName(word) || word == "true" || word == "false") continue;
        if (i > loop.conditionFirst && words[i - 1].text == ".") continue;  // a member or swizzle
        const bool call = i + 1 < loop.conditionLast && words[i + 1].text == "(";
        if (call && among(functions, word)) return false;
        if (!call && among(changed, word)) return false;
    }
    return true;
}

// Every loop, in the order of the source: for, while and do loops.
std::vector<Loop> findLoops(const std::string &text, const std::vector<Token> &words,
                            const std::vector<Constant> &constants)
{
    std::vector<Loop> loops;
    std::vector<size_t> doEnds;  // the while that closes a do loop belongs to it
    for (size_t i = 0; i + 1 < words.size(); i++) {
        const std::string &word = words[i].text;
        Loop loop;
        loop.keyword = i;
        if (word == "do" && words[i + 1].text == "{") {
            loop.bodyFirst = i + 1;
            loop.bodyLast = pastClosing(words, i + 1);
            const size_t end = loop.bodyLast;
            if (end + 1 < words.size() && words[end].text == "while" && words[end + 1].text == "(" &&
                closingOf(words, end + 1) < words.size()) {
                doEnds.push_back(end);
                loop.conditionFirst = end + 2;
                loop.conditionLast = closingOf(words, end + 1);
                loop.finished = true;
            }
            loop.head = "do { ... } while (" + squeezedText(text, words, loop.conditionFirst, loop.conditionLast) + ")";
        } else if ((word == "while" || word == "for") && words[i + 1].text == "(") {
            bool closesDo = false;
            for (size_t end : doEnds) closesDo = closesDo || end == i;
            if (closesDo) continue;
            if (closingOf(words, i + 1) == words.size()) {
                loop.head = word + " (" + squeezedText(text, words, i + 2, words.size());
                loop.bodyFirst = loop.bodyLast = words.size();
                loops.push_back(loop);
                continue;
            }
            const size_t end = pastClosing(words, i + 1);
            loop.head = word + " (" + squeezedText(text, words, i + 2, end - 1) + ")";
            loop.finished = true;
            loop.conditionFirst = i + 2;
            loop.conditionLast = end - 1;
            if (word == "for") {
                // The condition and the step between the head's two semicolons.
                size_t semicolons[2] = {end, end};
                int found = 0;
                for (size_t k = i + 2; k + 1 < end && found < 2; k++)
                    if (words[k].text == ";") semicolons[found++] = k;
                if (found == 2) {
                    loop.conditionFirst = semicolons[0] + 1;
                    loop.conditionLast = semicolons[1];
                    loop.stepFirst = semicolons[1] + 1;
                    loop.stepLast = end - 1;
                }
                countRounds(text, words, i + 2, end - 1, constants, loop);
            }
            loop.bodyFirst = end;
            loop.bodyLast = pastStatement(words, end);
        } else {
            continue;
        }
        loops.push_back(loop);
    }
    return loops;
}

std::string lineOf(const Token &word)
{
    return "line " + std::to_string(word.line);
}

// What a loop that runs long does, wherever the scene is drawn.
const std::string loopRisk =
    "a frame lasts as long as its loops run: on a GPU the driver may reset after a few seconds and a browser "
    "tab may freeze; Mesa's software renderer (llvmpipe) stops every loop after 65535 rounds, so a picture "
    "drawn with it shows the loop cut short";

// A finding for each loop that never ends, has no fixed bound, or runs more rounds in all than a
// frame has room for (once for a nest of loops, at the loop where the rounds pass the limit).
void addLoopFindings(const std::string &text, const std::vector<Token> &words, std::vector<SceneFinding> &findings)
{
    const std::vector<Loop> loops = findLoops(text, words, constantValues(words));
    const std::vector<std::string> functions = functionNames(words);
    std::vector<double> totals(loops.size(), 0.0);  // rounds with the loops around, for counted loops
    bool anyFound = false;
    for (size_t n = 0; n < loops.size(); n++) {
        const Loop &loop = loops[n];
        const std::string where = lineOf(words[loop.keyword]) + ": the loop " + loop.head;
        if (loop.endless || (!loop.fixedBound && conditionNeverChanges(words, loop, functions))) {
            const std::string why = loop.endless
                                        ? loop.why
                                        : "its condition depends on nothing the loop changes, and nothing in it "
                                          "breaks out";
            findings.push_back({RuleVerdict::warning,
                                where + " never ends: " + why + "; " + loopRisk + "; make it count to a bound", true});
            anyFound = true;
            continue;
        }
        if (!loop.fixedBound) {
            findings.push_back({RuleVerdict::warning,
                                where + " has no fixed bound the checker can see: if it runs long, " + loopRisk +
                                    "; count to a number or a constant",
                                true});
            anyFound = true;
            continue;
        }
        // The counted loops around this one, and their rounds.
        double around = 1.0;
        for (size_t m = 0; m < n; m++) {
            const Loop &outer = loops[m];
            const bool inside = outer.bodyFirst <= loop.keyword && loop.keyword < outer.bodyLast;
            if (inside && outer.fixedBound && !outer.endless) around = totals[m];
        }
        totals[n] = around * loop.rounds;
        if (totals[n] <= static_cast<double>(loopMostRounds) || around > static_cast<double>(loopMostRounds)) continue;
        const std::string nested =
            around > 1.0 ? ", " + numberText(totals[n]) + " with the loops around it (their rounds multiplied)" : "";
        findings.push_back({RuleVerdict::warning,
                            where + " runs " + numberText(loop.rounds) + " rounds for each pixel" + nested +
                                ", more than the " + numberText(static_cast<double>(loopMostRounds)) +
                                " a frame has room for: " + loopRisk + "; count to fewer",
                            true});
        anyFound = true;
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
    // Set by a wrong type on a known name as well as by an unknown name, so the closing "fine"
    // finding appears only when no input was faulted.
    bool foreign = false;
    for (const Declaration &input : declarations(text, words, "in")) {
        const std::string type = input.type + (input.array ? " array" : "");
        // Names starting with "gl_" belong to GLSL itself; a shader may redeclare one, such as
        // gl_FragCoord, and raylib's vertex stage has no part in it.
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

std::string sceneSizeProblem(std::uint64_t bytes)
{
    if (bytes <= sceneMostBytes) return "";
    return "is too large for a scene: " + std::to_string(bytes) + " bytes, more than the " +
           std::to_string(sceneMostBytes) + " the demo reads (it shows the scene white)";
}

std::string sceneTextProblem(const std::string &source)
{
    const std::string size = sceneSizeProblem(source.size());
    if (!size.empty()) return size;
    if (source.empty()) return "is empty";
    if (source.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        return "begins with a byte-order mark (the bytes EF BB BF), which the compiler reads as text on line 1 "
               "and refuses (the demo shows black): save it as UTF-8 without a byte-order mark";
    }
    if (source.compare(0, 2, "\xFF\xFE") == 0 || source.compare(0, 2, "\xFE\xFF") == 0) {
        return "is UTF-16 text (it begins with a byte-order mark, the bytes " +
               std::string(source[0] == '\xFF' ? "FF FE" : "FE FF") +
               "), which the compiler cannot read (the demo shows black): save it as UTF-8";
    }
    const size_t zero = source.find('\0');
    if (zero != std::string::npos) {
        const long line =
            1 + static_cast<long>(std::count(source.begin(), source.begin() + static_cast<long>(zero), '\n'));
        return "is not text: it holds a zero byte on line " + std::to_string(line) + " (byte " + std::to_string(zero) +
               "), where the compiler would stop reading";
    }
    return "";
}

std::vector<SceneFinding> sceneSourceFindings(const std::string &source)
{
    // Text and words must come from the same blanked string, as the tokens' offsets point into it.
    // The findings come out in the order of these calls: version, uniforms, inputs, loops.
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
    // GLSL starts a uniform without an initialiser at zero, so these stand unless the source says
    // otherwise. "uniform float iTime = 1.5;" gives "iTime 1.5, iResolution (0, 0)"; the value is
    // quoted as written, not worked out.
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
    // Takes just the figures. The values of the cut frame can be as long as an initialiser, so
    // they are joined as std::string and cannot be cut off by this size.
    char text[320];
    const std::string onTheCut = "on the frame of the cut (" + cutValues + ")";
    // A frame with NaN is not also judged for brightness, since probeSceneFrame counts such pixels
    // in the divisor but not in the sum: with half of them NaN and the rest at 0.8 the mean reads
    // 0.4.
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
    // Judged apart from the chain above, so a cut frame found fine can still be followed by an
    // unfit finding.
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
