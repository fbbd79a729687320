// The converter: a scene written for another shader site (a mainImage function, iResolution as a
// vec3, GLSL ES or old GLSL, the classic time and resolution uniforms) rewritten into a scene of
// ours, in the open: the author's lines keep their numbers, and every change, stand-in and refusal
// is named by its line. Used by convert_scene (tools/convert-scene.sh), the checker and the
// preview. Standard C++ only, a hand-written reading like the scene rules'.
#pragma once

#include <string>
#include <vector>

#include "scene_rules.hpp"

// One thing the converter did, or would not do, to a line of the author's text.
struct ConversionNote {
    int line = 0;  // the author's line, counted from 1; 0 for the scene as a whole
    // fine: a change that keeps what the author wrote; note: a stand-in for something the demo
    // does not have; unfit: something with no counterpart, which stops the conversion.
    RuleVerdict verdict = RuleVerdict::fine;
    std::string words;
};

struct SceneConversion {
    // What was recognised, such as "mainImage in place of main; iResolution as a vec3"; "" when the
    // text is already a scene of ours (or no scene at all), which then comes back unchanged.
    std::string convention;
    bool refused = false;  // a line has no counterpart in the demo: text is ""
    std::string text;      // the converted scene
    // The line of text that holds the author's line 1; the lines before it are the converter's,
    // and every line of the author's follows in order, with its own line break.
    int firstAuthorLine = 1;
    // When the text as written cannot play in the demo (no #version 330, no main, names its
    // compiler does not know), not just play without its time or size.
    bool unfitAsWritten = false;
    std::vector<ConversionNote> notes;  // in the order of their lines, the whole scene's first
};

// The size the converted scene reads on the frame the second scene is cut in on, where the demo
// has not yet handed it one and iResolution holds (0, 0): the most common screen's.
constexpr float cutFrameWidth = 1920.0f;
constexpr float cutFrameHeight = 1080.0f;

// The conversion of a text that holds no zero byte (sceneTextProblem says). Converting its result
// again changes nothing.
SceneConversion convertScene(const std::string &source);

// The one sentence the checker and the preview say after the scene's name about a text written in
// another site's convention: what it is and the command that converts it, or why it cannot be;
// verdict fine (and no words) for a scene of ours.
SceneFinding sceneConventionFinding(const std::string &source);

// Whether a text is a scene at all, of ours or another site's: text, defining main or mainImage.
bool isSceneText(const std::string &source);
