// OpenGL calls through glfwGetProcAddress, each looked up once; raylib's batch is drawn first so
// that what the preview drew has reached OpenGL.
#include "gl_calls.hpp"

#include <GLFW/glfw3.h>

#include "rlgl.h"

void finishDrawing()
{
    using Finish = void (*)();
    static const Finish finish = reinterpret_cast<Finish>(glfwGetProcAddress("glFinish"));
    rlDrawRenderBatchActive();
    if (finish != nullptr) finish();
}

void readUniformFloats(unsigned int program, int location, float *values)
{
    using GetUniform = void (*)(unsigned int, int, float *);
    static const GetUniform getUniform = reinterpret_cast<GetUniform>(glfwGetProcAddress("glGetUniformfv"));
    if (location < 0 || getUniform == nullptr) return;
    getUniform(program, location, values);
}
