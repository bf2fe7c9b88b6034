// Input dispatch: once per frame the scene's dispatcher asks which actions player 0 pressed and
// raises each on GameEvent to every subscribed context; only the context on top of its stack
// acts. A context (InputReactionConfig) binds actions to buttons and moves a focus along a ring.
//
//   InputCollectRaise    the scene's dispatcher: poll, context stack, double press, cursor,
//                        vibration, mouse clicks on sprite buttons, controller loss
//   InputReactionConfig  a screen's context: becoming current, handling an action, focus ring
//   EventsReaction       one action bound to a sprite or UI button
//
// Handlers run synchronously in subscription order; a handler that pushes a context makes it
// current for the subscribers after it in the same raise. Delayed work (the 0.35 s re-activation,
// the 0.5 s pause, the 0.1 s jump) runs on unscaled time.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "framework/Hooks.h"

namespace BW {

enum class InputTypeEvent : int {
    NONE = 0,
    FIRE,
    CANCEL,
    FIRE2,
    CANCEL2,
    FIRE_LEFT,
    FIRE_RIGHT,
    TRIGGER_LEFT,
    TRIGGER_RIGHT,
    UP,
    LEFT,
    DOWN,
    RIGHT,
    OPTIONS,
    META,
};
// The member name ("FIRE"); also the input service's action name.
std::string_view InputTypeEventName(InputTypeEvent e);

// The base of the sprite buttons contexts focus and launch (the shell's SpriteButton, the house
// map's rooms), so the contexts need not know the game's button class.
class SpriteButtonBase : public Engine::Component {
  public:
    // Set up lazily (the button may not have woken yet when a context focuses it).
    virtual void SetupOnAwake() {}
    virtual void Selected(bool fromPointer) = 0;
    virtual void UnSelected() = 0;
    virtual void Launched() = 0;
    virtual bool Disabled() const { return false; }
};

struct EventsReaction {
    InputTypeEvent FiringEvent = InputTypeEvent::NONE;
    bool BelongsToRoll = false;
    bool FocusOnThis = false;
    bool MoveFocus = false;
    Engine::Ref<SpriteButtonBase> LaunchedSpriteButton;
    Engine::Ref<Engine::Button> LaunchedUIButton;
    bool ExcludeFromRollIfDisabled = false;
    Engine::Ref<InputReactionConfig> OnFireJumpTo;
    bool OnFireDisappear = false;
    Engine::Ref<InputReactionConfig> TheOneToDisappear;
    bool AddedProgrammatically = false; // read by the code that added it, not here

    void SetFocused();
    void Fire();
    std::string Info() const;
    bool SeemsEnabled() const;
};
using ReactionPtr = std::shared_ptr<EventsReaction>;

class InputCollectRaise : public Engine::Component {
  public:
    // The scene's dispatcher, or null.
    static InputCollectRaise* I() { return instance_.Get(); }
    // Shared by every scene of the run; re-decided when a scene's play state first runs.
    static inline bool DoubleClickSpeedsUp = false;

    bool DebugLogEvents = false;
    bool SuspendListening = false;
    Engine::Event<InputTypeEvent> GameEvent;
    std::vector<Engine::Ref<InputReactionConfig>> HistoryOfThisSceneConfigs;
    std::string InputDebug;
    // Engine time of the last accepted FIRE (or swapped CANCEL) or sprite-button click. Starts far
    // in the past, so the first press of a run is never a double press.
    float latestFireEvent = -std::numeric_limits<float>::infinity();

    InputReactionConfig* GetCurrentConfig() const;
    void SetCurrentConfig(InputReactionConfig* config);
    // Throws std::invalid_argument("config to remove is null").
    void RemoveConfig(InputReactionConfig* config, bool createAConfig);
    void MouseClicked(Engine::GameObject* button);
    bool ShortSpeedUp();
    void SmallSpeedUp();
    void Vibrate(float duration);
    void ShowMouse();
    void HideMouse();

    bool DoubleClickDecided() const { return decided_; }

    // Forgets the run-wide flag (tests, a new run).
    static void ResetStatics() { DoubleClickSpeedsUp = false; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void RebuildDebug();
    void DecideDoubleClick();
    void Poll();
    void Raise(InputTypeEvent e);
    bool IsDoublePress() const;

    static inline Engine::Ref<InputCollectRaise> instance_;
    bool duplicate_ = false;
    bool gameRootAbsent_ = true;
    bool decided_ = false;
    bool currentlyFocusedOnAConfig_ = false;
    Engine::Vec3 lastMouse_{};
    int disconnectHandler_ = 0;
};

class InputReactionConfig : public Engine::Component {
  public:
    enum class WhenBecomesCurrent { DEFAULT = 0, ON_ENABLE = 1, PILOTED = 2 };

    float DelayInBecomingCurrent = 0;
    WhenBecomesCurrent WhenBecomesCurrentType = WhenBecomesCurrent::DEFAULT;
    Engine::Ref<Engine::GameObject> DisableIfActive;
    std::vector<ReactionPtr> EventsInThisContext;
    bool CircleFocused = false;
    bool MoveManagement = false;
    bool UpDownForTabbing = false;
    bool UpDownForTabbingSwitchDirection = false;
    // A veto run before the context handles an action; true swallows it.
    std::function<bool(InputReactionConfig&, InputTypeEvent)> TrappingInjectedCheckOnEvent;
    ReactionPtr focusedEvent;
    bool Paused = false;
    std::function<void()> CallbackOnCurrent;
    std::string ReactionsDebug;

    // Adds a reaction and returns it for filling in.
    EventsReaction& AddReaction(EventsReaction r = {});

    void Setup();
    void SetAsCurrent();
    void TurnOff();
    void Pause();
    void Deselect();
    void SetFocused(const ReactionPtr& r);
    void SetFocused(SpriteButtonBase* button);
    void SetFocusedDefault(SpriteButtonBase* jumpFocusTo = nullptr);
    EventsReaction* GetFocused() const { return focusedEvent.get(); }
    std::string FocusedEventInfo() const;
    ReactionPtr EventForButton(const SpriteButtonBase* button) const;
    bool ContainsButton(const SpriteButtonBase* button) const { return EventForButton(button) != nullptr; }
    std::vector<ReactionPtr> FillTabbing() const;
    static bool IsDirection(InputTypeEvent e);
    bool IsPreviousTabbing(InputTypeEvent e) const;
    bool IsNextTabbing(InputTypeEvent e) const;
    void GameEventHappened(InputTypeEvent e);
    void Launch(const ReactionPtr& r);
    void UpdateDebug(const std::string& add = {});
    bool IsSubscribed() const { return subscribed_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void MoveBack();
    void MoveForward();
    void BecomeCurrentLater(bool checkActive);

    bool subscribed_ = false;
    int handlerId_ = 0;
    Engine::Ref<InputCollectRaise> subscribedTo_;
};

} // namespace BW
