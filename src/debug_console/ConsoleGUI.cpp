/*
 * Draws the console window in immediate mode and turns mouse events into selection, scrolling and
 * changes of the console's settings. BeginGUI must come first in a pass, since it computes the
 * layout that the toolbar and the list read; the list then draws the details pane when a record is
 * selected. The selection is a copy of its record and a pending tap is just an id, so both survive
 * changes to the filtered list between events.
 */
#include "debug_console/ConsoleGUI.h"

#include <algorithm>
#include <cmath>

#include "debug_console/Console.h"
#include "debug_console/RuntimeConsole.h"
#include "engine/gui/ImmediateGui.h"

namespace DebugConsole {

using Engine::Color;
using Engine::GuiEventType;
using Engine::Rect;

namespace {

constexpr Color kWhite = Color::White();
constexpr Color kFaint{1, 1, 1, 0.3f};

// Drawing, hit testing and Select all take the row height through this scaling, so their positions
// agree.
float S(float n) {
    return static_cast<float>(ScaledInt(n));
}

// The first line of a message, cut to what a row can ever show (at a character boundary).
std::string RowText(const std::string& message) {
    // Without a line break find returns npos, and the minimum falls back to the whole message.
    std::size_t end = std::min(message.find('\n'), message.size());
    if (end > ConsoleGUI::kRowTextLimit) {
        end = ConsoleGUI::kRowTextLimit;
        // UTF-8 continuation bytes have 10 as their top bits. If the first byte cut off is one,
        // the cut would split a character, so it moves back to that character's start. A
        // three-byte character starting at 1023 puts a continuation byte at 1024, and the cut
        // moves to 1023, leaving the character out.
        while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80)
            --end;
    }
    return message.substr(0, end);
}

} // namespace

ConsoleGUI::ConsoleGUI(RuntimeConsole& console, DebugGUI& kit)
    : _console(console), kit_(kit), _logsScrollView(kit, true, false),
      _logEvidenceScrollView(kit, true, false), _versionStr("v" + std::string(Console::Version)),
      _openTween(0.3f, &kit) {
    // Every newly shown record brings the list to its end.
    newLogSubscription_ =
        console.logDB.OnNewFilteredLogAdded.Subscribe([this] { _logsScrollView.SendToBottom(); });
}

ConsoleGUI::~ConsoleGUI() {
    // The callback captured this window's pointer, so it must go before the window does. The
    // console therefore has to outlive the window.
    _console.logDB.OnNewFilteredLogAdded.Unsubscribe(newLogSubscription_);
}

void ConsoleGUI::Open() {
    _openTween.Rewind();
    _openTween.PlayForward();
    closeComplete_ = false;
}

void ConsoleGUI::Close() {
    ClearSelection();
    pressedLog_.reset();
    // closeComplete_ stays false until the tween calls back, so the owner can tell a window still
    // sliding out from one that is gone.
    _openTween.PlayBackwards([this] { closeComplete_ = true; });
}

void ConsoleGUI::ClearSelection() {
    currLogEvidence_.reset();
    _currLogEvidenceStackTrace.reset();
}

void ConsoleGUI::Select(const LogData& log, float rowTop) {
    currLogEvidence_ = log;
    // Formatted once here and kept, so the passes that draw the details pane need not do it again.
    _currLogEvidenceStackTrace = log.GetFormattedStackTrace();
    // The scroll offset that puts the row at the bottom edge of the list. With 28 high rows and a
    // list 280 high, row 20 starts at 560 and gives 560 - 280 + 28 = 308; the view then ends at
    // 588, just where the row does.
    _currLogEvidenceScrollY = rowTop - layout_.list.height + S(_LogRowH);
}

void ConsoleGUI::BeginGUI(Engine::ImmediateGui& gui) {
    kit_.BeginGUI(gui);
    // The layout is worked out afresh in each pass, so it follows the slide, the safe area and the
    // number of filtered records.
    layout_ = LayoutWindow(gui.SafeArea(), _console.logDB.filteredCount(), _openTween.value);
    const Engine::Vec2 screen = gui.ScreenSize();
    gui.Box({0, 0, screen.x, screen.y}); // the backdrop, in the skin's box style
}

bool ConsoleGUI::ImageToggle(Engine::ImmediateGui& gui, Rect r, bool on, Img icon) {
    const Style::ToolbarSet& t = kit_.style.Toolbar;
    gui.SetContentColor(on ? kWhite : kFaint);
    const bool result = gui.Toggle(r, on, {}, on ? t.logToggleOn : t.logToggleOff);
    const float side = S(22);
    Icon(gui, kit_, {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side}, icon,
         on ? kWhite : kFaint);
    // Colours are state of the GUI and outlast the call, so white is put back before the next
    // control is drawn.
    gui.SetContentColor(kWhite);
    return result;
}

void ConsoleGUI::KindToggle(Engine::ImmediateGui& gui, Rect r, int slot) {
    // An untracked kind has a zero-width rectangle: it gets no control, and its flag and filter
    // stay as they are.
    if (r.width < 1) return;
    const Style::ToolbarSet& t = kit_.style.Toolbar;
    LogDB& db = _console.logDB;
    // A reference to the console's own flag, so the assignment further down changes the console's
    // setting and not a copy.
    bool& shown = _console.ShowFlag(slot);
    gui.SetContentColor(shown ? kWhite : kFaint);
    const bool now = gui.Toggle(r, shown, db.CountText(slot), shown ? t.logToggleOn : t.logToggleOff);
    gui.SetContentColor(kWhite);
    const float side = S(18);
    static constexpr Img kIcons[3] = {Img::IcoLog, Img::IcoWarning, Img::IcoError};
    Icon(gui, kit_, {r.x + (r.width - side) / 2, r.y + (r.height - side) / 2 - S(6), side, side},
         kIcons[slot], db.Count(slot) == 0 ? kFaint : kWhite);
    // The toggle runs for each event but seldom changes; leaving here avoids filtering again and
    // throwing the list to its end every time.
    if (now == shown) return;
    shown = now;
    static constexpr LogType kTypes[3] = {LogType::Log, LogType::Warning, LogType::Error};
    db.ChangeFilter(kTypes[slot], now);
    // Any kind switched off takes its selected record with it (errors as much as warnings).
    if (!now && currLogEvidence_ && SlotOf(currLogEvidence_->type) == slot) ClearSelection();
    // Rows have come or gone, so the old scroll offset no longer points at the same records.
    _logsScrollView.SendToBottom();
}

void ConsoleGUI::Draw_Toolbar(Engine::ImmediateGui& gui) {
    const Style::ToolbarSet& t = kit_.style.Toolbar;
    const ToolbarLayout l = LayoutToolbar(layout_.toolbar, layout_.safe, _console.trackedLogTypes);
    gui.Box(l.background, {}, t.bg);
    if (l.showVersion) gui.Label(l.version, _versionStr, t.versionLabel);
    if (gui.Button(l.close, {}, t.btClose)) {
        _console.Close();
        // The remaining controls are skipped, so nothing else on the toolbar acts in the pass that
        // closes the window.
        return;
    }
    LogDB& db = _console.logDB;
    if (gui.Button(l.pause, {}, db.isPaused() ? t.btResume : t.btPause))
        db.isPaused() ? db.Resume() : db.Pause();
    _console.showTimeLabels = ImageToggle(gui, l.time, _console.showTimeLabels, Img::IcoTime);
    const bool big = ImageToggle(gui, l.bigFonts, kit_.style.useBigFonts, Img::IcoFontUpscale);
    // The styles are rebuilt only on a real change, and the flag is set first so that the rebuild
    // can see the new value.
    if (big != kit_.style.useBigFonts) {
        kit_.style.useBigFonts = big;
        kit_.RebuildStyles(gui);
    }
    _console.showSceneLabel = ImageToggle(gui, l.scene, _console.showSceneLabel, Img::IcoScene);
    for (int slot = 0; slot < 3; ++slot)
        KindToggle(gui, l.kinds[static_cast<std::size_t>(slot)], slot);
    if (gui.Button(l.del, {}, t.btDelete)) {
        ClearSelection();
        pressedLog_.reset(); // a pending tap must not land on a new record that reuses its id
        db.Clear();
    }
}

void ConsoleGUI::Labels(Engine::ImmediateGui& gui, const LogData& log, Rect time, Rect frame, Rect scene) {
    const Style::LogSet& s = kit_.style.Log;
    // The frame label has no switch of its own; it comes and goes with the time.
    if (time.width > 0) {
        gui.SetBackgroundColor(_TimeColor);
        gui.Label(time, log.timeStr, s.timeLabel);
        gui.SetBackgroundColor(_FrameColor);
        gui.Label(frame, log.frameStr, s.frameLabel);
    }
    if (scene.width > 0) {
        gui.SetBackgroundColor(_SceneColor);
        gui.Label(scene, log.scene, s.sceneLabel);
    }
    gui.SetBackgroundColor(kWhite);
}

// A release is handled before the rows are drawn, so a new selection is highlighted in the same
// pass. A press is picked up inside the row loop, where each row's rectangle is known.
void ConsoleGUI::Draw_LogsList(Engine::ImmediateGui& gui) {
    const Style::LogSet& s = kit_.style.Log;
    LogDB& db = _console.logDB;
    const std::size_t n = db.filteredCount();
    const float h = S(_LogRowH);
    const Rect list = layout_.list;
    // All rows have the same height, so the content height is a product and a row's index is a
    // division.
    const Rect content =
        _logsScrollView.BeginScrollView(gui, list, {0, 0, list.width, static_cast<float>(n) * h});
    const Engine::GuiEvent& e = gui.CurrentEvent();
    const bool input = gui.enabled() && e.button == 0;
    const bool press = input && e.type == GuiEventType::MouseDown;
    const bool release = input && e.type == GuiEventType::MouseUp;
    // This point is in the scrolled content, where the rows lie; the test against the list below
    // uses the unscrolled mouse position. Both are needed, as a row half outside the list must not
    // take a press there.
    const Engine::Vec2 p = _logsScrollView.ToContent(e.mousePosition);
    const bool inList = Engine::InsideRect(list, e.mousePosition);
    // Moving too far from the press makes it a drag, not a tap. At scale 1, 10 across and 14 down
    // is about 17.2 and cancels it, while 10 and 12 is about 15.6 and does not.
    if (input && e.type == GuiEventType::MouseDrag && pressedLog_ &&
        std::hypot(e.mousePosition.x - _pressMouseP.x, e.mousePosition.y - _pressMouseP.y) > Scaled(16))
        pressedLog_.reset();
    // Every release ends a pending tap; it selects only when quick and on the pressed row.
    if (release && pressedLog_) {
        const int pressed = *pressedLog_;
        pressedLog_.reset();
        const bool quick =
            Engine::MicrosToSeconds(RealTimeMicros() - _pressTime) <= static_cast<double>(_MaxClickInterval);
        // Clamped at zero because converting a negative float to an unsigned type is undefined. A
        // y of 70 with rows of 28 gives 2.5, so row 2.
        const auto i = static_cast<std::size_t>(std::max(0.0f, std::floor(p.y / h)));
        // The bound i < n is tested before the record is read. Comparing ids then makes sure the
        // row still holds the pressed record, since new records or filters may have moved it.
        if (quick && inList && p.y >= 0 && p.x >= 0 && p.x <= content.width && i < n &&
            db.filtered(i).id == pressed) {
            // A tap on the selected row takes the selection away again.
            if (currLogEvidence_ && currLogEvidence_->id == pressed)
                ClearSelection();
            else
                Select(db.filtered(i), static_cast<float>(i) * h);
        }
    }
    const float scroll = _logsScrollView.scrollPosition().y;
    rowsDrawn_ = 0;
    // Starts at the row that crosses the top of the view, so the cost depends on the list's height
    // and not on the number of records. With a scroll of 70, rows of 28 and a list 100 high, it
    // starts at row 2 (top 56) and stops at row 7 (top 196, past 170), which draws five rows.
    const auto first = static_cast<std::size_t>(std::max(0.0f, std::floor(scroll / h)));
    for (std::size_t i = first; i < n; ++i) {
        const float y = static_cast<float>(i) * h;
        if (y >= scroll + list.height) break;
        // Skips a row that ends at or above the top of the view, which rounding in the division
        // could let through.
        if (!(scroll - h < y)) continue;
        const LogData& log = db.filtered(i);
        const bool selected = currLogEvidence_ && currLogEvidence_->id == log.id;
        const float sceneW = _console.showSceneLabel ? gui.CalcSize(s.sceneLabel, log.scene).x : 0;
        const RowLayout r =
            LayoutRow(content.width, i, _console.showTimeLabels, _console.showSceneLabel, sceneW);
        // The stripes go by index in the filtered list and not by place on screen, so they move
        // with the rows when scrolling.
        gui.SetBackgroundColor(
            selected ? Color::Black()
                     : (i % 2 == 0 ? Color{0.14f, 0.14f, 0.14f, 1} : Color{0.10f, 0.10f, 0.10f, 1}));
        gui.Box(r.row, {}, s.bg);
        gui.SetBackgroundColor(kWhite);
        Icon(gui, kit_, r.icon, ImgDB::GetLogTypeIcon(log.type));
        Labels(gui, log, r.time, r.frame, r.scene);
        gui.Label(r.message, RowText(log.message), s.logLabel);
        // Drawn after the row's contents, so the highlight lies over them.
        if (selected) {
            gui.SetBackgroundColor(EvidenceColor);
            gui.Box({r.row.x + S(1), r.row.y, r.row.width - S(2), r.row.height}, {}, s.rowEvidence);
            gui.SetBackgroundColor(kWhite);
        }
        if (press && !pressedLog_ && inList && r.row.Contains(p)) {
            // The id is kept and not the index, because the rows may shift before the release.
            pressedLog_ = log.id;
            _pressTime = RealTimeMicros();
            _pressMouseP = e.mousePosition;
        }
        ++rowsDrawn_;
    }
    _logsScrollView.EndScrollView(gui);
    // Drawn after the scroll view has ended, so the pane is placed in window coordinates and does
    // not scroll with the rows.
    if (currLogEvidence_) Draw_LogEvidence(gui);
}

void ConsoleGUI::Draw_LogEvidence(Engine::ImmediateGui& gui) {
    const Style::LogEvidenceSet& s = kit_.style.LogEvidence;
    const Rect d = layout_.details;
    const float barH = S(28);
    const Rect bar{d.x, d.y, d.width, barH};
    const Rect area{d.x, d.y + barH, d.width, d.height - barH};
    const std::string& message = currLogEvidence_->message;
    const std::string stack = _currLogEvidenceStackTrace.value_or("");
    // Measured at the width the text gets: narrower by the scrollbar when it needs one.
    const auto measure = [&](float w) {
        return std::pair{gui.CalcHeight(s.logLabel, message, w),
                         stack.empty() ? 0.0f : gui.CalcHeight(s.stackLabel, stack, w)};
    };
    float w = area.width;
    auto [messageH, stackH] = measure(w);
    // Text too tall for the pane needs a scrollbar, which narrows it and may wrap it into more
    // lines, so both heights are measured again at the smaller width. Keeping the first heights
    // could cut off the end of the stack.
    if (messageH + stackH > area.height) {
        w -= kit_.style.Global.vScrollbar.fixedWidth + 1;
        std::tie(messageH, stackH) = measure(w);
    }
    const Rect content =
        _logEvidenceScrollView.BeginScrollView(gui, area, {0, 0, area.width, messageH + stackH});
    gui.SetBackgroundColor({0.05f, 0.05f, 0.05f, 1});
    // At least as high as the pane, so that a short message does not leave part of it without a
    // background.
    gui.Box({0, 0, content.width, std::max(content.height, area.height)}, {}, s.bg);
    gui.SetBackgroundColor(kWhite);
    gui.Label({0, 0, content.width, messageH}, message, s.logLabel);
    if (!stack.empty()) gui.Label({0, messageH, content.width, stackH}, stack, s.stackLabel);
    _logEvidenceScrollView.EndScrollView(gui);
    Draw_LogEvidenceToolbar(gui, bar);
}

void ConsoleGUI::Draw_LogEvidenceToolbar(Engine::ImmediateGui& gui, Rect bar) {
    const Style::LogEvidenceSet& s = kit_.style.LogEvidence;
    const LogData log = *currLogEvidence_; // a button below may end the selection
    const float sceneW = gui.CalcSize(kit_.style.Log.sceneLabel, log.scene).x;
    const EvidenceBarLayout l = LayoutEvidenceBar(bar, sceneW, kit_.images.SizeOf(Img::LogCopyButton),
                                                  kit_.images.SizeOf(Img::LogMailButton));
    Fill(gui, kit_, l.line, {0.1f, 0.1f, 0.1f, 1});
    Fill(gui, kit_, l.fill, EvidenceColor);
    Icon(gui, kit_, l.icon, ImgDB::GetLogTypeIcon(log.type));
    Labels(gui, log, l.time, l.frame, l.scene);
    if (gui.Button(l.copy, {}, s.btCopy)) _console.CopyToClipboard(log);
    // The flag is tested first, so with mail switched off the button is neither drawn nor able to
    // react.
    if (_console.canSendMail && gui.Button(l.mail, {}, s.btMail)) _console.SendMail(log);
    const Engine::GuiEvent& e = gui.CurrentEvent();
    // Pressing the bar brings the selected row back into view, at the offset that Select stored.
    if (gui.enabled() && e.type == GuiEventType::MouseDown && e.button == 0 &&
        Engine::InsideRect(bar, e.mousePosition))
        _logsScrollView.SendToY(_currLogEvidenceScrollY);
}

} // namespace DebugConsole
