// flash_check: the flash rule (flash_rule.hpp) over a video's frames, as tools/check-flashes.py
// hands them in: raw RGB, 3 bytes a pixel, top row first, frame after frame on standard input.
// Prints, for each second, the flash counts and flashing areas found, then the verdict.
// Usage: flash_check WIDTH HEIGHT RATE NAME   (NAME: the video, as the report names it)
// Exit status: 0 the video passes, 1 it passes a threshold, 2 no frames or bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flash_rule.hpp"

// Reads raw frames from standard input for as long as whole ones arrive, passes each to the flash
// check and prints a table row whenever a second is complete. main starts the check, which also
// settles the cell size shown in the heading, then feeds the frames in order and asks at the end
// for a second left unfinished. printSecond writes each row and notes the failing seconds in two
// lists, and those lists alone decide between the FAIL lines with status 1 and the passing line
// with status 0.
static void printSecond(const FlashSecond &second, std::vector<long> &generalFailed, std::vector<long> &redFailed)
{
    const FlashFigures &g = second.general;
    const FlashFigures &r = second.red;
    std::string tooMany;
    if (second.generalFails) {
        generalFailed.push_back(second.index);
        tooMany = "general";
    }
    if (second.redFails) {
        redFailed.push_back(second.index);
        tooMany += tooMany.empty() ? "red" : " red";
    }
    std::printf("%6ld  %13d  %4d  %5.1f%%  %5.1f%%  |  %9d  %4d  %5.1f%%  %5.1f%%  %s\n", second.index, g.wide, g.most,
                g.areaFlashing * 100, g.areaTooMany * 100, r.wide, r.most, r.areaFlashing * 100, r.areaTooMany * 100,
                tooMany.c_str());
}

// Joins the numbers with a comma and a space, so 3, 4 and 7 give "3, 4, 7"; an empty list gives
// empty text.
static std::string listed(const std::vector<long> &seconds)
{
    std::string text;
    for (long second : seconds) text += (text.empty() ? "" : ", ") + std::to_string(second);
    return text;
}

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fputs("usage: flash_check WIDTH HEIGHT RATE NAME  (RGB frames on standard input)\n", stderr);
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const double rate = std::atof(argv[3]);
    const char *name = argv[4];
    // atoi and atof give 0 for text that is no number, so such arguments are turned away here too.
    // The rate test is a negation because NaN > 0 and NaN <= 0 are both false. At 16384 a side a
    // frame is 805306368 bytes, which still fits a 32-bit size.
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || !(rate > 0.0)) {
        std::fputs("flash_check: the size and rate must be positive\n", stderr);
        return 2;
    }
    FlashCheck check = startFlashCheck(width, height, rate);
    std::printf("%s: %dx%d at %g frames/s, cells of %dx%d pixels (0.1 degree); flashing area limit %.1f%% of the "
                "frame, more than %d flashes a second\n",
                name, width, height, rate, check.cell, check.cell, limitAreaShare * 100, mostFlashesPerSecond);
    std::puts("For each second, over the one-second windows that end in it: wide, the most flashes shared by more "
              "than the limit area; most, the most in any cell; area>0 and area>3, the largest share of the frame "
              "making at least one flash, and more than three.");
    std::puts("second  general: wide  most  area>0  area>3  |  red: wide  most  area>0  area>3");

    const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    std::vector<uint8_t> frame(frameBytes);
    std::vector<long> generalFailed, redFailed;
    FlashSecond second;
    long frames = 0;
    // A short read ends the loop, so trailing bytes that do not fill a frame are dropped and not
    // counted.
    while (std::fread(frame.data(), 1, frameBytes, stdin) == frameBytes) {
        frames++;
        if (addFlashFrame(check, frame.data(), 3, static_cast<long>(width) * 3, second))
            printSecond(second, generalFailed, redFailed);
    }
    // A video of 75 frames at 30 frames/s completes two seconds in the loop; the last 15 frames
    // are judged here, as second 2.
    if (finishFlashCheck(check, second)) printSecond(second, generalFailed, redFailed);
    if (frames == 0) {
        std::fputs("flash_check: the video holds no frames\n", stderr);
        return 2;
    }

    const FlashSecond &worst = check.worst;
    std::printf("worst second: general %d flashes over more than the limit area (most anywhere %d, largest flashing "
                "area %.1f%%); red %d (most anywhere %d, largest flashing area %.1f%%)\n",
                worst.general.wide, worst.general.most, worst.general.areaFlashing * 100, worst.red.wide,
                worst.red.most, worst.red.areaFlashing * 100);
    if (!generalFailed.empty())
        std::printf("FAIL  general flashes above the threshold in second(s) %s\n", listed(generalFailed).c_str());
    if (!redFailed.empty())
        std::printf("FAIL  red flashes above the threshold in second(s) %s\n", listed(redFailed).c_str());
    if (!generalFailed.empty() || !redFailed.empty()) return 1;
    std::printf("passes: no more than %d general or red flashes in any second over more than %.1f%% of the frame\n",
                mostFlashesPerSecond, limitAreaShare * 100);
    return 0;
}
