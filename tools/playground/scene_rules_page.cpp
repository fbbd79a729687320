// The scene rules for the demo's page (scene-rules.js, scene-rules.wasm): what the rules on a
// scene's text find, for the start screen of a page whose scenes come from a link. Built by
// platform/web/platform.cmake; needs only the scene rules library.
#include <emscripten.h>

#include <string>

#include "scene_rules.hpp"

// The findings worth saying about the text, one a line, each after the scene's name; "" when
// there are none. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char *sceneRuleWarnings(const char *sceneName, const char *source)
{
    static std::string said;
    said.clear();
    const std::string text = source;
    const std::string problem = sceneTextProblem(text);
    if (!problem.empty()) return (said = std::string(sceneName) + " " + problem + "\n").c_str();
    for (const SceneFinding &finding : sceneSourceFindings(text))
        if (finding.verdict != RuleVerdict::fine) said += std::string(sceneName) + " " + finding.words + "\n";
    return said.c_str();
}
