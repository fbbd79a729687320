// The window refresh callback of raylib's GLFW window, which raylib leaves unset.
#include "window_refresh.hpp"

#include <GLFW/glfw3.h>

namespace
{

bool refreshAsked = false;

void askRefresh(GLFWwindow *)
{
    refreshAsked = true;
}

}  // namespace

void followWindowRefresh()
{
    // raylib's window is the one whose context is current.
    GLFWwindow *window = glfwGetCurrentContext();
    if (window != nullptr) glfwSetWindowRefreshCallback(window, askRefresh);
}

bool windowRefreshAsked()
{
    const bool asked = refreshAsked;
    refreshAsked = false;
    return asked;
}
