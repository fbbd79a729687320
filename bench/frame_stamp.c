// A preload library that measures an OpenGL program on X from outside: it stamps every buffer
// swap with the time since launch, tells whether the screen shows anything yet, and lists the
// shader programs the frame drew with. Needs glibc and a GLX driver loaded with dlopen (GLFW).
//
//   FRAME_STAMP_OUT=stamps.txt FRAME_STAMP_LAUNCHED=$EPOCHREALTIME LD_PRELOAD=libframe_stamp.so program
//
// One line per swap: "swap called_s presented_s cpu_s screen programs", where called_s and
// presented_s are seconds since FRAME_STAMP_LAUNCHED (wall-clock seconds, as bash's
// EPOCHREALTIME gives them just before exec) at which the swap was asked for and returned;
// cpu_s is the CPU time of all the program's threads by its return, which other work on the
// machine changes less; screen is "dark" or "lit" up to the first lit frame and "-" after it;
// programs are the shader programs of the frame's draw calls in order ("5,3"), or "-" for a
// frame without a draw.
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum {
    sampledRowCount = 9,  // rows read back, evenly spread, to tell a dark screen from a lit one
    widestRowPx = 8192,
    litChannelLevel = 5,  // a channel above this (of 255) is light, as the end-to-end checks see it
    programsPerFrame = 8,
};

typedef void (*SwapBuffersFn)(Display *, GLXDrawable);
typedef void (*(*GetProcAddressFn)(const GLubyte *))(void);
typedef void (*UseProgramFn)(GLuint);
typedef void (*DrawElementsFn)(GLenum, GLsizei, GLenum, const void *);
typedef void (*DrawArraysFn)(GLenum, GLint, GLsizei);
typedef void (*ReadPixelsFn)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void *);
typedef void (*GetIntegervFn)(GLenum, GLint *);

static void *(*realDlsym)(void *, const char *);
static SwapBuffersFn realSwapBuffers;
static GetProcAddressFn realGetProcAddress;
static UseProgramFn realUseProgram;
static DrawElementsFn realDrawElements;
static DrawArraysFn realDrawArrays;

static FILE *stampFile;
static double launchedS;  // wall-clock seconds at launch
static int swapCount;
static int litSeen;
static GLuint currentProgram;
static GLuint framePrograms[programsPerFrame];
static int frameProgramCount;
static unsigned char rowPixels[widestRowPx * 4];

static double clockS(clockid_t clock)
{
    struct timespec now;
    clock_gettime(clock, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static double wallClockS(void)
{
    return clockS(CLOCK_REALTIME);
}

__attribute__((constructor)) static void openStampFile(void)
{
    const char *launched = getenv("FRAME_STAMP_LAUNCHED");
    launchedS = launched ? strtod(launched, NULL) : wallClockS();
    const char *path = getenv("FRAME_STAMP_OUT");
    stampFile = fopen(path ? path : "/dev/stderr", "w");
    if (stampFile) fputs("# swap called_s presented_s cpu_s screen programs\n", stampFile);
}

// A GL function through the driver's own look-up, for the read-back at a swap.
static void (*glFunction(const char *name))(void)
{
    return realGetProcAddress ? realGetProcAddress((const GLubyte *)name) : NULL;
}

// Whether any channel of the rows sampled from the back buffer (resolved from its samples) is lit.
static int backBufferLit(void)
{
    ReadPixelsFn readPixels = (ReadPixelsFn)glFunction("glReadPixels");
    GetIntegervFn getIntegerv = (GetIntegervFn)glFunction("glGetIntegerv");
    if (!readPixels || !getIntegerv) return 0;
    GLint viewport[4] = {0, 0, 0, 0};
    getIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2] < widestRowPx ? viewport[2] : widestRowPx;
    for (int row = 0; row < sampledRowCount; row++) {
        const int y = viewport[1] + (2 * row + 1) * viewport[3] / (2 * sampledRowCount);
        readPixels(viewport[0], y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rowPixels);
        for (int i = 0; i < width * 4; i++) {
            if (i % 4 != 3 && rowPixels[i] > litChannelLevel) return 1;
        }
    }
    return 0;
}

static void stampedSwapBuffers(Display *display, GLXDrawable drawable)
{
    const double calledS = wallClockS() - launchedS;
    const char *screen = "-";
    if (!litSeen) {
        litSeen = backBufferLit();
        screen = litSeen ? "lit" : "dark";
    }
    realSwapBuffers(display, drawable);
    const double presentedS = wallClockS() - launchedS;
    const double cpuS = clockS(CLOCK_PROCESS_CPUTIME_ID);

    swapCount++;
    if (stampFile) {
        fprintf(stampFile, "%d %.6f %.6f %.6f %s ", swapCount, calledS, presentedS, cpuS, screen);
        if (frameProgramCount == 0) fputs("-", stampFile);
        for (int i = 0; i < frameProgramCount; i++) fprintf(stampFile, i ? ",%u" : "%u", framePrograms[i]);
        fputs("\n", stampFile);
        // Written at once: the benchmark may stop the program at any moment.
        fflush(stampFile);
    }
    frameProgramCount = 0;
}

static void noteDraw(void)
{
    if (frameProgramCount > 0 && framePrograms[frameProgramCount - 1] == currentProgram) return;
    if (frameProgramCount < programsPerFrame) framePrograms[frameProgramCount++] = currentProgram;
}

static void stampedUseProgram(GLuint program)
{
    currentProgram = program;
    realUseProgram(program);
}

static void stampedDrawElements(GLenum mode, GLsizei count, GLenum type, const void *indices)
{
    noteDraw();
    realDrawElements(mode, count, type, indices);
}

static void stampedDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    noteDraw();
    realDrawArrays(mode, first, count);
}

// GL functions reach the program through the driver's glXGetProcAddress: three are watched.
static void (*stampedGetProcAddress(const GLubyte *name))(void)
{
    void (*function)(void) = realGetProcAddress(name);
    if (!function) return function;
    const char *text = (const char *)name;
    if (strcmp(text, "glUseProgram") == 0) {
        realUseProgram = (UseProgramFn)function;
        return (void (*)(void))stampedUseProgram;
    }
    if (strcmp(text, "glDrawElements") == 0) {
        realDrawElements = (DrawElementsFn)function;
        return (void (*)(void))stampedDrawElements;
    }
    if (strcmp(text, "glDrawArrays") == 0) {
        realDrawArrays = (DrawArraysFn)function;
        return (void (*)(void))stampedDrawArrays;
    }
    return function;
}

// GLFW opens the GL library with dlopen and takes its GLX entry points with dlsym, where a
// preloaded definition of glXSwapBuffers is never seen; so dlsym itself is the way in.
// (POSIX lets dlsym's data pointers hold functions; __extension__ says so to a pedantic compiler.
// A lookup of RTLD_NEXT made through here is answered from this library's place in the order.)
void *dlsym(void *handle, const char *name)
{
    if (!realDlsym) {
        realDlsym = __extension__(void *(*)(void *, const char *)) dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
        if (!realDlsym)
            realDlsym = __extension__(void *(*)(void *, const char *)) dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    }
    void *symbol = realDlsym(handle, name);
    if (!symbol) return symbol;
    if (strcmp(name, "glXSwapBuffers") == 0) {
        realSwapBuffers = __extension__(SwapBuffersFn) symbol;
        return __extension__(void *) stampedSwapBuffers;
    }
    if (strcmp(name, "glXGetProcAddress") == 0 || strcmp(name, "glXGetProcAddressARB") == 0) {
        realGetProcAddress = __extension__(GetProcAddressFn) symbol;
        return __extension__(void *) stampedGetProcAddress;
    }
    return symbol;
}
