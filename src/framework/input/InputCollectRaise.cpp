/*
 * Polls the input actions every frame, translates presses into InputTypeEvent values and raises
 * them through GameEvent. It also keeps a stack of InputReactionConfig contexts, whose topmost
 * live entry is the current one, and runs the game faster for a moment on a double press. Awake
 * claims the single instance, Start records the starting state, and Update settles the
 * double-press setting before it polls. Removing a context can schedule a delayed return of focus
 * to the one beneath, which is dropped if another context becomes current first.
 */
#include "framework/input/InputCollectRaise.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Strings.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "framework/Hooks.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/debug/Qologger.h"

namespace BW {

using KX::Debugging::Qologger;

namespace {

constexpr float kDoublePressWindow = 0.5f;
constexpr float kSpeedUpScale = 2.0f;
constexpr float kSpeedUpSeconds = 2.0f;
// The wait, in seconds, before the top remaining context is made current again after a removal; it
// leaves time for another context to take over.
constexpr float kReactivationDelay = 0.35f;

using Engine::Strings::Upper;

} // namespace

// Relies on InputTypeEvent and Engine::InputAction sharing their numbers from 1 to
// kInputActionCount, as Poll does in the other direction. The range is checked before the cast, so
// other values give "?".
std::string_view InputTypeEventName(InputTypeEvent e) {
    if (e == InputTypeEvent::NONE) return "NONE";
    const int v = static_cast<int>(e);
    if (v < 1 || v > Engine::kInputActionCount) return "?";
    return Engine::ActionName(static_cast<Engine::InputAction>(v));
}

// ---- life cycle ----------------------------------------------------------------------

void InputCollectRaise::Awake() {
    if (auto* existing = instance_.Get(); existing && existing != this) {
        // Start, Update and OnDestroy return early on this flag, so a duplicate never polls and
        // never clears the first dispatcher's instance_ while it waits to be destroyed.
        duplicate_ = true;
        Engine::Log::Info("InputCollectRaise DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    HistoryOfThisSceneConfigs.clear();
    GameEvent.Subscribe([](InputTypeEvent) {});
    // One handler per dispatcher, withdrawn with it: one scene has one dispatcher, so one
    // disconnection gives one match pause and one log line however many scenes went before.
    disconnectHandler_ =
        Engine::TheInput().ControllerDisconnected.Subscribe([](const Engine::ControllerInfo& c) {
            try {
                if (Hooks().ControllerDisconnected) Hooks().ControllerDisconnected();
                Engine::Log::Info("A controller was disconnected! Name = " + c.name +
                                  " Id = " + std::to_string(c.id) + " Type = " + c.type);
            } catch (...) {
            }
        });
}

void InputCollectRaise::Start() {
    if (duplicate_) return;
    // Remembered once for the dispatcher's life: without a root the double-press setting is never
    // decided here and the debug text is always rebuilt.
    gameRootAbsent_ = SimpleGameManager::Root() == nullptr;
    // Without this starting value, the first poll could take the mouse's resting position for a
    // movement and show the cursor.
    lastMouse_ = Engine::TheInput().MousePosition();
}

void InputCollectRaise::OnDestroy() {
    if (duplicate_) return;
    if (disconnectHandler_) Engine::TheInput().ControllerDisconnected.Unsubscribe(disconnectHandler_);
    disconnectHandler_ = 0;
    // Leaves instance_ alone when it already points at another live dispatcher.
    if (instance_.Get() == this || !instance_) instance_.Reset();
}

void InputCollectRaise::Update() {
    if (duplicate_ || SuspendListening) return;
    auto* root = SimpleGameManager::Root();
    if (gameRootAbsent_ || !root || !root->Production) RebuildDebug();
    DecideDoubleClick();
    Poll();
}

void InputCollectRaise::RebuildDebug() {
    if (HistoryOfThisSceneConfigs.empty()) {
        InputDebug = "NO CONFIGS";
        return;
    }
    std::string s = "All configs in scene:\n";
    for (auto& c : HistoryOfThisSceneConfigs)
        if (auto* cfg = c.Get()) s += cfg->gameObject().name() + ", ";
    s += "\n\nCurrent:";
    auto* cur = GetCurrentConfig();
    s += cur ? cur->gameObject().name() : std::string("null");
    s += " ";
    s += "focused: " + (cur ? cur->FocusedEventInfo() : std::string("NO FOCUSED")) +
         " DCSU: " + (DoubleClickSpeedsUp ? "True" : "False");
    InputDebug = std::move(s);
}

// Waits until the game is running, then decides once; the decided_ latch keeps later frames from
// overwriting DoubleClickSpeedsUp. Phase "Intro" with task 4 turns it off, while task 5 falls
// through to the scene name, which must be "world" in any letter case. A missing hook counts as an
// empty phase or task 0.
void InputCollectRaise::DecideDoubleClick() {
    if (decided_ || gameRootAbsent_) return;
    auto* root = SimpleGameManager::Root();
    if (!root || !root->FrameworkAndPlayState.IsRunning()) return;
    decided_ = true;
    const std::string phase = Hooks().StoryPhase ? Upper(Hooks().StoryPhase()) : std::string();
    const int task = Hooks().TaskId ? Hooks().TaskId() : 0;
    if (phase == "INTRO" && task < 5)
        DoubleClickSpeedsUp = false;
    else
        DoubleClickSpeedsUp = Upper(Engine::Scenes::ActiveSceneName()) == "WORLD";
}

// ---- poll ----------------------------------------------------------------------------

bool InputCollectRaise::IsDoublePress() const {
    // The comparison is strict: after a press at 10.0, one at 10.3 is a double press and one at
    // 10.5 is not.
    return DoubleClickSpeedsUp && Engine::Time::time() - latestFireEvent < kDoublePressWindow;
}

void InputCollectRaise::Raise(InputTypeEvent e) {
    if (DebugLogEvents) Qologger::Log("ICR Raised", std::string(InputTypeEventName(e)));
    GameEvent.Raise(e);
}

// Moving the mouse shows the cursor and pressing a button hides it. Each pressed action is
// translated and raised in turn; FIRE2 always goes out as CANCEL2. When swapped, the CANCEL button
// raises FIRE and takes over the double-press check, and the FIRE button raises CANCEL.
void InputCollectRaise::Poll() {
    auto& input = Engine::TheInput();
    const Engine::Vec3 mouse = input.MousePosition();
    if (!(mouse == lastMouse_)) {
        ShowMouse();
        lastMouse_ = mouse;
    }
    const bool swapped = Hooks().SwitchOrMobile(true);
    for (auto action : Engine::kAllInputActions) {
        if (!input.ButtonDown(action)) continue;
        HideMouse(); // a handler earlier in this frame may have suspended listening
        auto pressed = static_cast<InputTypeEvent>(static_cast<int>(action));
        auto raised = pressed == InputTypeEvent::FIRE2 ? InputTypeEvent::CANCEL2 : pressed;
        if (swapped) {
            if (pressed == InputTypeEvent::CANCEL) {
                if (IsDoublePress()) {
                    Qologger::Log("ICR", "double click detected");
                    SmallSpeedUp();
                    return;
                }
                latestFireEvent = Engine::Time::time();
                raised = InputTypeEvent::FIRE;
            } else if (pressed == InputTypeEvent::FIRE) {
                raised = InputTypeEvent::CANCEL;
            }
        } else if (pressed == InputTypeEvent::FIRE) {
            // The second press of a pair is swallowed: it raises nothing, ends this frame's poll
            // and does not renew latestFireEvent. Presses at 0, 0.3 and 0.6 therefore give a
            // normal, a double and again a normal press, as the third is measured from the first.
            if (IsDoublePress()) {
                SmallSpeedUp();
                return;
            }
            latestFireEvent = Engine::Time::time();
        }
        Raise(raised);
        if (!IsAlive()) return; // a handler may end the scene
    }
}

// ---- speed-up, mouse, vibration ------------------------------------------------------

void InputCollectRaise::SmallSpeedUp() {
    Engine::Time::SetTimeScale(kSpeedUpScale);
    Engine::Time::SetTweenTimeScale(kSpeedUpScale);
    // The first restore ends every speed-up that overlapped it.
    Engine::Tweens().DelayedCall(kSpeedUpSeconds, [] {
        Engine::Time::SetTimeScale(1);
        Engine::Time::SetTweenTimeScale(1);
    });
}

// Returns true when the press was used up as a speed-up. It shares latestFireEvent with Poll, so a
// press recorded by either opens the window for both; during a transition nothing is recorded.
bool InputCollectRaise::ShortSpeedUp() {
    if (Hooks().InTransition()) return false;
    if (IsDoublePress()) {
        SmallSpeedUp();
        return true;
    }
    latestFireEvent = Engine::Time::time();
    return false;
}

void InputCollectRaise::Vibrate(float duration) {
    if (Hooks().InEditor()) return;
    Engine::TheInput().Vibrate(0, 1.0f, duration);
}

void InputCollectRaise::ShowMouse() {
    Engine::TheInput().SetCursorVisible(true);
}

void InputCollectRaise::HideMouse() {
    if (!SuspendListening) Engine::TheInput().SetCursorVisible(false);
}

// ---- the stack -----------------------------------------------------------------------

InputReactionConfig* InputCollectRaise::GetCurrentConfig() const {
    // Entries of destroyed contexts read as absent; the top live one is current.
    for (auto it = HistoryOfThisSceneConfigs.rbegin(); it != HistoryOfThisSceneConfigs.rend(); ++it)
        if (auto* c = it->Get()) return c;
    return nullptr;
}

// Making the current context current again adds no second entry but still runs its callback and
// resets its focus. A context lower in the stack is appended again, so the stack can hold it more
// than once.
void InputCollectRaise::SetCurrentConfig(InputReactionConfig* config) {
    if (!config || config->Paused) return;
    auto* current = GetCurrentConfig();
    if (!current) {
        HistoryOfThisSceneConfigs.emplace_back(config);
    } else if (current != config) {
        current->Deselect();
        HistoryOfThisSceneConfigs.emplace_back(config);
    }
    // Setting this also cancels a return of focus that RemoveConfig has scheduled.
    currentlyFocusedOnAConfig_ = true;
    if (config->CallbackOnCurrent) config->CallbackOnCurrent();
    config->SetFocusedDefault(nullptr);
}

void InputCollectRaise::RemoveConfig(InputReactionConfig* config, bool createAConfig) {
    if (!config) throw std::invalid_argument("config to remove is null");
    auto& h = HistoryOfThisSceneConfigs;
    const Engine::Ref<InputReactionConfig> ref(config);
    // A context that is not in the stack is left untouched, neither deselected nor paused.
    if (std::find(h.begin(), h.end(), ref) == h.end()) return;
    config->Deselect();
    config->Pause();
    // Removes every copy of the context, since SetCurrentConfig can stack it repeatedly; the next
    // line drops entries whose context is gone.
    std::erase(h, ref);
    std::erase_if(h, [](const Engine::Ref<InputReactionConfig>& r) { return !r; });
    currentlyFocusedOnAConfig_ = false;
    if (createAConfig) {
        Engine::Tweens()
            .DelayedCall(kReactivationDelay,
                         [self = Engine::Ref<InputCollectRaise>(this)] {
                             auto* d = self.Get();
                             if (!d || d->currentlyFocusedOnAConfig_) return;
                             if (auto* top = d->GetCurrentConfig()) d->SetCurrentConfig(top);
                         })
            .SetTarget(InstanceId());
    }
}

// Searches the contexts from oldest to newest and stops at the first one holding an event for this
// button. An object without a SpriteButtonBase is ignored.
void InputCollectRaise::MouseClicked(Engine::GameObject* button) {
    if (!button) return;
    auto* sb = button->GetComponent<SpriteButtonBase>();
    if (!sb) return;
    const auto configs = HistoryOfThisSceneConfigs; // the push below appends
    for (auto& c : configs) {
        auto* cfg = c.Get();
        if (!cfg) continue;
        for (auto& r : cfg->EventsInThisContext) {
            if (r && r->LaunchedSpriteButton.Get() == sb) {
                SetCurrentConfig(cfg);
                // Must follow SetCurrentConfig, which puts the focus on the default and would
                // otherwise override the clicked entry.
                cfg->SetFocused(r);
                return;
            }
        }
    }
}

} // namespace BW
