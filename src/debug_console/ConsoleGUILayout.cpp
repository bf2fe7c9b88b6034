// Where the console window's parts go: pure functions of the safe area, the scale and the
// console's settings, so the layout is testable without drawing.
#include <algorithm>

#include "debug_console/ConsoleGUI.h"

namespace DebugConsole {

using Engine::Rect;

namespace {
// Sizes are scaled one at a time before they are added, so S(a) + S(b) need not equal S(a + b).
// Positions below are therefore chained from scaled parts, which keeps neighbours touching.
float S(float n) {
    return static_cast<float>(ScaledInt(n));
}
// Only y is derived from the band: one at y 10 and 40 high puts an item 18 high at y 21. An item
// taller than the band sticks out equally above and below.
Rect CentredV(Rect band, float x, float w, float h) {
    return {x, band.y + (band.height - h) / 2, w, h};
}
} // namespace

// `v` is how far the window has slid in, 1 being fully open. With 560 under the toolbar the list
// may take 280, but five rows of 30 need just 150; with no rows its height is 0 and the details
// get all the room.
WindowLayout LayoutWindow(Rect safe, std::size_t rows, float v) {
    WindowLayout l;
    l.safe = safe;
    l.toolbar = {safe.x, safe.y, safe.width, S(ConsoleGUI::_ToolbarH)};
    l.list = {safe.x, safe.y + l.toolbar.height, safe.width, safe.height - l.toolbar.height};
    // At most half the room under the toolbar; shrinks to its rows.
    l.list.height = static_cast<float>(
        static_cast<int>(std::min(l.list.height / 2, static_cast<float>(rows) * S(ConsoleGUI::_LogRowH))));
    // Placed before the slide moves anything, so the details keep their final position whatever
    // `v` is.
    l.details = {safe.x, safe.y + l.toolbar.height + l.list.height, safe.width,
                 safe.height - l.toolbar.height - l.list.height};
    if (v < 1) {
        // The offset is the list's bottom edge times the part still to slide. At v = 0 that edge
        // lands on y 0, hiding toolbar and list above the screen; with the edge at 190, v = 0.5
        // lifts both by 95.
        const float offset = (safe.y + l.toolbar.height + l.list.height) * (1 - v);
        l.toolbar.y -= offset;
        l.list.y -= offset;
    }
    return l;
}

ToolbarLayout LayoutToolbar(Rect t, Rect safe, const std::array<bool, 3>& tracked) {
    ToolbarLayout l;
    const float bt = S(ConsoleGUI::_ToolbarSecondaryToggleW), toggle = S(ConsoleGUI::_ToolbarToggleW);
    // With an inset safe area the background starts at the screen's top edge instead of the
    // toolbar's, so the strip above the buttons is painted too.
    l.background = safe.x > 0 || safe.y > 0 ? Rect{safe.x, 0, safe.width, t.y + t.height} : t;
    l.close = CentredV(t, t.x + S(6), bt, bt);
    l.pause = CentredV(t, l.close.x + l.close.width + S(8), bt, bt);
    l.del = CentredV(t, t.x + t.width - bt - S(6), bt, bt);
    // The kind toggles from the right; an untracked kind takes no room, so the next one closes up.
    Rect r{l.del.x - toggle - S(6), t.y, toggle, t.height - 1};
    const float step = toggle + S(1);
    for (int slot = 2; slot >= 0; --slot) {
        Rect k = r;
        if (!tracked[static_cast<std::size_t>(slot)]) {
            k.width = 0;
            // Cancels the step taken below. With step 41 and r.x 300, an untracked slot gets x 341
            // and width 0, and the next slot is again placed at 300.
            k.x += step;
        }
        l.kinds[static_cast<std::size_t>(slot)] = k;
        // The width is taken from `toggle`, not from `k`, which may just have been set to 0.
        r = {k.x - step, k.y, toggle, k.height};
    }
    // Usable as an anchor even when untracked: its x is then the left edge of the next kind, so
    // the buttons to its left close up as well.
    const Rect normal = l.kinds[0];
    l.bigFonts = {normal.x - bt - S(4), t.y, bt, normal.height};
    l.time = {l.bigFonts.x - bt - S(1), t.y, bt, normal.height};
    l.scene = {l.time.x - bt - S(1), t.y, bt, normal.height};
    l.version = {l.scene.x - S(80) - S(6), t.y, S(80), t.height};
    l.showVersion = safe.width >= Scaled(408);
    return l;
}

// Builds the row from left to right, each part starting at the right edge of the one before. Where
// S returns its argument, the icon ends at 24, the time spans 30 to 102 and the frame 104 to 154.
RowLayout LayoutRow(float width, std::size_t i, bool timeLabels, bool sceneLabel, float sceneTextWidth) {
    RowLayout l;
    const float h = S(ConsoleGUI::_LogRowH);
    l.row = {0, static_cast<float>(i) * h, width, h};
    l.icon = CentredV(l.row, S(6), S(18), S(18));
    const float iconRight = l.icon.x + l.icon.width;
    if (timeLabels) {
        l.time = CentredV(l.row, iconRight + S(6), S(72), S(16));
        l.frame = CentredV(l.row, l.time.x + l.time.width + S(2), S(50), S(16));
    } else {
        // A hidden label becomes an empty rectangle at the previous right edge, so the sums below
        // still hold and its gap disappears: with no labels the message starts at 30.
        l.time = {iconRight, l.row.y + h / 2, 0, 0};
        l.frame = l.time;
    }
    const float frameRight = l.frame.x + l.frame.width;
    if (sceneLabel)
        l.scene = CentredV(l.row, frameRight + S(2), std::min(sceneTextWidth, S(250)), S(16));
    else
        l.scene = {frameRight, l.row.y + h / 2, 0, 0};
    const float messageX = l.scene.x + l.scene.width + S(6);
    // A row too narrow for its labels gives the message width 0, never a negative one.
    l.message = {messageX, l.row.y, std::max(0.0f, width - messageX), h};
    return l;
}

EvidenceBarLayout LayoutEvidenceBar(Rect bar, float sceneTextWidth, Engine::Vec2 copyImage,
                                    Engine::Vec2 mailImage) {
    EvidenceBarLayout l;
    l.line = {bar.x, bar.y, bar.width, S(2)};
    // The fill starts under the line, but icon, labels and buttons are centred on the whole bar,
    // line included.
    l.fill = {bar.x, bar.y + l.line.height, bar.width, bar.height - l.line.height};
    l.icon = CentredV(bar, bar.x + S(6), S(18), S(18));
    l.time = CentredV(bar, l.icon.x + l.icon.width + S(6), S(72), S(16));
    l.frame = CentredV(bar, l.time.x + l.time.width + S(2), S(50), S(16));
    l.scene = CentredV(bar, l.frame.x + l.frame.width + S(2), sceneTextWidth, S(16));
    const float copyW = S(0.42f * copyImage.x), copyH = S(0.42f * copyImage.y);
    l.copy = CentredV(bar, bar.x + bar.width - S(2) - copyW, copyW, copyH);
    // The mail button borrows the copy button's height so their edges line up; only its width
    // comes from its own image. Both are placed from the right end of the bar.
    const float mailW = S(0.42f * mailImage.x);
    l.mail = CentredV(bar, l.copy.x - S(2) - mailW, mailW, copyH);
    return l;
}

} // namespace DebugConsole
