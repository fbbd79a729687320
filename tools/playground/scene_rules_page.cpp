// The scene rules for the pages (scene-rules.js, scene-rules.wasm): what the rules on a scene's
// text find, for the start screen of a page whose scenes come from a link, and the converter of
// a scene written for another shader site, for the playground's Convert. Built by
// tools/playground/CMakeLists.txt; needs only the scene rules library.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "scene_convert.hpp"
#include "scene_rules.hpp"

// Each call takes the scene as UTF-8 bytes and their count, so that a zero byte in it is seen,
// and returns text that stays valid until the next call.
static std::string said;

// Why the text cannot be handed to a compiler (the rules' words, after the scene's name), or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char *sceneRuleProblem(const char *sceneName, const char *bytes, int length)
{
    const std::string problem = sceneTextProblem(std::string(bytes, static_cast<size_t>(length)));
    said = problem.empty() ? "" : std::string(sceneName) + " " + problem;
    return said.c_str();
}

// The findings worth saying about the text, one a line, each after the scene's name; "" when
// there are none.
extern "C" EMSCRIPTEN_KEEPALIVE const char *sceneRuleWarnings(const char *sceneName, const char *bytes, int length)
{
    said.clear();
    const std::string text(bytes, static_cast<size_t>(length));
    const std::string problem = sceneTextProblem(text);
    if (!problem.empty()) return (said = std::string(sceneName) + " " + problem + "\n").c_str();
    for (const SceneFinding &finding : sceneSourceFindings(text))
        if (finding.verdict != RuleVerdict::fine) said += std::string(sceneName) + " " + finding.words + "\n";
    return said.c_str();
}

// The first finding that says a frame of the scene may never end (after the scene's name), or "".
extern "C" EMSCRIPTEN_KEEPALIVE const char *sceneRuleRisk(const char *sceneName, const char *bytes, int length)
{
    said.clear();
    const std::string text(bytes, static_cast<size_t>(length));
    if (!sceneTextProblem(text).empty()) return said.c_str();
    for (const SceneFinding &finding : sceneSourceFindings(text))
        if (finding.mayHang) return (said = std::string(sceneName) + " " + finding.words).c_str();
    return said.c_str();
}

// A string as JSON writes it: quoted, with the quote, the backslash and the control characters
// escaped; other bytes (UTF-8) as they are.
static std::string jsonString(const std::string &text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

static const char *verdictName(RuleVerdict verdict)
{
    switch (verdict) {
    case RuleVerdict::fine:
        return "fine";
    case RuleVerdict::note:
        return "note";
    case RuleVerdict::warning:
        return "warning";
    case RuleVerdict::unfit:
        return "unfit";
    }
    return "unfit";
}

// The converter on the text, as one JSON object: "problem", why the text cannot be handed to a
// compiler (the rules' words), or ""; then, for a text without one, "scene", whether it is a
// scene at all (of ours or another site's), and the conversion: "convention" ("" for a scene of
// ours), "refused", "text", "firstAuthorLine" and "notes", each {"line", "verdict", "words"}.
extern "C" EMSCRIPTEN_KEEPALIVE const char *sceneConversion(const char *bytes, int length)
{
    const std::string text(bytes, static_cast<size_t>(length));
    const std::string problem = sceneTextProblem(text);
    if (!problem.empty()) return (said = "{\"problem\":" + jsonString(problem) + "}").c_str();
    const SceneConversion conversion = convertScene(text);
    said = "{\"problem\":\"\",\"scene\":" + std::string(isSceneText(text) ? "true" : "false") +
           ",\"convention\":" + jsonString(conversion.convention) +
           ",\"refused\":" + (conversion.refused ? "true" : "false") + ",\"text\":" + jsonString(conversion.text) +
           ",\"firstAuthorLine\":" + std::to_string(conversion.firstAuthorLine) + ",\"notes\":[";
    for (size_t i = 0; i < conversion.notes.size(); i++) {
        const ConversionNote &note = conversion.notes[i];
        said += std::string(i ? "," : "") + "{\"line\":" + std::to_string(note.line) + ",\"verdict\":\"" +
                verdictName(note.verdict) + "\",\"words\":" + jsonString(note.words) + "}";
    }
    said += "]}";
    return said.c_str();
}
