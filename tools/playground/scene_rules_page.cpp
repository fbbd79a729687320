// The scene rules for the demo's page (scene-rules.js, scene-rules.wasm): what the rules on a
// scene's text find, for the start screen of a page whose scenes come from a link. Built by
// platform/web/platform.cmake; needs only the scene rules library.
#include <emscripten.h>

#include <string>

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
