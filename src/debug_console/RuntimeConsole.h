// The console component: one, on the persistent object "-[ DebugConsole ]-", once
// Console::EnableConsole has run. It listens to the engine log from any thread, keeps every
// tracked line in its store, opens itself on errors (with the error popup when asked), toggles
// its window on the key or a drawn circle, and copies or mails reports. While open it stops
// game time and the game's UI input.
//
// Threads: a line logged on another thread, or on the main thread while the console itself is
// handling a line or drawing, waits in a queue (under a lock) and is handled at the start of the
// next frame's update, in arrival order, with that moment's time, frame and scene. The stack is
// taken at the log call in every case.
//
//   per frame   Update: drain the queue, then the gesture and the key
//   GUI phase   every pass but the layout one: window, then copy popup, then message box
#pragma once

#include <array>
#include <memory>
#include <string>

#include "debug_console/ConsoleGUI.h"
#include "debug_console/ConsoleOptions.h"
#include "debug_console/ConsolePopup.h"
#include "debug_console/GUIKit.h"
#include "debug_console/LogDB.h"
#include "engine/GameObject.h"
#include "engine/input/InputTypes.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class ImmediateGui;
}

namespace DebugConsole {

struct CaptureQueue;

class RuntimeConsole : public Engine::Component {
  public:
    using Gesture = DebugConsole::Gesture;
    static constexpr std::string_view kObjectName = "-[ DebugConsole ]-";

    RuntimeConsole();
    ~RuntimeConsole() override;

    static RuntimeConsole* Instance();
    static bool isActive() { return Instance() != nullptr; }
    static bool isOpen() { return isOpen_; }
    static bool isAnyPopupOpen();

    LogDB logDB;
    bool showNormalLogs = true, showWarningLogs = true, showErrorLogs = true;
    bool showTimeLabels = true;
    bool showSceneLabel = false;
    bool showPopupOnError = false;
    std::string errorPopupMessage;
    bool canSendMail = false;
    std::string mailAddress, mailSubject;
    std::array<bool, 3> trackedLogTypes{true, true, true};
    bool& ShowFlag(int slot) {
        return slot == 0 ? showNormalLogs : slot == 1 ? showWarningLogs : showErrorLogs;
    }

    void Open();
    void Close();
    // Opens the mail client on a link with this record's report (escaped, and cut to
    // kMaxMailReport bytes so the link stays within what the desktop's opener takes).
    void SendMail(const LogData& log);
    void CopyToClipboard(const LogData& log);
    static constexpr std::size_t kMaxMailReport = 16 * 1024;

    // ---- configuration (each returns the console)
    RuntimeConsole& SetControlMethods(Engine::Key toggleOpenKey, Gesture openGesture,
                                      ConsoleGesture::GestureTolerance gestureTolerance,
                                      bool autoOpenOnError);
    RuntimeConsole& AddExtraReportInfo(std::string info);
    RuntimeConsole& SetViewOptions(bool showTimeAndFrame, bool showScene, bool bigFonts);
    RuntimeConsole& ShowPopupOnError(bool open, std::string message);
    RuntimeConsole& SetMailTo(bool activate, std::string address, std::string subject);

    // ---- parts and state, for the panels and tests
    DebugGUI& kit() { return kit_; }
    ConsoleGUI& window() { return *_gui; }
    ConsolePopup& popup() { return popup_; }
    ConsoleCopyPopup& copyPopup() { return copyPopup_; }
    Engine::Key toggleOpenKey() const { return _toggleOpenKey; }
    Gesture toggleOpenGesture() const { return _toggleOpenGesture; }
    ConsoleGesture::GestureTolerance gestureTolerance() const { return _gestureTolerance; }
    bool autoOpenOnError() const { return _autoOpenOnError; }
    bool hasToggleOpenKey() const { return _hasToggleOpenKey; }
    bool hasToggleOpenGesture() const { return _hasToggleOpenGesture; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    friend struct CaptureQueue;
    // One line on the main thread: store it, and open the console or the popup for an error.
    void HandleLog(LogType type, std::string text, std::string stack, Engine::CapturedStack captured);
    void DrainQueue();
    void ToggleCheck();
    void Toggle() { isOpen_ ? Close() : Open(); }
    void DrawPass(Engine::ImmediateGui& gui);

    static inline bool isOpen_ = false;
    DebugGUI kit_;
    ConsolePopup popup_;
    ConsoleCopyPopup copyPopup_;
    std::unique_ptr<ConsoleGUI> _gui;
    std::shared_ptr<CaptureQueue> queue_;
    int listener_ = 0, overlay_ = 0;
    bool busy_ = false; // handling a line or drawing: new lines wait in the queue
    bool _autoOpenOnError = true;
    Engine::Key _toggleOpenKey = Engine::Key::F8;
    Gesture _toggleOpenGesture = Gesture::Circle;
    ConsoleGesture::GestureTolerance _gestureTolerance = ConsoleGesture::GestureTolerance::Precise;
    bool _hasToggleOpenKey = true, _hasToggleOpenGesture = true;
    bool _isCapturingGesture = false;
    float _timeScaleBeforeOpen = 1, _tweenTimeScaleBeforeOpen = 1;
    Engine::Ref<Engine::EventSystem> _eventSysBeforeOpen;
};

} // namespace DebugConsole
