// The console's two modal popups, drawn over the window (whose input is off meanwhile):
//
//   ConsolePopup      the message box of the error popup: a message and OK, plus Cancel when OK
//                     has an action (for the error popup with mail, OK mails the record)
//   ConsoleCopyPopup  a record's report in a drag-scrolling area; OK puts it on the clipboard
//
// Neither closes by itself or by a click outside it. Both belong to one console.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "debug_console/GUIKit.h"
#include "engine/gui/GuiTypes.h"

namespace DebugConsole {

class LogData;

// The popups' button: a popup-button box tinted `color` (dark grey without one) with `image`
// fitted inside it, 18 % of its width in from every side. True when clicked.
bool PopupButton(Engine::ImmediateGui& gui, DebugGUI& kit, Engine::Rect rect, Img image,
                 std::optional<Engine::Color> color = std::nullopt);

class ConsolePopup {
  public:
    enum class PopupType : std::uint8_t { Normal = 0, Error = 1, ErrorWithMailTo = 2 };
    explicit ConsolePopup(DebugGUI& kit) : kit_(kit) {}

    bool isOpen() const { return isOpen_; }
    PopupType type() const { return _popupType; }
    bool hasCancelButton() const { return _hasCancelButton; }
    // `onOk` may be empty; the box has a Cancel button exactly when it is not.
    void Open(std::string message, PopupType type, std::function<void()> onOk = {});
    void Close() { isOpen_ = false; }
    void Draw(Engine::ImmediateGui& gui);
    // This pass's window rectangle (tests).
    Engine::Rect windowRect() const { return _winRect; }

  private:
    DebugGUI& kit_;
    bool isOpen_ = false;
    PopupType _popupType = PopupType::Normal;
    std::string _message;
    bool _hasCancelButton = false;
    std::function<void()> _onOk;
    Engine::Rect _winRect{}, _contentRect{}, _footerRect{};
};

class ConsoleCopyPopup {
  public:
    static constexpr std::string_view kHeader = "Copy the following information to the clipboard?";
    explicit ConsoleCopyPopup(DebugGUI& kit)
        : kit_(kit), _scrollArea(kit, true, false), _openTween(0.16f, &kit) {}

    bool isOpen() const { return isOpen_; }
    void Open(const LogData& log);
    void Close() { isOpen_ = false; }
    void Draw(Engine::ImmediateGui& gui);
    const std::string& copyText() const { return _copyStr; }
    Engine::Rect windowRect() const { return _winRect; }
    const ScrollDragArea& scrollArea() const { return _scrollArea; }
    float slide() const { return _openTween.value; }

  private:
    DebugGUI& kit_;
    bool isOpen_ = false;
    ScrollDragArea _scrollArea;
    std::string _copyStr;
    Engine::Rect _winRect{};
    TweenUnit _openTween;
};

} // namespace DebugConsole
