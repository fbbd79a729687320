// The flash rule, cell by cell: linear light averaged over cells of 0.1 degree, transitions
// followed from the extremes behind them, counted over a sliding second, and the area they cover.
#include "flash_rule.hpp"

#include <algorithm>
#include <cmath>

#include "luminance.hpp"

// Turns each frame into per-cell luminance and redness, follows both for rises and falls, and
// keeps a running count of those over the last second of frames. startFlashCheck must come first,
// as it sizes the arrays; each addFlashFrame then measures the cells, updates both windows and
// folds their figures into the current second; finishFlashCheck closes a last, partial second.
// State between calls lies in FlashCheck, apart from the shared table of linear values. The
// windows run on across the seconds, so flashes on both sides of a boundary are counted together.
constexpr float generalChange = 0.1f;       // at least this change in relative luminance ...
constexpr float generalDarkerBelow = 0.8f;  // ... where the darker state is below this
constexpr float redChange = 20.0f;          // more than this change in (R - G - B) * 320 ...
constexpr float redSaturation = 0.8f;       // ... to or from a state where R / (R + G + B) is at least this
// A 10-degree field on a 1024 x 768 screen is the circle four quarter-field rectangles fill, 667
// pixels across, so 0.1 degree is 6.67 of its pixels.
constexpr double tenDegreeFieldPixels = 4.0 * 341.0 * 256.0;
constexpr double referencePixels = 1024.0 * 768.0;
constexpr double pi = 3.14159265358979323846;

// sRGB decoding for the 256 byte values, worked out at the first call and kept, so a pixel costs
// three lookups and no pow. Bytes up to 10 (10/255 = 0.0392) take the straight part; 128 becomes
// about 0.216.
static const float *linearTable()
{
    static float table[256];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 256; i++) {
            const double encoded = i / 255.0;
            table[i] =
                static_cast<float>(encoded <= 0.03928 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4));
        }
        made = true;
    }
    return table;
}

FlashCheck startFlashCheck(int width, int height, double framesPerSecond)
{
    FlashCheck check;
    check.width = width;
    check.height = height;
    // 29.97 frames/s gives a window of 30 frames. The lower bound matters for rates under 0.5,
    // since the window later serves as a divisor.
    check.windowFrames = std::max(1, static_cast<int>(std::lround(framesPerSecond)));
    const double tenthDegreeReferencePixels = std::sqrt(4.0 * tenDegreeFieldPixels / pi) / 100.0;
    const double scale = std::sqrt(static_cast<double>(width) * height / referencePixels);
    // At 1920 x 1080 the scale is 1.624 and 6.67 x 1.624 = 10.8, cut down to 10 pixels: 108 rows
    // of 192 cells and a limit of 2301.75, so 2302 cells exceed it. Pixels beyond the last whole
    // cell at the right and bottom belong to none.
    check.cell = std::max(1, static_cast<int>(tenthDegreeReferencePixels * scale));
    check.rows = height / check.cell;
    check.columns = width / check.cell;
    check.limitCells = limitAreaShare * check.rows * check.columns;
    const size_t cells = static_cast<size_t>(check.rows) * static_cast<size_t>(check.columns);
    check.luminance.resize(cells);
    check.redness.resize(cells);
    check.darker.resize(cells);
    check.saturated.resize(cells);
    for (FlashWindow *window : {&check.generalWindow, &check.redWindow}) {
        window->ring.assign(cells * static_cast<size_t>(check.windowFrames), 0);
        window->count.assign(cells, 0);
    }
    check.second.index = 0;
    return check;
}

// Both extremes begin at the first frame's value, so that frame makes no transition; 0 in last
// lets the first one go either way.
static void startCells(TransitionCells &cells, const std::vector<float> &first, const std::vector<uint8_t> &marked)
{
    cells.low = first;
    cells.high = first;
    cells.lowMarked = marked;
    cells.highMarked = marked;
    cells.last.assign(first.size(), 0);
}

// The extremes follow the value; then a transition up or down, each only after one the other way.
static bool followCell(TransitionCells &cells, size_t at, float value, bool marked, bool up, bool down)
{
    int8_t &last = cells.last[at];
    down = down && last != -1;
    // Both can hold only while last is still 0; the fall is then taken, so a frame adds at most
    // one transition to a cell.
    up = up && last != 1 && !down;
    if (up) {
        last = 1;
        // The new peak starts from here, even below the old one: after 0.9, 0.2 and 0.4, a high
        // left at 0.9 would make a steady 0.4 count as another fall. low can stay, as no rise is
        // accepted until the next fall has set it again.
        cells.high[at] = value;
        cells.highMarked[at] = marked;
    }
    if (down) {
        last = -1;
        cells.low[at] = value;
        cells.lowMarked[at] = marked;
    }
    return up || down;
}

static void followExtremes(TransitionCells &cells, size_t at, float value, bool marked)
{
    if (value < cells.low[at]) {
        cells.low[at] = value;
        cells.lowMarked[at] = marked;
    }
    if (value > cells.high[at]) {
        cells.high[at] = value;
        cells.highMarked[at] = marked;
    }
}

static bool generalTransition(TransitionCells &cells, size_t at, float luminance, bool darker)
{
    followExtremes(cells, at, luminance, darker);
    // Up from the valley behind it, which must be dark enough; down to here, likewise.
    const bool up = luminance - cells.low[at] >= generalChange && cells.lowMarked[at];
    // The darker state of a fall is the present one: from a peak of 1.0, 0.85 is far enough down
    // but too bright, while a further step to 0.79 counts, still measured from 1.0.
    const bool down = cells.high[at] - luminance >= generalChange && darker;
    return followCell(cells, at, luminance, darker, up, down);
}

static bool redTransition(TransitionCells &cells, size_t at, float redness, bool saturated)
{
    followExtremes(cells, at, redness, saturated);
    const bool up = redness - cells.low[at] > redChange && (cells.lowMarked[at] || saturated);
    const bool down = cells.high[at] - redness > redChange && (cells.highMarked[at] || saturated);
    return followCell(cells, at, redness, saturated, up, down);
}

// The window's flashes per cell after this frame's transitions: half its transitions.
static void addToWindow(FlashWindow &window, size_t cell, bool transition)
{
    uint8_t &old = window.ring[static_cast<size_t>(window.next) * window.count.size() + cell];
    // The slot still holds this cell's mark from windowFrames frames ago, which leaves the window
    // as the new one enters, so it must be subtracted before it is overwritten. The ring starts as
    // zeros, so nothing is taken off during the first second.
    window.count[cell] = static_cast<int16_t>(window.count[cell] + (transition ? 1 : 0) - old);
    old = transition ? 1 : 0;
}

static FlashFigures figuresOf(const FlashWindow &window, double limitCells)
{
    // cells with at least n flashes, for every n up to the most
    int most = 0;
    // A transition without its opposite is dropped: 7 make 3 flashes, 8 make 4.
    for (int16_t count : window.count) most = std::max(most, count / 2);
    std::vector<long> atLeast(static_cast<size_t>(most) + 1, 0);
    for (int16_t count : window.count) atLeast[static_cast<size_t>(count / 2)]++;
    // Adds up from the top, turning cells with exactly n flashes into cells with n or more. Cells
    // with 1, 1 and 4 flashes give 0, 2, 0, 0, 1 and then 3, 3, 1, 1, 1; with a limit of 2 cells,
    // wide is 1 while most is 4.
    for (int n = most - 1; n >= 0; n--) atLeast[static_cast<size_t>(n)] += atLeast[static_cast<size_t>(n) + 1];
    FlashFigures figures;
    for (int n = 0; n <= most; n++) {
        if (static_cast<double>(atLeast[static_cast<size_t>(n)]) > limitCells) figures.wide = n;
    }
    figures.most = most;
    const double cells = static_cast<double>(window.count.size());
    auto share = [&](int least) {
        return least <= most ? static_cast<double>(atLeast[static_cast<size_t>(least)]) / cells : 0.0;
    };
    figures.areaFlashing = share(1);
    figures.areaTooMany = share(mostFlashesPerSecond + 1);
    return figures;
}

static void keepLargest(FlashFigures &kept, FlashFigures figures)
{
    kept.wide = std::max(kept.wide, figures.wide);
    kept.most = std::max(kept.most, figures.most);
    kept.areaFlashing = std::max(kept.areaFlashing, figures.areaFlashing);
    kept.areaTooMany = std::max(kept.areaTooMany, figures.areaTooMany);
}

// Hands over the second taken so far, judged, and starts the next.
static FlashSecond completeSecond(FlashCheck &check)
{
    FlashSecond done = check.second;
    done.generalFails = done.general.wide > mostFlashesPerSecond;
    done.redFails = done.red.wide > mostFlashesPerSecond;
    keepLargest(check.worst.general, done.general);
    keepLargest(check.worst.red, done.red);
    check.second = FlashSecond();
    check.second.index = done.index + 1;
    return done;
}

static void measureCells(FlashCheck &check, const uint8_t *top, int channels, long rowStep)
{
    const float *linear = linearTable();
    const int cell = check.cell;
    std::vector<double> sums(static_cast<size_t>(check.columns) * 3);
    for (int row = 0; row < check.rows; row++) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (int y = row * cell; y < (row + 1) * cell; y++) {
            const uint8_t *pixel = top + static_cast<long>(y) * rowStep;
            for (int column = 0; column < check.columns; column++) {
                double *sum = &sums[static_cast<size_t>(column) * 3];
                for (int x = 0; x < cell; x++, pixel += channels) {
                    sum[0] += linear[pixel[0]];
                    sum[1] += linear[pixel[1]];
                    sum[2] += linear[pixel[2]];
                }
            }
        }
        const double area = static_cast<double>(cell) * cell;
        for (int column = 0; column < check.columns; column++) {
            const size_t at =
                static_cast<size_t>(row) * static_cast<size_t>(check.columns) + static_cast<size_t>(column);
            const float red = static_cast<float>(sums[static_cast<size_t>(column) * 3] / area);
            const float green = static_cast<float>(sums[static_cast<size_t>(column) * 3 + 1] / area);
            const float blue = static_cast<float>(sums[static_cast<size_t>(column) * 3 + 2] / area);
            check.luminance[at] = red * static_cast<float>(luminanceRed) + green * static_cast<float>(luminanceGreen) +
                                  blue * static_cast<float>(luminanceBlue);
            check.darker[at] = check.luminance[at] < generalDarkerBelow;
            // Grey and white fall below 0 and are held at 0; a pure linear red of 0.07 gives 22.4,
            // already more than redChange.
            check.redness[at] = std::max(red - green - blue, 0.0f) * 320.0f;
            const float total = red + green + blue;
            // Black has a total of 0 and would meet 0 >= 0, so it is ruled out first.
            check.saturated[at] = total > 0.0f && red >= redSaturation * total;
        }
    }
}

bool addFlashFrame(FlashCheck &check, const uint8_t *top, int channels, long rowStep, FlashSecond &completed)
{
    measureCells(check, top, channels, rowStep);
    if (!check.started) {
        startCells(check.general, check.luminance, check.darker);
        startCells(check.red, check.redness, check.saturated);
        check.started = true;
    }
    const size_t cells = check.luminance.size();
    for (size_t at = 0; at < cells; at++) {
        const bool general = generalTransition(check.general, at, check.luminance[at], check.darker[at] != 0);
        const bool red = redTransition(check.red, at, check.redness[at], check.saturated[at] != 0);
        addToWindow(check.generalWindow, at, general);
        addToWindow(check.redWindow, at, red);
    }
    // Moved on only after the loop over the cells, since they all write to the same frame's part
    // of the ring.
    for (FlashWindow *window : {&check.generalWindow, &check.redWindow})
        window->next = (window->next + 1) % check.windowFrames;
    keepLargest(check.second.general, figuresOf(check.generalWindow, check.limitCells));
    keepLargest(check.second.red, figuresOf(check.redWindow, check.limitCells));
    check.frames++;
    if (check.frames % check.windowFrames != 0) return false;
    completed = completeSecond(check);
    return true;
}

bool finishFlashCheck(FlashCheck &check, FlashSecond &completed)
{
    if (check.frames % check.windowFrames == 0) return false;
    completed = completeSecond(check);
    // Rounded up to a whole second, 75 frames become 90 at 30 a second, so a repeated call finds
    // nothing left and returns false.
    check.frames += check.windowFrames - check.frames % check.windowFrames;
    return true;
}
