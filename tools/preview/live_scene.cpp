// Loading a scene for the preview from the bytes the watcher read: LoadShaderFromMemory with
// raylib's log collected, the failure told by the id raylib returns (0 when the scene does not
// compile, its default shader's when it does not link), and the checks on a scene that loaded.
#include "live_scene.hpp"

#include <cstdio>

#include "gl_calls.hpp"
#include "raylib_log.hpp"
#include "rlgl.h"
#include "scene_convert.hpp"
#include "scene_probe.hpp"
#include "scene_rules.hpp"
#include "shader_messages.hpp"

// The size of the frames rendered to check the frame of the cut; a scene that would take long
// there is checked on the smaller frame it is first timed on.
constexpr int probeWidth = 320;
constexpr int probeHeight = 180;
constexpr int firstProbeWidth = 64;
constexpr int firstProbeHeight = 36;

static Scene sceneOf(Shader shader)
{
    return Scene{shader, lookUpSceneUniforms(shader)};
}

static Scene defaultScene()
{
    return sceneOf(LoadShaderFromMemory(nullptr, nullptr));
}

// Frees both shaders; raylib's default one is never freed, and a shared one only once.
static void unloadScenes(LiveScene &live)
{
    if (live.unfed.shader.id != live.scene.shader.id) UnloadShader(live.unfed.shader);
    UnloadShader(live.scene.shader);
}

// The scene as the demo holds it before any version compiled: the shader it got, on every frame.
static void holdFailedScene(LiveScene &live, Shader shader)
{
    unloadScenes(live);
    live.scene = sceneOf(shader);
    live.unfed = live.scene;
    live.linkedTime = 0.0f;
    live.linkedResolution = {0.0f, 0.0f};
}

LiveScene startLiveScene(const std::string &fileName, const std::string &path, bool cutIn)
{
    LiveScene live;
    live.fileName = fileName;
    live.path = path;
    live.cutIn = cutIn;
    live.scene = defaultScene();
    live.unfed = live.scene;
    return live;
}

static std::string keptScene(const LiveScene &live)
{
    if (live.good) return "the last version that compiled stays on screen";
    return live.scene.shader.id == 0 ? "the preview shows it black, as the demo does"
                                     : "the preview shows it white, as the demo does";
}

static void refuse(LiveScene &live, const std::string &why)
{
    // The demo draws raylib's default shader for a file it cannot read.
    if (!live.good) holdFailedScene(live, LoadShaderFromMemory(nullptr, nullptr));
    live.errors = {live.fileName + " " + why + "; " + keptScene(live)};
    live.reportedErrors = {live.path + " " + why + "; " + keptScene(live)};
}

static void readLinkedValues(LiveScene &live)
{
    float time[1] = {0.0f};
    float resolution[2] = {0.0f, 0.0f};
    readUniformFloats(live.unfed.shader.id, live.unfed.uniforms.timeLoc, time);
    readUniformFloats(live.unfed.shader.id, live.unfed.uniforms.resolutionLoc, resolution);
    live.linkedTime = time[0];
    live.linkedResolution = {resolution[0], resolution[1]};
}

// The values the frame of the cut shows, as read back from the shader that is never fed.
static std::string linkedValues(const LiveScene &live)
{
    char values[160];
    std::snprintf(values, sizeof values, "iTime %g, iResolution (%g, %g), the values it was linked with",
                  static_cast<double>(live.linkedTime), static_cast<double>(live.linkedResolution.x),
                  static_cast<double>(live.linkedResolution.y));
    return values;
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
        return refuse(live, sceneSizeProblem(file.size));
    case AssetStatus::unreadable:
        return refuse(live, "cannot be read");
    }
    const std::string textProblem = sceneTextProblem(file.bytes);
    if (!textProblem.empty()) return refuse(live, textProblem);
    // Written for another shader site: said with the compiler's messages, or as a warning.
    const SceneFinding convention = sceneConventionFinding(file.bytes);

    startCollectingLog();
    Shader shader = LoadShaderFromMemory(nullptr, file.bytes.c_str());
    const std::vector<std::string> log = collectedLogLines();
    if (shader.id == 0 || shader.id == rlGetShaderIdDefault()) {
        const bool compiled = shader.id != 0;
        // Never compiled before: the demo draws what raylib returned, so the preview does too.
        if (live.good) UnloadShader(shader);
        if (!live.good) holdFailedScene(live, shader);
        const std::string failure =
            (compiled ? " does not link (the demo shows white)" : " does not compile (the demo shows black)") +
            std::string("; ") + keptScene(live) + ":";
        live.errors = {live.fileName + failure};
        live.reportedErrors = {live.path + failure};
        if (convention.verdict != RuleVerdict::fine) {
            live.errors.push_back(live.fileName + " " + convention.words);
            live.reportedErrors.push_back(live.path + " " + convention.words);
        }
        for (const std::string &message : shaderFailureMessages(live.fileName, log)) live.errors.push_back(message);
        for (const std::string &message : shaderFailureMessages(live.path, log)) live.reportedErrors.push_back(message);
        return;
    }

    Shader unfed = shader;
    if (live.cutIn) {
        startCollectingLog();
        unfed = LoadShaderFromMemory(nullptr, file.bytes.c_str());
        collectedLogLines();
        if (unfed.id == 0 || unfed.id == rlGetShaderIdDefault()) unfed = shader;
    }
    unloadScenes(live);
    live.scene = sceneOf(shader);
    live.unfed = sceneOf(unfed);
    readLinkedValues(live);
    live.good = true;
    live.errors.clear();
    live.reportedErrors.clear();
    std::vector<SceneFinding> findings = sceneSourceFindings(file.bytes);
    findings.push_back(convention);
    live.drawDivisor = firstDrawDivisor;
    if (live.cutIn) {
        const double started = GetTime();
        FrameFigures cutFrame = probeSceneFrame(live.unfed.shader, firstProbeWidth, firstProbeHeight);
        const double pixelsRatio = static_cast<double>(probeWidth * probeHeight) / (firstProbeWidth * firstProbeHeight);
        const bool cheap = (GetTime() - started) * pixelsRatio <= frameAimSeconds;
        const int width = cheap ? probeWidth : firstProbeWidth;
        const int height = cheap ? probeHeight : firstProbeHeight;
        if (cheap) cutFrame = probeSceneFrame(live.unfed.shader, width, height);
        updateSceneUniforms(live.scene, nextFrameSeconds,
                            Vector2{static_cast<float>(width), static_cast<float>(height)});
        const FrameFigures nextFrame = probeSceneFrame(live.scene.shader, width, height);
        for (const SceneFinding &finding : cutFrameFindings(cutFrame, nextFrame, nextFrameSeconds, linkedValues(live)))
            findings.push_back(finding);
    }
    live.warnings.clear();
    for (const SceneFinding &finding : findings)
        if (finding.verdict != RuleVerdict::fine) live.warnings.push_back(finding.words);
}
