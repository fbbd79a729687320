// raylib takes its screenshot on F12 from the key state GLFW's key callback gives it; the
// preview's callback stands in front of raylib's, keeps F12 and passes every other key on.
#include "picture_key.hpp"

#include <GLFW/glfw3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "raylib.h"
#include "rlgl.h"

namespace
{

GLFWkeyfun raylibKeyCallback = nullptr;
bool picturePressed = false;

void keepPictureKey(GLFWwindow *window, int key, int scancode, int action, int mods)
{
    if (key == GLFW_KEY_F12) {
        if (action == GLFW_PRESS) picturePressed = true;
        return;
    }
    if (raylibKeyCallback != nullptr) raylibKeyCallback(window, key, scancode, action, mods);
}

}  // namespace

void takeOverPictureKey()
{
    // raylib's window is the one whose context is current (GetWindowHandle gives the system's
    // handle on Windows, not GLFW's).
    GLFWwindow *window = glfwGetCurrentContext();
    if (window != nullptr) raylibKeyCallback = glfwSetKeyCallback(window, keepPictureKey);
}

bool pictureKeyPressed()
{
    const bool pressed = picturePressed;
    picturePressed = false;
    return pressed;
}

std::string freePicturePath(const std::string &folder, const std::string &sceneName, long frame)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) return "";
    for (int copy = 1; copy < 1000; copy++) {
        char name[96];
        if (copy == 1) std::snprintf(name, sizeof name, "%s-frame%06ld.png", sceneName.c_str(), frame);
        if (copy > 1) std::snprintf(name, sizeof name, "%s-frame%06ld-%d.png", sceneName.c_str(), frame, copy);
        const std::filesystem::path path = std::filesystem::path(folder) / name;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return path.string();
    }
    return "";
}

bool saveScreenPicture(const std::string &path)
{
    rlDrawRenderBatchActive();
    const int width = GetRenderWidth();
    const int height = GetRenderHeight();
    unsigned char *pixels = rlReadScreenPixels(width, height);
    if (pixels == nullptr) return false;
    const Image picture = {pixels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    const bool saved = ExportImage(picture, path.c_str());
    MemFree(pixels);
    return saved;
}
