/* The two GLFW 3.3 calls raylib's web platform makes, for emscripten's GLFW 3.2 interface.
 * tools/build-web.sh force-includes this header (-include) into raylib's web build only.
 * Both are no-ops: a canvas has no window attributes to change and no content scale of its own
 * (raylib registers the scale callback only for FLAG_WINDOW_HIGHDPI, which the demo leaves off). */
#ifndef MORVASK_GLFW_3_2_COMPAT_H
#define MORVASK_GLFW_3_2_COMPAT_H

typedef struct GLFWwindow GLFWwindow;
typedef void (*GLFWwindowcontentscalefun)(GLFWwindow *window, float xscale, float yscale);

static inline void glfwSetWindowAttrib(GLFWwindow *window, int attrib, int value)
{
    (void)window;
    (void)attrib;
    (void)value;
}

static inline GLFWwindowcontentscalefun glfwSetWindowContentScaleCallback(GLFWwindow *window,
                                                                          GLFWwindowcontentscalefun callback)
{
    (void)window;
    (void)callback;
    return 0;
}

#endif
