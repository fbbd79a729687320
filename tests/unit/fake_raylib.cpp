// The stand-in's raylib functions, with raylib's own signatures from its header.
#include "fake_raylib.hpp"

#include <cstdarg>
#include <cstdio>

#include "raylib.h"

namespace
{

// The state of one run. It is shared by all the functions below and outlives a test, so each test
// calls resetFake before runDemo.
FakeScript script;
std::vector<FakeCall> calls;
int frame = 0;
int presented = 0;
// Gives each Shader a valid locs pointer, as the real struct has. The fake never reads the array;
// its lookups are answered from the script.
int locations[32] = {};

// The attribute lets GCC and Clang check the arguments against the pattern. It sits on a separate
// declaration because GCC does not accept it in this position on a definition.
std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char *pattern, ...)
{
    // vsnprintf cuts a longer text to 255 characters plus the terminator. File names pass through
    // here too, so expected texts must stay below that length.
    char text[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// Stamps the text with the current frame, which is how callsInFrame can later pick out one frame's
// calls in their order.
void record(std::string text)
{
    calls.push_back({frame, std::move(text)});
}

std::string colorText(Color c)
{
    return format("%d %d %d %d", c.r, c.g, c.b, c.a);
}

// A null name is logged as NULL without quotes, so it cannot be confused with a file of that name.
std::string quoted(const char *fileName)
{
    return fileName ? format("\"%s\"", fileName) : "NULL";
}

}  // namespace

// Also sets the frame count back to 0. Without that, a second run's calls would carry on from the
// previous run's numbers and quitAtCheck would no longer fit.
void resetFake(FakeScript newScript)
{
    script = std::move(newScript);
    calls.clear();
    frame = 0;
    presented = 0;
}

// Hands out the log itself, not a copy: the next recorded call may move its elements, and
// resetFake empties it.
const std::vector<FakeCall> &fakeCalls()
{
    return calls;
}

std::vector<std::string> callsInFrame(int wanted)
{
    std::vector<std::string> texts;
    for (const FakeCall &call : calls)
        if (call.frame == wanted) texts.push_back(call.text);
    return texts;
}

std::vector<std::string> callTexts()
{
    std::vector<std::string> texts;
    for (const FakeCall &call : calls) texts.push_back(call.text);
    return texts;
}

int framesRun()
{
    return presented;
}

void SetConfigFlags(unsigned int flags)
{
    record(format("SetConfigFlags(0x%x)", flags));
}

void InitWindow(int width, int height, const char *title)
{
    record(format("InitWindow(%d, %d, \"%s\")", width, height, title));
}

bool IsWindowReady(void)
{
    record("IsWindowReady()");
    return script.windowReady;
}

bool WindowShouldClose(void)
{
    // Counted up before recording, so the check belongs to the frame it opens. The first check is
    // number 1, which is why a quitAtCheck of 0 never matches. With lastFrame at 20000, check
    // 20001 ends a loop that would otherwise run on.
    frame += 1;
    record("WindowShouldClose()");
    return frame == script.quitAtCheck || frame > script.lastFrame;
}

void CloseWindow(void)
{
    record("CloseWindow()");
}

void HideCursor(void)
{
    record("HideCursor()");
}

int GetMonitorWidth(int monitor)
{
    record(format("GetMonitorWidth(%d)", monitor));
    return script.monitorWidth;
}

int GetMonitorHeight(int monitor)
{
    record(format("GetMonitorHeight(%d)", monitor));
    return script.monitorHeight;
}

int GetScreenWidth(void)
{
    record("GetScreenWidth()");
    return script.screenWidth;
}

int GetScreenHeight(void)
{
    record("GetScreenHeight()");
    return script.screenHeight;
}

float GetFrameTime(void)
{
    // The script is asked with the current frame number, so a test can give each frame its own
    // length. Nine significant digits are enough to tell any two floats apart in the log.
    float seconds = script.frameSeconds(frame);
    record(format("GetFrameTime() = %.9g", static_cast<double>(seconds)));
    return seconds;
}

void BeginDrawing(void)
{
    record("BeginDrawing()");
}

void EndDrawing(void)
{
    presented += 1;
    record("EndDrawing()");
}

void ClearBackground(Color color)
{
    record("ClearBackground(" + colorText(color) + ")");
}

void DrawRectangle(int posX, int posY, int width, int height, Color color)
{
    record(format("DrawRectangle(%d, %d, %d, %d, ", posX, posY, width, height) + colorText(color) + ")");
}

// Like raylib, no file at all yields the default shader, which has neither uniform.
Shader LoadShader(const char *vsFileName, const char *fsFileName)
{
    record("LoadShader(" + quoted(vsFileName) + ", " + quoted(fsFileName) + ")");
    // No file is opened. Null keeps the default id 3, the exact name beam2.fs gives 11, and any
    // other name gives 12.
    unsigned int id = defaultShaderId;
    if (fsFileName) id = std::string(fsFileName) == "beam2.fs" ? firstSceneId : secondSceneId;
    return Shader{id, locations};
}

int GetShaderLocation(Shader shader, const char *uniformName)
{
    // Turns the id back into the file name that keys the script's locations.
    const std::string file = shader.id == firstSceneId ? "beam2.fs" : shader.id == secondSceneId ? "beam3.fs" : "";
    int location = -1;
    // This is a copy of the file's map; a file the script does not list yields an empty one. The
    // count test comes first because operator[] would otherwise create a missing name with
    // location 0, a valid location, instead of leaving -1.
    auto byName = script.uniformLocations[file];
    if (byName.count(uniformName)) location = byName[uniformName];
    record(format("GetShaderLocation(%u, \"%s\") = %d", shader.id, uniformName, location));
    return location;
}

void SetShaderValue(Shader shader, int locIndex, const void *value, int uniformType)
{
    // Reads one float for FLOAT and two for VEC2, which fits Vector2's two adjacent floats. For
    // other types the value is not read and only the type number is logged.
    const float *v = static_cast<const float *>(value);
    if (uniformType == SHADER_UNIFORM_FLOAT)
        record(format("SetShaderValue(%u, %d, FLOAT %.9g)", shader.id, locIndex, static_cast<double>(v[0])));
    else if (uniformType == SHADER_UNIFORM_VEC2)
        record(format("SetShaderValue(%u, %d, VEC2 %.9g %.9g)", shader.id, locIndex, static_cast<double>(v[0]),
                      static_cast<double>(v[1])));
    else
        record(format("SetShaderValue(%u, %d, type %d)", shader.id, locIndex, uniformType));
}

void BeginShaderMode(Shader shader)
{
    record(format("BeginShaderMode(%u)", shader.id));
}

void EndShaderMode(void)
{
    record("EndShaderMode()");
}

void InitAudioDevice(void)
{
    record("InitAudioDevice()");
}

// Like raylib, no file at all yields an empty sound.
Sound LoadSound(const char *fileName)
{
    record("LoadSound(" + quoted(fileName) + ")");
    Sound sound = {};
    // A single frame marks a sound that was given a file name, so PlaySound logs 1 for it and 0
    // for the empty sound.
    if (fileName) sound.frameCount = 1;
    return sound;
}

void PlaySound(Sound sound)
{
    record(format("PlaySound(%u frames)", sound.frameCount));
}
