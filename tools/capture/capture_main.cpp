// morvask-capture: the demo rendered offline into an MP4, every frame exactly 1/RATE s long, as
// a display of that rate would show it. Start it from the folder the demo runs from, on a display
// the size of the video (tools/capture.sh sets one up). Needs ffmpeg.
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "capture_session.hpp"
#include "demo_shell.hpp"

static int usage()
{
    std::fputs("usage: morvask-capture [-r RATE] OUTPUT.mp4\n"
               "  -r  frames per second of the video and of the demo's clock (default 60)\n",
               stderr);
    return 2;
}

int main(int argc, char **argv)
{
    CaptureSettings settings;
    int option;
    while ((option = getopt(argc, argv, "r:")) != -1) {
        if (option != 'r') return usage();
        char *end = nullptr;
        const long rate = std::strtol(optarg, &end, 10);
        if (*end != '\0' || rate < 1 || rate > 1000) return usage();
        settings.framesPerSecond = static_cast<int>(rate);
    }
    if (optind != argc - 1) return usage();
    settings.outputPath = argv[optind];

    beginCapture(settings);
    const int demoStatus = runDemo();
    const int captureStatus = endCapture();
    return demoStatus != 0 ? demoStatus : captureStatus;
}
