// The photosensitivity rule of WCAG 2.x success criterion 2.3.1, general flash and red flash: no
// more than three flashes in any one second over a combined area larger than a quarter of a
// 10-degree field of view. Fed one frame at a time, it reports each second of the video as it
// completes. The one home of the rule: tools/check-flashes.py runs it (flash_check) on a decoded
// video, and the browser's video export runs it, compiled for the web, on each frame as rendered.
// Plain C++; needs nothing but the language.
//
// The measures, after WCAG's definitions:
// - relative luminance L from sRGB; a general transition is a change in L of 0.1 or more between
//   a peak and a valley, where the darker of the two is below 0.8;
// - a red transition is a change of more than 20 in max(0, (R - G - B) * 320), of linear R, G, B,
//   where one of the two states is a saturated red, R / (R + G + B) >= 0.8;
// - a flash is a pair of opposing transitions; more than 3 in a second is too many where they
//   cover more than 341 x 256 pixels of 1024 x 768 together, a share of the frame used at any size.
// Transitions are followed in every cell of 0.1 degree of the field of view (averaged in linear
// light): a finer balanced pattern is exempt, and the area counts in whole cells.
#pragma once

#include <cstdint>
#include <vector>

constexpr int mostFlashesPerSecond = 3;
constexpr double limitAreaShare = 341.0 * 256.0 / (1024.0 * 768.0);  // of the frame, at any size

// For one kind of flash over one second, from the one-second windows that end in it.
struct FlashFigures {
    int wide = 0;             // the most flashes shared by more cells than the limit area holds
    int most = 0;             // the most flashes in any one cell
    double areaFlashing = 0;  // the largest share of the frame making at least one flash
    double areaTooMany = 0;   // ... and making more than mostFlashesPerSecond
};

struct FlashSecond {
    long index = 0;  // the video's second, from 0
    FlashFigures general;
    FlashFigures red;
    bool generalFails = false;
    bool redFails = false;
};

// Per cell: the extremes since the last transition, each with a mark of the state it was in
// (dark enough, or saturated red), and the direction of that transition (+1 up, -1 down, 0 none).
// A change counts once it reaches its size from the extreme behind it, however many frames it
// takes, and transitions alternate in direction, so two in a row make one flash.
struct TransitionCells {
    std::vector<float> low, high;
    std::vector<uint8_t> lowMarked, highMarked;
    std::vector<int8_t> last;
};

// Transitions per cell over the last second of frames.
struct FlashWindow {
    std::vector<uint8_t> ring;  // frames x cells
    std::vector<int16_t> count;
    int next = 0;
};

struct FlashCheck {
    int width = 0, height = 0;
    int cell = 1;  // pixels a side of a cell of 0.1 degree
    int rows = 0, columns = 0;
    double limitCells = 0.0;
    int windowFrames = 1;  // a second of frames
    long frames = 0;       // frames taken so far
    bool started = false;
    TransitionCells general, red;
    FlashWindow generalWindow, redWindow;
    FlashSecond second;                     // the figures of the second being taken
    FlashSecond worst;                      // the largest figures of every second so far
    std::vector<float> luminance, redness;  // this frame's, per cell
    std::vector<uint8_t> darker, saturated;
};

// A check of frames of width x height pixels at this rate (frames a second).
FlashCheck startFlashCheck(int width, int height, double framesPerSecond);

// One frame: rows of width pixels of `channels` bytes each (RGB or RGBA, sRGB, alpha ignored),
// rowStep bytes apart, the top row at `top` (a negative rowStep reads rows bottom up). Returns true
// when the frame completes a second, which `completed` then holds.
bool addFlashFrame(FlashCheck &check, const uint8_t *top, int channels, long rowStep, FlashSecond &completed);

// After the last frame: true when a part of a second was left, which `completed` then holds.
bool finishFlashCheck(FlashCheck &check, FlashSecond &completed);
