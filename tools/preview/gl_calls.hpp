// The few OpenGL calls the preview makes beside raylib's, looked up through GLFW (whose lookup
// also finds OpenGL 1.1's own functions on Windows). Needs raylib's window (its context) open.
#pragma once

// Waits until everything drawn so far is finished, so that its time can be measured.
void finishDrawing();

// A float uniform's values (count of them) as the program holds them now; left as they are
// where the location is -1.
void readUniformFloats(unsigned int program, int location, float *values);
