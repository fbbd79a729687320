// Morvask: a short self-running audio-visual demo on raylib.
// Start it from the folder that holds "beam2.fs", "beam3.fs" and "sfx/ambient.mp3".
#include "demo_shell.hpp"
#include "standard_streams.hpp"

int main()
{
    safeguardStandardStreams();
    return runDemo();
}
