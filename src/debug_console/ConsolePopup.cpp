/*
 * Draws two modal boxes in immediate mode: Open stores what to show, and each Draw while the box
 * is open lays it out from the current screen size, paints it and tests its buttons. Layers are
 * painted from back to front: the dimmed screen, a larger rectangle that remains visible as the
 * frame, then the box. Both boxes use PopupButton, and a click marks the event used and closes the
 * box.
 */
#include "debug_console/ConsolePopup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "debug_console/ConsoleGUI.h"
#include "debug_console/LogData.h"
#include "engine/Platform.h"
#include "engine/gui/ImmediateGui.h"

namespace DebugConsole {
namespace {

using Engine::Color;
using Engine::GuiEventType;
using Engine::Rect;

// Grows on all four sides: {10, 10, 100, 50} by 2 becomes {8, 8, 104, 54}.
Rect Grown(Rect r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Button size: half the popup button image, scaled.
Engine::Vec2 ButtonSize(const DebugGUI& kit) {
    const Engine::Vec2 image = kit.images.SizeOf(Img::PopupButton);
    return {static_cast<float>(ScaledInt(image.x / 2)), static_cast<float>(ScaledInt(image.y / 2))};
}

// Truncation keeps the corner on whole pixels: a 400 wide box on an 801 wide screen starts at 200,
// not 200.5.
Rect Centred(Engine::Vec2 screen, float w, float h) {
    return {std::trunc((screen.x - w) / 2), std::trunc((screen.y - h) / 2), w, h};
}

} // namespace

bool PopupButton(Engine::ImmediateGui& gui, DebugGUI& kit, Rect rect, Img image, std::optional<Color> color) {
    // The background colour is state of the shared gui, so it is put back after the button or
    // later controls would be tinted too.
    const Color before = gui.backgroundColor();
    gui.SetBackgroundColor(color.value_or(Color{0.18f, 0.18f, 0.18f, 1}));
    Engine::GuiContent content;
    content.tooltip = std::string(ImgDB::Id(image)); // names the button (its image is drawn over it)
    const bool clicked = gui.Button(rect, content, kit.style.Popup.bt);
    gui.SetBackgroundColor(before);
    // The inset comes from the width and is used vertically as well. A button 50 wide gets 9 on
    // each side, leaving 32 for the image.
    const float inset = rect.width * 0.18f;
    gui.DrawTexture({rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset},
                    kit.images[image], Engine::ScaleMode::ScaleToFit);
    return clicked;
}

// ---- message box

void ConsolePopup::Open(std::string message, PopupType type, std::function<void()> onOk) {
    isOpen_ = true;
    _popupType = type;
    _message = std::move(message);
    // Must be read before the move on the next line, after which `onOk` can no longer be relied on
    // to tell whether there was an action.
    _hasCancelButton = static_cast<bool>(onOk);
    _onOk = std::move(onOk);
}

void ConsolePopup::Draw(Engine::ImmediateGui& gui) {
    if (!isOpen_) return;
    const Engine::Vec2 screen = gui.ScreenSize();
    const bool error = _popupType != PopupType::Normal;
    const float margin = static_cast<float>(ScaledInt(60)), gap = static_cast<float>(ScaledInt(8));
    const Engine::Vec2 bt = ButtonSize(kit_);
    // The margins win on a small screen: with margin 60 and an upper limit of 400, a screen 480
    // wide gives a box of 360.
    const float width = std::min(static_cast<float>(ScaledInt(400)), screen.x - 2 * margin);
    const float footer = gap + bt.y;
    // A copy, so that setting the text colour does not change the kit's style.
    Engine::GuiStyle content = kit_.style.Popup.contentLabel;
    content.SetTextColor(error ? Color::White() : Color::Black());
    // The text is measured at the final width, so the width has to be settled first. A long
    // message is limited by the screen height less both margins.
    const float height = std::min(gui.CalcHeight(content, _message, width) + footer, screen.y - 2 * margin);
    _winRect = Centred(screen, width, height);
    _footerRect = {_winRect.x, _winRect.y + height - footer, width, footer};
    _contentRect = {_winRect.x, _winRect.y, width, height - footer};

    Fill(gui, kit_, {0, 0, screen.x, screen.y}, {0, 0, 0, 0.3f});
    Fill(gui, kit_, Grown(_winRect, static_cast<float>(ScaledInt(2))),
         error ? Color::White() : Color::Black());
    Fill(gui, kit_, _winRect, error ? Color{0.93f, 0.09f, 0.05f, 1} : Color::White());
    gui.Label(_contentRect, _message, content);

    Rect ok{_footerRect.x + _footerRect.width - gap - bt.x, _footerRect.y + _footerRect.height - gap - bt.y,
            bt.x, bt.y};
    // Cancel keeps the corner position and OK moves left to make room; without an action OK stays
    // in the corner itself.
    const Rect cancel = ok;
    if (_hasCancelButton) ok.x -= bt.x + static_cast<float>(ScaledInt(5));
    // Without an action OK can only dismiss the box, so it shows the cancel image, unless the type
    // asks for the mail image.
    const Img okImage = _popupType == PopupType::ErrorWithMailTo ? Img::IcoMailTo
                        : _hasCancelButton                       ? Img::IcoOk
                                                                 : Img::IcoCancel;
    if (PopupButton(gui, kit_, ok, okImage)) {
        // The action is moved out and the box closed before it runs. It may thus call Open on this
        // same popup: the new message stays open, and the function being run is not overwritten.
        std::function<void()> action = std::exchange(_onOk, {});
        gui.UseEvent();
        Close();
        if (action) action();
        return;
    }
    if (_hasCancelButton && PopupButton(gui, kit_, cancel, Img::IcoCancel)) {
        gui.UseEvent();
        // The unused action stays stored but cannot run, since the next Open replaces it.
        Close();
    }
}

// ---- copy popup

void ConsoleCopyPopup::Open(const LogData& log) {
    isOpen_ = true;
    // The report is turned into text once, so Draw does not need the log record again.
    _copyStr = log.ConverToMailFormat();
    _scrollArea.SendToTop();
    // PlayForward continues from the time already elapsed, so without the rewind a second opening
    // would start at its end and not slide.
    _openTween.Rewind();
    _openTween.PlayForward();
}

void ConsoleCopyPopup::Draw(Engine::ImmediateGui& gui) {
    if (!isOpen_) return;
    const Style::CopyPopupSet& st = kit_.style.CopyPopup;
    const Engine::Vec2 screen = gui.ScreenSize();
    const float margin = static_cast<float>(ScaledInt(40));
    const float width = std::min(static_cast<float>(ScaledInt(500)), screen.x - 2 * margin);
    const float height = std::min(static_cast<float>(ScaledInt(700)), screen.y - 2 * margin);
    _winRect = Centred(screen, width, height);
    const float v = _openTween.value;
    // Slides the box down from just above the screen. With a resting y of 100 and height 400, v =
    // 0 gives -400 and v = 0.5 gives -150.
    if (v < 1) _winRect.y += (-height / 2 - (_winRect.y + height / 2)) * (1 - v);

    Fill(gui, kit_, {0, 0, screen.x, screen.y}, {0, 0, 0, 0.3f * v});
    Fill(gui, kit_, Grown(_winRect, static_cast<float>(ScaledInt(2))), Color::White());
    const float headerH = gui.CalcHeight(st.headerLabel, std::string(kHeader), width);
    const float footerH = static_cast<float>(ScaledInt(40));
    const Rect header{_winRect.x, _winRect.y, width, headerH};
    const Rect content{_winRect.x, _winRect.y + headerH, width, height - headerH - footerH};
    const Rect footer{_winRect.x, _winRect.y + height - footerH, width, footerH};
    Fill(gui, kit_, header, ConsoleGUI::EvidenceColor);
    gui.Label(header, std::string(kHeader), st.headerLabel);
    Fill(gui, kit_, content, {0.1f, 0.1f, 0.1f, 1});

    // Measured at the width the report gets: narrower by the scrollbar when it needs one.
    float textW = content.width;
    float textH = gui.CalcHeight(st.contentLabel, _copyStr, textW);
    if (textH > content.height) {
        // The same bar width plus 1 that BeginScrollView takes off, so the text is measured at the
        // width it is drawn at. Narrower text can wrap onto more lines, hence the second
        // measurement.
        textW -= kit_.style.Global.vScrollbar.fixedWidth + 1;
        textH = gui.CalcHeight(st.contentLabel, _copyStr, textW);
    }
    // Gets the full content width, because BeginScrollView subtracts the scrollbar itself; passing
    // `textW` would subtract it twice.
    const Rect inner = _scrollArea.BeginScrollView(gui, content, {0, 0, content.width, textH});
    gui.Label({0, 0, inner.width, textH}, _copyStr, st.contentLabel);
    _scrollArea.EndScrollView(gui);

    const Engine::Vec2 bt = ButtonSize(kit_);
    const float edge = static_cast<float>(ScaledInt(1));
    const Rect cancel{footer.x + footer.width - edge - bt.x, footer.y + footer.height - edge - bt.y, bt.x,
                      bt.y};
    const Rect ok{cancel.x - static_cast<float>(ScaledInt(3)) - bt.x, cancel.y, bt.x, bt.y};
    if (PopupButton(gui, kit_, ok, Img::IcoOk)) {
        Engine::Platform::SetClipboardText(_copyStr);
        gui.UseEvent();
        Close();
        return;
    }
    if (PopupButton(gui, kit_, cancel, Img::IcoCancel)) {
        gui.UseEvent();
        Close();
    }
}

} // namespace DebugConsole
