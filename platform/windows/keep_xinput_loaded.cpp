// Windows build only: holds a reference to the XInput library for the whole process. GLFW loads
// it for gamepads and frees it in glfwTerminate (CloseWindow), but wine's XInput keeps an update
// thread of its own running: once the library is unmapped that thread jumps into freed code and
// the exiting process dies of an access violation, about one normal run in twenty under wine 8.
// Where there is no "xinput1_4.dll" (GLFW then takes an older one) this holds nothing.
#include <windows.h>

namespace
{
[[maybe_unused]] const HMODULE xinputKeptLoaded = LoadLibraryW(L"xinput1_4.dll");
}
