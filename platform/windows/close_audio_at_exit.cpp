// Windows build only: closes raylib's sound device while the process exits, after main has
// returned and before ExitProcess stops the remaining threads. Under wine the sound driver's
// timer thread otherwise runs into the teardown and crashes the exiting process (an access
// violation, or SIGSEGV in wine itself), so a run that ended normally reports a failure.
#include <cstdlib>

#include "raylib.h"

namespace
{
[[maybe_unused]] const int closeAudioAtExit = std::atexit(CloseAudioDevice);
}
