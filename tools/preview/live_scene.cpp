// Loading a scene for the preview from the bytes the watcher read: LoadShaderFromMemory with
// raylib's log collected, the failure told by the id raylib returns (0 when the scene does not
// compile, its default shader's when it does not link), and the checks on a scene that loaded.
#include "live_scene.hpp"

#include "raylib_log.hpp"
#include "rlgl.h"
#include "scene_probe.hpp"
#include "scene_rules.hpp"
#include "shader_messages.hpp"

// The size of the frames rendered to check the frame of the cut.
constexpr int probeWidth = 320;
constexpr int probeHeight = 180;

LiveScene startLiveScene(const std::string &fileName, bool cutIn)
{
    LiveScene live;
    live.fileName = fileName;
    live.cutIn = cutIn;
    live.scene.shader = LoadShaderFromMemory(nullptr, nullptr);
    live.scene.uniforms = lookUpSceneUniforms(live.scene.shader);
    return live;
}

static std::string keptScene(const LiveScene &live)
{
    return live.good ? "the last version that compiled stays on screen"
                     : "the preview shows it white, as the demo does";
}

static void refuse(LiveScene &live, const std::string &why)
{
    live.errors = {live.fileName + " " + why + "; " + keptScene(live)};
}

void loadLiveScene(LiveScene &live, const AssetFile &file, float nextFrameSeconds)
{
    switch (file.status) {
    case AssetStatus::loaded:
        break;
    case AssetStatus::missing:
        return refuse(live, "is missing");
    case AssetStatus::notRegular:
        return refuse(live, "is not a regular file (a folder, a pipe or a device)");
    case AssetStatus::tooLarge:
        return refuse(live, "is too large for a scene");
    case AssetStatus::unreadable:
        return refuse(live, "cannot be read");
    }
    const std::string textProblem = sceneTextProblem(file.bytes);
    if (!textProblem.empty()) return refuse(live, textProblem);

    startCollectingLog();
    Shader shader = LoadShaderFromMemory(nullptr, file.bytes.c_str());
    const std::vector<std::string> log = collectedLogLines();
    if (shader.id == 0 || shader.id == rlGetShaderIdDefault()) {
        const bool compiled = shader.id != 0;
        UnloadShader(shader);  // frees what raylib allocated for a failed load; leaves its default shader
        live.errors = {
            live.fileName +
            (compiled ? " does not link (the demo shows white)" : " does not compile (the demo shows black)") + "; " +
            keptScene(live) + ":"};
        for (const std::string &message : shaderFailureMessages(live.fileName, log)) live.errors.push_back(message);
        return;
    }

    if (live.good) UnloadShader(live.scene.shader);
    live.scene.shader = shader;
    live.scene.uniforms = lookUpSceneUniforms(shader);
    live.good = true;
    live.errors.clear();
    std::vector<SceneFinding> findings = sceneSourceFindings(file.bytes);
    if (live.cutIn) {
        // A shader fresh from linking holds the values of the frame of the cut: those it was linked with.
        const FrameFigures cutFrame = probeSceneFrame(shader, probeWidth, probeHeight);
        const Vector2 size = {static_cast<float>(probeWidth), static_cast<float>(probeHeight)};
        updateSceneUniforms(live.scene, nextFrameSeconds, size);
        const FrameFigures nextFrame = probeSceneFrame(shader, probeWidth, probeHeight);
        for (const SceneFinding &finding :
             cutFrameFindings(cutFrame, nextFrame, nextFrameSeconds, cutFrameValues(file.bytes)))
            findings.push_back(finding);
    }
    live.warnings.clear();
    for (const SceneFinding &finding : findings)
        if (finding.verdict != RuleVerdict::fine) live.warnings.push_back(finding.words);
}
