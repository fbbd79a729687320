// Drawing the preview's overlay with raylib's shapes and its built-in font, scaled up on large
// windows; small, in the corners and along the bottom edge, out of the scene's way.
#include "preview_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "raylib.h"

namespace
{

// Colours: a dark translucent panel, quiet text, and the marks in the timeline's own terms.
constexpr Color panelColor = {0, 0, 0, 170};
constexpr Color textColor = {235, 235, 235, 255};
constexpr Color quietColor = {160, 160, 160, 255};
// Alpha 225 against panelColor's 170 lets less of the picture through, so errors stay readable
// over a bright scene.
constexpr Color errorPanelColor = {90, 10, 10, 225};
constexpr Color errorTitleColor = {255, 190, 170, 255};
constexpr Color warningColor = {255, 205, 90, 255};
constexpr Color firstSceneColor = {70, 110, 160, 255};
constexpr Color secondSceneColor = {160, 110, 60, 255};
// Both the end of the fade's gradient and the whole covered stretch of the bar, so the two read as
// the same darkness.
constexpr Color blackedColor = {25, 25, 25, 255};
constexpr Color markColor = {240, 240, 240, 255};
constexpr Color playheadColor = {255, 60, 60, 255};

// Error lines drawn at most; the rest are counted.
constexpr int errorLinesShown = 14;

// Sizes in pixels, all multiples of scale, worked out afresh from the window's height at each draw
// or hit test, so nothing has to be updated after a resize.
struct Layout {
    int scale;
    int fontSize;
    int margin;
};

// The scale is a whole number, so the text is a whole multiple of 10, the base size of raylib's
// built-in font, and its pixels stay even. A window 720 high with pointPixels 1 gets scale 2, text
// 20 high and margins of 12; pointPixels 3 would raise the scale to 3.
Layout layoutFor(int height, float pointPixels)
{
    const int scale = std::max(height >= 600 ? 2 : 1, static_cast<int>(std::lround(pointPixels)));
    return {scale, 10 * scale, 6 * scale};
}

int textWidth(const std::string &text, Layout layout)
{
    return MeasureText(text.c_str(), layout.fontSize);
}

// Splits a message into lines no wider than the width, at spaces where it can.
std::vector<std::string> wrapped(const std::string &text, int width, Layout layout)
{
    std::vector<std::string> lines;
    std::string rest = text;
    // Ends because cut is at least 1, so rest gets shorter each time round. A single character
    // wider than the width is let through as its own line.
    while (textWidth(rest, layout) > width && rest.size() > 1) {
        size_t cut = rest.size() - 1;
        while (cut > 1 && textWidth(rest.substr(0, cut), layout) > width) cut--;
        // The search starts at cut itself, since a space there ends a piece that already fits. A
        // space in the first half is passed over: with cut 40, one at 12 would leave a very short
        // line, so the word is split at 40 instead.
        const size_t space = rest.rfind(' ', cut);
        if (space != std::string::npos && space > cut / 2) cut = space;
        lines.push_back(rest.substr(0, cut));
        // The space at the break is dropped, so that the next line does not start indented; a
        // break inside a word loses no character.
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    return lines;
}

// A block of messages in a panel at the top left, the first one its title; returns the y below it.
int drawMessages(const std::vector<std::string> &messages, Color panel, Color titleColor, Color lineColor, int top,
                 int width, Layout layout)
{
    // No panel and no gap: top goes back unchanged, so an empty list takes no room in the stack.
    if (messages.empty()) return top;
    // Four margins: one outside the panel and one inside it, on both sides.
    const int textRoom = width - 4 * layout.margin;
    std::vector<std::string> lines;
    std::vector<bool> titles;
    for (size_t i = 0; i < messages.size(); i++) {
        for (const std::string &line : wrapped(messages[i], textRoom, layout)) {
            lines.push_back(line);
            titles.push_back(i == 0);
        }
    }
    // Counted in wrapped lines, not messages: 20 lines show the first 14 and then "... and 6 more
    // lines", so a panel is never more than 15 lines high.
    const size_t hidden = lines.size() > errorLinesShown ? lines.size() - errorLinesShown : 0;
    if (hidden > 0) {
        lines.resize(errorLinesShown);
        lines.push_back("... and " + std::to_string(hidden) + " more lines (all of them in the terminal)");
        titles.push_back(false);
    }
    int widest = 0;
    for (const std::string &line : lines) widest = std::max(widest, textWidth(line, layout));
    const int lineHeight = layout.fontSize + 2 * layout.scale;
    const int panelHeight = static_cast<int>(lines.size()) * lineHeight + 2 * layout.margin;
    DrawRectangle(layout.margin, top, widest + 2 * layout.margin, panelHeight, panel);
    int y = top + layout.margin;
    for (size_t i = 0; i < lines.size(); i++) {
        DrawText(lines[i].c_str(), 2 * layout.margin, y, layout.fontSize, titles[i] ? titleColor : lineColor);
        y += lineHeight;
    }
    // The extra margin is the gap to the next panel, whose top this becomes.
    return top + panelHeight + layout.margin;
}

// A mark's label from the timeline's own figure, such as "fade 25".
std::string markLabel(const char *event, float countedSeconds)
{
    // %g drops trailing zeros, so 25.0 prints as "fade 25".
    char label[32];
    std::snprintf(label, sizeof label, "%s %g", event, static_cast<double>(countedSeconds));
    return label;
}

// The bar's x for a frame.
int barX(long frame, long lastFrame, int left, int right)
{
    // Without a timeline to divide by, every mark falls on the left end.
    if (lastFrame <= 0) return left;
    // Frame 0 lands on left and lastFrame on right. With left 24, right 1256 and lastFrame 1000,
    // frame 500 gives 24 + 1232 * 500 / 1000 = 640. timelineFrameAt is the way back.
    return left + static_cast<int>(static_cast<double>(right - left) * static_cast<double>(frame) /
                                   static_cast<double>(lastFrame));
}

// A mark's label along the bar: placed on the lower row unless it would run into the label
// before it there, then on the upper row, then shortened to its number; left out when even
// that does not fit.
struct MarkLabel {
    std::string text;
    std::string shortText;
    int x;           // the mark's x
    bool labelLeft;  // the label ends at the mark, rather than starting there
    int row = -1;    // 0 lower, 1 upper, -1 left out
    bool shortened = false;
};

// The label stands two scale units clear of its mark, on either side. The result is not yet held
// within the bar; both callers do that, in the same way.
int labelStart(const MarkLabel &label, const std::string &text, Layout layout)
{
    return label.labelLeft ? label.x - textWidth(text, layout) - 2 * layout.scale : label.x + 2 * layout.scale;
}

// One pass that never moves a label once placed, so the labels must come in order of x: each row
// remembers only where its last label ended.
void placeMarkLabels(std::vector<MarkLabel> &labels, int left, int right, Layout layout)
{
    // Far enough left of the bar that the first label on a row always finds room.
    int rowEnds[2] = {left - 1000, left - 1000};
    for (MarkLabel &label : labels) {
        // The full text is tried on both rows before the short one on either, so a label moves up
        // rather than lose its word.
        for (bool shortened : {false, true}) {
            const std::string &text = shortened ? label.shortText : label.text;
            int start = labelStart(label, text, layout);
            start = std::max(left, std::min(start, right - textWidth(text, layout)));
            for (int row = 0; row < 2 && label.row < 0; row++) {
                if (start < rowEnds[row] + 2 * layout.scale) continue;
                label.row = row;
                label.shortened = shortened;
                rowEnds[row] = start + textWidth(text, layout);
            }
            if (label.row >= 0) break;
        }
    }
}

// Lines of fields no wider than the width: fields are kept whole and joined by three spaces.
std::vector<std::string> fieldLines(const std::vector<std::string> &fields, int width, Layout layout)
{
    std::vector<std::string> lines;
    for (const std::string &field : fields) {
        // Callers pass "" for a field that does not apply at the moment, which then leaves no gap.
        if (field.empty()) continue;
        if (!lines.empty() && textWidth(lines.back() + "   " + field, layout) <= width) {
            lines.back() += "   " + field;
        } else {
            // A field wider than the width also ends up here, alone on its line and running past
            // the edge.
            lines.push_back(field);
        }
    }
    return lines;
}

// The attribute has the compiler check the arguments against the format. It needs this separate
// declaration, as GCC does not take it there on a definition.
std::string printed(const char *format, ...) __attribute__((format(printf, 1, 2)));
std::string printed(const char *format, ...)
{
    // Longer text is cut to 159 characters by vsnprintf, not overrun.
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The keys along the bottom (where they fit in two lines), and the bar above them.
struct BarLayout {
    std::vector<std::string> help;
    bool helpFits = false;
    int left = 0;
    int right = 0;
    int lineHeight = 0;
    int helpTop = 0;
    int barTop = 0;
    int barHeight = 0;
};

// Used by both drawTimeline and timelineBarPlace, so that the mouse finds the bar where it is
// drawn. The keys' text includes picturesFolder, whose length can change the number of lines and
// so the bar's height on screen: a state made only for a hit test must carry the same folder and
// keysShown as the drawn one.
BarLayout barLayout(const OverlayState &state, int width, int height, Layout layout)
{
    BarLayout bar;
    bar.left = 2 * layout.margin;
    bar.right = width - 2 * layout.margin;
    bar.lineHeight = layout.fontSize + 3 * layout.scale;
    bar.help = !state.keysShown ? std::vector<std::string>{}
                                : fieldLines({"Space play/pause", "Left/Right 1 s", "Shift: 1 frame", "Home start",
                                              "1, 2 scene", "H overlay", "F11 full screen",
                                              "F12 picture (into " + state.picturesFolder + ")", "Esc quit"},
                                             bar.right - bar.left, layout);
    bar.helpFits = bar.help.size() <= 2;
    // Worked upwards from the bottom edge. At height 720 and scale 2, two lines of keys 26 high
    // put helpTop at 720 - 12 - 52 = 656 and the bar, 10 high, at 656 - 12 - 10 = 634. When the
    // keys need three lines they get no room at all, and the bar drops to 698.
    bar.helpTop = height - layout.margin - (bar.helpFits ? static_cast<int>(bar.help.size()) * bar.lineHeight : 0);
    bar.barHeight = 5 * layout.scale;
    bar.barTop = bar.helpTop - (bar.helpFits ? layout.margin : 0) - bar.barHeight;
    return bar;
}

void drawTimeline(const OverlayState &state, int width, int height, Layout layout)
{
    const TimelineMarks &marks = state.marks;
    const BarLayout bar = barLayout(state, width, height, layout);
    const int left = bar.left;
    const int right = bar.right;
    const int lineHeight = bar.lineHeight;
    // From the bottom up: the keys, the bar, the marks' labels, the status lines.
    const std::vector<std::string> &help = bar.help;
    const bool helpFits = bar.helpFits;
    const int helpTop = bar.helpTop;
    const int barHeight = bar.barHeight;
    const int barTop = bar.barTop;

    // The order matters twice: placeMarkLabels takes the labels from left to right, and the strips
    // below take the first three by index. The fade's label ends at its mark and the cut's starts
    // at its own, which keeps these neighbours apart.
    std::vector<MarkLabel> labels = {
        {markLabel("fade", fadeStartSeconds), printed("%g", static_cast<double>(fadeStartSeconds)),
         barX(marks.fadeFrame, marks.lastFrame, left, right), true},
        {markLabel("cut", secondSceneSeconds), printed("%g", static_cast<double>(secondSceneSeconds)),
         barX(marks.cutFrame, marks.lastFrame, left, right), false},
        {markLabel("cover", coverStartSeconds), printed("%g", static_cast<double>(coverStartSeconds)),
         barX(marks.coverFrame, marks.lastFrame, left, right), true},
        {markLabel("end", demoEndSeconds), printed("%g", static_cast<double>(demoEndSeconds)),
         barX(marks.lastFrame, marks.lastFrame, left, right), true},
    };
    placeMarkLabels(labels, left, right, layout);
    int rows = 0;
    for (const MarkLabel &label : labels) rows = std::max(rows, label.row + 1);
    // Has to agree with the y given to each label below. With barTop 634, scale 2 and two rows,
    // both come to 634 - 6 - 40 - 2 = 586 for the upper row.
    const int labelsTop = barTop - 3 * layout.scale - rows * layout.fontSize - (rows > 1 ? layout.scale : 0);

    // Where the play head is, in the demo's terms; frame 0 is the demo's first frame.
    const DemoFrame &view = state.view;
    const bool cut = isCutFrame(view);
    const std::string event =
        cut ? printed("cut frame (as linked: iTime %g, iResolution %gx%g)", static_cast<double>(state.cutTime),
                      static_cast<double>(state.cutResolution.x), static_cast<double>(state.cutResolution.y))
        : view.overlay.covered ? "covered"
                               : "";
    // The cut frame is drawn with the second scene's unfed copy, so the time shown is the one it
    // was linked with, not the step's. Its resolution is in the event text, which is why the
    // iResolution field is left empty then.
    const float shownTime = cut ? state.cutTime : view.sceneTime;
    const std::vector<std::string> status = fieldLines(
        {state.playing ? "playing" : "paused", printed("frame %ld/%ld", state.frame, marks.lastFrame),
         printed("scene %d", view.showsSecondScene ? 2 : 1), printed("iTime %.3f s", static_cast<double>(shownTime)),
         cut ? ""
             : printed("iResolution %gx%g", static_cast<double>(view.resolution.x),
                       static_cast<double>(view.resolution.y)),
         printed("counted %d s", static_cast<int>(view.countedSeconds)),
         view.overlay.fadeLevel >= 0 ? printed("fade %d/255", view.overlay.fadeLevel) : "", event,
         view.lastFrame ? "last frame" : "", printed("%d frames/s", state.framesPerSecond),
         printed("%.1f ms a frame", state.frameMilliseconds), printed("%ld dropped", state.droppedFrames)},
        right - left, layout);
    // The status lines grow upwards from the labels, so a narrow window that wraps them makes the
    // panel taller and leaves the bar in place.
    const int statusTop = labelsTop - static_cast<int>(status.size()) * lineHeight;
    DrawRectangle(0, statusTop - layout.margin, width, height - statusTop + layout.margin, panelColor);

    // The scenes along the bar, dark where the fade and the cover blacken them.
    const int fadeX = labels[0].x;
    const int cutX = labels[1].x;
    const int coverX = labels[2].x;
    DrawRectangle(left, barTop, fadeX - left, barHeight, firstSceneColor);
    DrawRectangleGradientH(fadeX, barTop, cutX - fadeX, barHeight, firstSceneColor, blackedColor);
    DrawRectangle(cutX, barTop, coverX - cutX, barHeight, secondSceneColor);
    DrawRectangle(coverX, barTop, right - coverX, barHeight, blackedColor);
    for (const MarkLabel &label : labels) {
        DrawRectangle(label.x - layout.scale / 2, barTop - 2 * layout.scale, layout.scale, barHeight + 4 * layout.scale,
                      markColor);
        // A label that found no room is left out, but its mark is still drawn.
        if (label.row < 0) continue;
        const std::string &text = label.shortened ? label.shortText : label.text;
        // The same limits as in placeMarkLabels, which keeps only the row and the choice of text;
        // a change to one must be made in the other, or labels could overlap.
        const int x = std::max(left, std::min(labelStart(label, text, layout), right - textWidth(text, layout)));
        const int y = barTop - 3 * layout.scale - (label.row + 1) * layout.fontSize - label.row * layout.scale;
        DrawText(text.c_str(), x, y, layout.fontSize, quietColor);
    }
    // Drawn after the marks, and both wider and taller than they are, so that it still shows when
    // it stands on one.
    const int headX = barX(state.frame, marks.lastFrame, left, right);
    DrawRectangle(headX - layout.scale, barTop - 4 * layout.scale, 2 * layout.scale, barHeight + 8 * layout.scale,
                  playheadColor);

    for (size_t i = 0; i < status.size(); i++)
        DrawText(status[i].c_str(), left, statusTop + static_cast<int>(i) * lineHeight, layout.fontSize, textColor);
    // barLayout kept no room for the keys in this case, so they would run off the window.
    if (!helpFits) return;
    for (size_t i = 0; i < help.size(); i++)
        DrawText(help[i].c_str(), left, helpTop + static_cast<int>(i) * lineHeight, layout.fontSize, quietColor);
}

}  // namespace

void drawPreviewOverlay(const OverlayState &state, int width, int height)
{
    const Layout layout = layoutFor(height, state.pointPixels);
    // Passed from panel to panel, so that problems, notices and warnings stack without
    // overlapping.
    int top = layout.margin;
    for (const std::vector<std::string> &problem : state.problems)
        top = drawMessages(problem, errorPanelColor, errorTitleColor, textColor, top, width, layout);
    top = drawMessages(state.notices, panelColor, textColor, textColor, top, width, layout);
    // Problems and notices are already drawn by now, so hiding the bar hides only the warnings and
    // the timeline.
    if (!state.barShown) return;
    drawMessages(state.warnings, panelColor, warningColor, warningColor, top, width, layout);
    drawTimeline(state, width, height, layout);
}

// The band is much taller than the bar, to be easy to hit. With the bar at 634, 10 high, and text
// 20 high, it reaches 60 either way from 639, so from 579 to 699. The second figure wins only
// narrowly: at scale 1 and pointPixels 1.4 it is 31 against 30.
TimelineBarPlace timelineBarPlace(const OverlayState &state, int width, int height)
{
    const Layout layout = layoutFor(height, state.pointPixels);
    const BarLayout bar = barLayout(state, width, height, layout);
    const int reach = std::max(3 * layout.fontSize, static_cast<int>(std::lround(22.0f * state.pointPixels)));
    TimelineBarPlace place;
    place.left = bar.left;
    place.right = bar.right;
    place.bandTop = bar.barTop + bar.barHeight / 2 - reach;
    place.bandBottom = std::min(height, bar.barTop + bar.barHeight / 2 + reach);
    return place;
}

// Only the height is tested: a press beside the bar's ends counts too, and timelineFrameAt turns
// it into the first or last frame. While the bar is hidden no press counts.
bool isOnTimelineBar(const OverlayState &state, TimelineBarPlace place, float y)
{
    return state.barShown && y >= static_cast<float>(place.bandTop) && y <= static_cast<float>(place.bandBottom);
}

long timelineFrameAt(TimelineBarPlace place, long lastFrame, float x)
{
    // A window too narrow for the margins leaves no bar to divide by.
    if (place.right <= place.left) return 0;
    const double along = (static_cast<double>(x) - place.left) / (place.right - place.left);
    // Rounded to the nearest frame, then held in range, so a drag past either end stays on frame 0
    // or lastFrame. With the bar from 24 to 1256 and lastFrame 1000, x 640 is halfway and gives
    // 500. lastFrame must not be negative, as std::clamp needs its limits in order.
    return std::clamp(std::lround(along * static_cast<double>(lastFrame)), 0L, lastFrame);
}
