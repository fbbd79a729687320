// Drawing the preview's overlay with raylib's shapes and its built-in font, scaled up on large
// windows; small, in the corners and along the bottom edge, out of the scene's way.
#include "preview_overlay.hpp"

#include <algorithm>
#include <cstdio>

#include "raylib.h"

namespace
{

// Colours: a dark translucent panel, quiet text, and the marks in the timeline's own terms.
constexpr Color panelColor = {0, 0, 0, 170};
constexpr Color textColor = {235, 235, 235, 255};
constexpr Color quietColor = {160, 160, 160, 255};
constexpr Color errorPanelColor = {90, 10, 10, 225};
constexpr Color errorTitleColor = {255, 190, 170, 255};
constexpr Color warningColor = {255, 205, 90, 255};
constexpr Color firstSceneColor = {70, 110, 160, 255};
constexpr Color secondSceneColor = {160, 110, 60, 255};
constexpr Color blackedColor = {25, 25, 25, 255};
constexpr Color markColor = {240, 240, 240, 255};
constexpr Color playheadColor = {255, 60, 60, 255};

// Error lines drawn at most; the rest are counted.
constexpr int errorLinesShown = 14;

struct Layout {
    int scale;
    int fontSize;
    int margin;
};

Layout layoutFor(int height)
{
    const int scale = height >= 600 ? 2 : 1;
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
    while (textWidth(rest, layout) > width && rest.size() > 1) {
        size_t cut = rest.size() - 1;
        while (cut > 1 && textWidth(rest.substr(0, cut), layout) > width) cut--;
        const size_t space = rest.rfind(' ', cut);
        if (space != std::string::npos && space > cut / 2) cut = space;
        lines.push_back(rest.substr(0, cut));
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    lines.push_back(rest);
    return lines;
}

// A block of messages in a panel at the top left, the first one its title; returns the y below it.
int drawMessages(const std::vector<std::string> &messages, Color panel, Color titleColor, Color lineColor, int top,
                 int width, Layout layout)
{
    if (messages.empty()) return top;
    const int textRoom = width - 4 * layout.margin;
    std::vector<std::string> lines;
    std::vector<bool> titles;
    for (size_t i = 0; i < messages.size(); i++) {
        for (const std::string &line : wrapped(messages[i], textRoom, layout)) {
            lines.push_back(line);
            titles.push_back(i == 0);
        }
    }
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
    return top + panelHeight + layout.margin;
}

// A mark's label from the timeline's own figure, such as "fade 25".
std::string markLabel(const char *event, float countedSeconds)
{
    char label[32];
    std::snprintf(label, sizeof label, "%s %g", event, static_cast<double>(countedSeconds));
    return label;
}

// The bar's x for a frame.
int barX(long frame, long lastFrame, int left, int right)
{
    if (lastFrame <= 0) return left;
    return left + static_cast<int>(static_cast<double>(right - left) * static_cast<double>(frame) /
                                   static_cast<double>(lastFrame));
}

void drawMark(const char *label, long frame, bool labelLeft, const OverlayState &state, int left, int right, int barTop,
              int barHeight, Layout layout)
{
    const int x = barX(frame, state.marks.lastFrame, left, right);
    DrawRectangle(x - layout.scale / 2, barTop - 2 * layout.scale, layout.scale, barHeight + 4 * layout.scale,
                  markColor);
    const int labelY = barTop - 3 * layout.scale - layout.fontSize;
    const int labelX = labelLeft ? x - textWidth(label, layout) - 2 * layout.scale : x + 2 * layout.scale;
    DrawText(label, labelX, labelY, layout.fontSize, quietColor);
}

void drawTimeline(const OverlayState &state, int width, int height, Layout layout)
{
    const TimelineMarks &marks = state.marks;
    const int left = 2 * layout.margin;
    const int right = width - 2 * layout.margin;
    const int lineHeight = layout.fontSize + 3 * layout.scale;
    const std::string help = "Space play/pause   Left/Right 1 s   Shift: 1 frame   Home start   1, 2 scene   "
                             "H overlay   F11 full screen   Esc quit";
    const bool helpFits = textWidth(help, layout) <= right - left;
    const int helpY = height - layout.margin - layout.fontSize;
    const int barHeight = 5 * layout.scale;
    const int barTop = (helpFits ? helpY - layout.margin : height - layout.margin) - barHeight;
    const int labelsY = barTop - 3 * layout.scale - layout.fontSize;
    const int statusY = labelsY - lineHeight;
    DrawRectangle(0, statusY - layout.margin, width, height - statusY + layout.margin, panelColor);

    // The scenes along the bar, dark where the fade and the cover blacken them.
    const int fadeX = barX(marks.fadeFrame, marks.lastFrame, left, right);
    const int cutX = barX(marks.cutFrame, marks.lastFrame, left, right);
    const int coverX = barX(marks.coverFrame, marks.lastFrame, left, right);
    DrawRectangle(left, barTop, fadeX - left, barHeight, firstSceneColor);
    DrawRectangleGradientH(fadeX, barTop, cutX - fadeX, barHeight, firstSceneColor, blackedColor);
    DrawRectangle(cutX, barTop, coverX - cutX, barHeight, secondSceneColor);
    DrawRectangle(coverX, barTop, right - coverX, barHeight, blackedColor);
    drawMark(markLabel("fade", fadeStartSeconds).c_str(), marks.fadeFrame, true, state, left, right, barTop, barHeight,
             layout);
    drawMark(markLabel("cut", secondSceneSeconds).c_str(), marks.cutFrame, false, state, left, right, barTop, barHeight,
             layout);
    drawMark(markLabel("cover", coverStartSeconds).c_str(), marks.coverFrame, true, state, left, right, barTop,
             barHeight, layout);
    drawMark(markLabel("end", demoEndSeconds).c_str(), marks.lastFrame, true, state, left, right, barTop, barHeight,
             layout);
    const int headX = barX(state.frame, marks.lastFrame, left, right);
    DrawRectangle(headX - layout.scale, barTop - 4 * layout.scale, 2 * layout.scale, barHeight + 8 * layout.scale,
                  playheadColor);

    // Where the play head is, in the demo's terms.
    const DemoFrame &view = state.view;
    char where[256];
    char fade[32] = "";
    if (view.overlay.fadeLevel >= 0) std::snprintf(fade, sizeof fade, "   fade %d/255", view.overlay.fadeLevel);
    const bool cut = isCutFrame(view);
    char cutEvent[96];
    std::snprintf(cutEvent, sizeof cutEvent, "   cut frame (as linked: iTime %g, iResolution %gx%g)",
                  static_cast<double>(state.cutTime), static_cast<double>(state.cutResolution.x),
                  static_cast<double>(state.cutResolution.y));
    const char *event = cut ? cutEvent : view.overlay.covered ? "   covered" : "";
    const float shownTime = cut ? state.cutTime : view.sceneTime;
    std::snprintf(where, sizeof where,
                  "%s   frame %ld/%ld   scene %d   iTime %.3f s   counted %d s%s%s%s   %d frames/s",
                  state.playing ? "playing" : "paused", state.frame, marks.lastFrame, view.showsSecondScene ? 2 : 1,
                  static_cast<double>(shownTime), static_cast<int>(view.countedSeconds), fade, event,
                  view.lastFrame ? "   last frame" : "", state.framesPerSecond);
    DrawText(where, left, statusY, layout.fontSize, textColor);
    if (helpFits) DrawText(help.c_str(), left, helpY, layout.fontSize, quietColor);
}

}  // namespace

void drawPreviewOverlay(const OverlayState &state, int width, int height)
{
    const Layout layout = layoutFor(height);
    int top = layout.margin;
    for (const std::vector<std::string> &problem : state.problems)
        top = drawMessages(problem, errorPanelColor, errorTitleColor, textColor, top, width, layout);
    if (!state.barShown) return;
    drawMessages(state.warnings, panelColor, warningColor, warningColor, top, width, layout);
    drawTimeline(state, width, height, layout);
}
