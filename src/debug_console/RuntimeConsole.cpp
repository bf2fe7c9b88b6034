/*
 * Connects the engine log, the per-frame update and the GUI overlay to one console. The log
 * listener passes lines to a CaptureQueue, which either calls HandleLog at once on the main thread
 * or keeps the line until Update drains it. HandleLog stores the line and may open the window and
 * a popup. Open saves and stops the game's clocks and event system, Close puts them back, and
 * DrawPass draws the result. The inListener and busy_ flags keep the console's own logging from
 * re-entering HandleLog.
 */
#include "debug_console/RuntimeConsole.h"

#include <mutex>
#include <vector>

#include "debug_console/MailLink.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Threads.h"
#include "engine/Time.h"
#include "engine/gui/GuiOverlay.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/input/Input.h"

namespace DebugConsole {
namespace {

Engine::Ref<RuntimeConsole>& Registered() {
    static Engine::Ref<RuntimeConsole> console;
    return console;
}

LogType FromEngine(Engine::LogType type) {
    switch (type) {
    case Engine::LogType::Info:
        return LogType::Log;
    case Engine::LogType::Warning:
        return LogType::Warning;
    case Engine::LogType::Error:
        return LogType::Error;
    }
    return LogType::Error;
}

// Set while this thread runs the console's listener: a line logged from inside it (while the
// console stores a line or opens) waits in the queue instead of coming back into it.
thread_local bool inListener = false;

} // namespace

// What the log listener shares with the console: it may outlive the console while a line logged
// on another thread is still being taken in, so it holds the console only through the main thread.
struct CaptureQueue {
    struct Pending {
        LogType type;
        std::string text, stack;
        Engine::CapturedStack captured;
    };
    std::mutex mutex;
    std::vector<Pending> pending;
    std::array<bool, 3> tracked{true, true, true}; // read under the lock
    RuntimeConsole* owner = nullptr;               // main thread only

    void Take(const Engine::LogEntry& e, bool nested) {
        const LogType type = FromEngine(e.type);
        {
            std::lock_guard lock(mutex);
            // Untracked kinds are dropped before the cost of a stack capture. The lock covers this
            // read alone: were it held into HandleLog, a line logged from there would lock the
            // same std::mutex twice on one thread.
            if (!tracked[static_cast<std::size_t>(SlotOf(type))]) return;
        }
        // The stack of the log call itself, on whatever thread logged.
        Pending line{type, e.message, e.stack,
                     e.stack.empty() ? Engine::CaptureStack(1) : Engine::CapturedStack{}};
        // The order of the tests matters: owner and busy_ have no lock, so they are read only once
        // IsMainThread has answered true. An error logged from inside Open, for example, finds
        // nested or busy_ set and goes to the queue.
        if (!nested && Engine::IsMainThread() && owner && !owner->busy_) {
            owner->HandleLog(line.type, std::move(line.text), std::move(line.stack),
                             std::move(line.captured));
            return;
        }
        std::lock_guard lock(mutex);
        pending.push_back(std::move(line));
    }
};

RuntimeConsole::RuntimeConsole()
    : popup_(kit_), copyPopup_(kit_), _gui(std::make_unique<ConsoleGUI>(*this, kit_)),
      queue_(std::make_shared<CaptureQueue>()) {
    isOpen_ = false;
    queue_->owner = this;
    if (!Registered()) Registered() = this;
    // The lambda holds its own share of the queue, so a call still running when the console goes
    // away has a live mutex to lock. The earlier flag is put back, not false: a nested call must
    // leave it true until the outer one ends.
    listener_ = Engine::Log::AddListener([queue = queue_](const Engine::LogEntry& e) {
        const bool nested = inListener;
        inListener = true;
        queue->Take(e, nested);
        inListener = nested;
    });
}

RuntimeConsole::~RuntimeConsole() {
    Engine::Log::RemoveListener(listener_);
    queue_->owner = nullptr;
}

void RuntimeConsole::OnDestroy() {
    Engine::Log::RemoveListener(listener_);
    queue_->owner = nullptr;
    if (overlay_) Engine::RemoveGuiOverlay(overlay_);
    // isOpen_ is shared by all consoles, so only the registered one clears it; the end of another
    // console leaves the flag alone.
    if (Registered().Get() == this) {
        Registered().Reset();
        isOpen_ = false;
    }
}

RuntimeConsole* RuntimeConsole::Instance() {
    return Registered().Get();
}

bool RuntimeConsole::isAnyPopupOpen() {
    RuntimeConsole* c = Instance();
    return c && (c->popup_.isOpen() || c->copyPopup_.isOpen());
}

void RuntimeConsole::HandleLog(LogType type, std::string text, std::string stack,
                               Engine::CapturedStack captured) {
    const int slot = SlotOf(type);
    if (!trackedLogTypes[static_cast<std::size_t>(slot)]) return;
    busy_ = true;
    // Both flags are settled before Open changes isOpen_. Slot 2 holds errors. When two errors
    // arrive in one drain with the console closed and the store not paused, the first opens it,
    // with the popup if asked, and the second finds it open and is only stored.
    const bool opens = slot == 2 && _autoOpenOnError && !isOpen_;
    const bool popup = opens && showPopupOnError;
    const LogData log = logDB.AddLog(type, std::move(text), std::move(stack), std::move(captured));
    if (!logDB.isPaused()) {
        if (opens) Open();
        if (popup) {
            if (canSendMail)
                popup_.Open(errorPopupMessage, ConsolePopup::PopupType::ErrorWithMailTo,
                            [this, log] { SendMail(log); });
            else
                popup_.Open(errorPopupMessage, ConsolePopup::PopupType::Error);
        }
    }
    busy_ = false;
}

void RuntimeConsole::DrainQueue() {
    std::vector<CaptureQueue::Pending> lines;
    {
        std::lock_guard lock(queue_->mutex);
        // The listener's filter is refreshed once per Update, so a change reaches it at the next
        // drain; HandleLog filters again for lines already waiting.
        queue_->tracked = trackedLogTypes;
        // The swap lets the lines be handled without the lock. What is logged meanwhile lands in
        // the new pending list for the next Update, so the vector walked below does not grow
        // during the loop.
        lines.swap(queue_->pending);
    }
    for (auto& l : lines)
        HandleLog(l.type, std::move(l.text), std::move(l.stack), std::move(l.captured));
}

void RuntimeConsole::Open() {
    // A second Open would save the stopped clocks' 0 as the scale to return to, and Close would
    // then leave the game frozen.
    if (isOpen_) return;
    // A circle still being drawn is dropped, or its release could make ToggleCheck close the
    // console that has just opened.
    ConsoleGesture::Circle::Cancel();
    _isCapturingGesture = false;
    // Game time stops: both clocks the game runs on (tweens and delayed calls too).
    _timeScaleBeforeOpen = Engine::Time::timeScale();
    _tweenTimeScaleBeforeOpen = Engine::Time::tweenTimeScale();
    Engine::Time::SetTimeScale(0);
    Engine::Time::SetTweenTimeScale(0);
    _eventSysBeforeOpen = Engine::UI::CurrentEventSystem();
    if (Engine::EventSystem* es = _eventSysBeforeOpen.Get()) es->SetEnabled(false);
    _gui->Open();
    isOpen_ = true;
}

void RuntimeConsole::Close() {
    if (!isOpen_) return;
    // A scale someone else set while the console was open stays.
    if (Engine::Time::timeScale() == 0) Engine::Time::SetTimeScale(_timeScaleBeforeOpen);
    if (Engine::Time::tweenTimeScale() == 0) Engine::Time::SetTweenTimeScale(_tweenTimeScaleBeforeOpen);
    if (Engine::EventSystem* es = _eventSysBeforeOpen.Get()) es->SetEnabled(true);
    _eventSysBeforeOpen.Reset();
    // Popups are drawn with the window only: left open, they would block the key and gesture.
    popup_.Close();
    copyPopup_.Close();
    _gui->Close();
    isOpen_ = false;
}

void RuntimeConsole::SendMail(const LogData& log) {
    Engine::Platform::OpenMailLink(
        MailLink(mailAddress, mailSubject, log.ConverToMailFormat(), kMaxMailReport));
}

void RuntimeConsole::CopyToClipboard(const LogData& log) {
    copyPopup_.Open(log);
}

void RuntimeConsole::Awake() {
    overlay_ = Engine::AddGuiOverlay([this](Engine::ImmediateGui& gui) { DrawPass(gui); }, this);
}

void RuntimeConsole::Update() {
    // Draining comes first, so a waiting error can open the console and its popup before input is
    // read; the open popup then holds off the toggle key.
    DrainQueue();
    ToggleCheck();
}

void RuntimeConsole::ToggleCheck() {
    const Engine::InputService& input = Engine::TheInput();
    if (_hasToggleOpenGesture) {
        const Engine::Vec3 p3 = input.MousePosition();
        const Engine::Vec2 p{p3.x, p3.y};
        if (_isCapturingGesture) {
            // Ends whenever the pointer is up, so a press and release in one frame ends it too.
            if (input.MouseButtonUp(0) || !input.MouseButton(0)) {
                _isCapturingGesture = false;
                if (ConsoleGesture::Circle::StopAndValidate(p)) Toggle();
            } else {
                ConsoleGesture::Circle::Update(p);
            }
        } else if (!isAnyPopupOpen() && input.MouseButtonDown(0)) {
            ConsoleGesture::Circle::StartCapture(p, _gestureTolerance);
            _isCapturingGesture = true;
            if (!input.MouseButton(0)) {
                _isCapturingGesture = false;
                ConsoleGesture::Circle::StopAndValidate(p); // a tap: never a circle
            }
        }
    }
    if (_hasToggleOpenKey && !isAnyPopupOpen() && input.KeyDown(_toggleOpenKey)) Toggle();
}

void RuntimeConsole::DrawPass(Engine::ImmediateGui& gui) {
    if (gui.CurrentEvent().type == Engine::GuiEventType::Layout) return;
    // After Close the window is still drawn until closeComplete reports true.
    if (!isOpen_ && _gui->closeComplete()) return;
    busy_ = true;
    // Read once up front, because a click handled below can open or close a popup. The window
    // under a popup is drawn disabled, and input is enabled again before the popups, which come
    // last and so on top.
    const bool popups = isAnyPopupOpen();
    _gui->BeginGUI(gui);
    if (popups) gui.SetEnabled(false);
    _gui->Draw_Toolbar(gui);
    _gui->Draw_LogsList(gui);
    gui.SetEnabled(true);
    copyPopup_.Draw(gui);
    popup_.Draw(gui);
    busy_ = false;
}

// ---- configuration

RuntimeConsole& RuntimeConsole::SetControlMethods(Engine::Key toggleOpenKey, Gesture openGesture,
                                                  ConsoleGesture::GestureTolerance gestureTolerance,
                                                  bool autoOpenOnError) {
    _toggleOpenKey = toggleOpenKey;
    _toggleOpenGesture = openGesture;
    _gestureTolerance = gestureTolerance;
    _autoOpenOnError = autoOpenOnError;
    // None switches that way of toggling off: Key::None with Gesture::Circle leaves only the
    // circle.
    _hasToggleOpenKey = toggleOpenKey != Engine::Key::None;
    _hasToggleOpenGesture = openGesture != Gesture::None;
    return *this;
}

RuntimeConsole& RuntimeConsole::AddExtraReportInfo(std::string info) {
    LogData::extraReportInfo = std::move(info);
    return *this;
}

RuntimeConsole& RuntimeConsole::SetViewOptions(bool showTimeAndFrame, bool showScene, bool bigFonts) {
    showTimeLabels = showTimeAndFrame;
    showSceneLabel = showScene;
    kit_.style.useBigFonts = bigFonts; // applies at the next style rebuild
    return *this;
}

RuntimeConsole& RuntimeConsole::ShowPopupOnError(bool open, std::string message) {
    // Has an effect only when an error opens a closed console by itself, so not while
    // _autoOpenOnError is off.
    showPopupOnError = open;
    errorPopupMessage = std::move(message);
    return *this;
}

RuntimeConsole& RuntimeConsole::SetMailTo(bool activate, std::string address, std::string subject) {
    canSendMail = activate;
    mailAddress = std::move(address);
    mailSubject = std::move(subject);
    return *this;
}

} // namespace DebugConsole
