// raylib takes its screenshot on F12 from the key state GLFW's key callback gives it; the
// preview's callback stands in front of raylib's, keeps F12 and passes every other key on.
#include "picture_key.hpp"

#include <string>

#include <GLFW/glfw3.h>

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

bool pictureKeyWaiting()
{
    return picturePressed;
}

bool pictureKeyPressed()
{
    const bool pressed = picturePressed;
    picturePressed = false;
    return pressed;
}

SavedPicture saveScreenPicture(const std::string &folder, const std::string &sceneName, long frame)
{
    rlDrawRenderBatchActive();
    const int width = GetRenderWidth();
    const int height = GetRenderHeight();
    unsigned char *pixels = rlReadScreenPixels(width, height);
    if (pixels == nullptr) return {"", "cannot read the picture back"};
    const Image picture = {pixels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    int size = 0;
    unsigned char *png = ExportImageToMemory(picture, ".png", &size);
    MemFree(pixels);
    if (png == nullptr || size <= 0) return {"", "cannot make the PNG"};
    const std::string bytes(reinterpret_cast<const char *>(png), static_cast<size_t>(size));
    MemFree(png);
    return savePicture(folder, sceneName, frame, bytes);
}
