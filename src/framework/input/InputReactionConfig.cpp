/*
 * Runs a context's reaction to input from the moment it subscribes until it leaves the
 * dispatcher's stack. Setup subscribes, SetAsCurrent then makes it current, and TurnOff undoes
 * both. An incoming action passes a chain of filters, then either moves the focus along a ring
 * rebuilt on the spot or picks a bound reaction, which Launch fires or focuses. focusedEvent ties
 * these together: movement writes it, and it has first claim on the next action it is bound to.
 * Delayed work holds a Ref and looks it up again when it runs, since the object may be gone by
 * then.
 */
#include <algorithm>
#include <exception>

#include "engine/Scheduler.h"
#include "engine/ui/EventSystem.h"
#include "framework/core/SimpleGameManager.h"
#include "framework/debug/Qologger.h"
#include "framework/input/InputCollectRaise.h"

namespace BW {

using KX::Debugging::Qologger;

namespace {

constexpr float kPauseSeconds = 0.5f;
constexpr float kJumpDelay = 0.1f;

// Debug texts are kept outside Production, and always when there is no game root.
bool KeepDebugTexts() {
    auto* root = SimpleGameManager::Root();
    return !root || !root->Production;
}

} // namespace

// ---- EventsReaction --------------------------------------------------------------------

void EventsReaction::SetFocused() {
    // A sprite button wins when both kinds are set. It is set up before being selected because it
    // may not have woken yet.
    if (auto* sb = LaunchedSpriteButton.Get()) {
        sb->SetupOnAwake();
        sb->Selected(false);
    } else if (auto* b = LaunchedUIButton.Get()) {
        if (auto* es = Engine::EventSystem::current()) es->SetSelectedGameObject(&b->gameObject());
    }
}

void EventsReaction::Fire() {
    // The jump is scheduled before the button runs, so it stays scheduled even if the launch below
    // throws. The target subscribes first and becomes current second; the other way round it would
    // be on top without hearing any action.
    if (auto* jump = OnFireJumpTo.Get()) {
        Engine::Tweens()
            .DelayedCall(kJumpDelay,
                         [target = OnFireJumpTo] {
                             auto* c = target.Get();
                             if (!c) return;
                             c->Setup();
                             if (auto* d = InputCollectRaise::I()) d->SetCurrentConfig(c);
                         })
            .SetTarget(jump->InstanceId());
    }
    if (auto* sb = LaunchedSpriteButton.Get()) {
        sb->Launched();
    } else if (auto* b = LaunchedUIButton.Get()) {
        b->Invoke();
        if (auto* es = Engine::EventSystem::current()) es->SetSelectedGameObject(&b->gameObject());
    }
    if (OnFireDisappear) {
        if (auto* gone = TheOneToDisappear.Get())
            if (auto* d = InputCollectRaise::I()) d->RemoveConfig(gone, true);
    }
}

std::string EventsReaction::Info() const {
    std::string s(InputTypeEventName(FiringEvent));
    if (auto* sb = LaunchedSpriteButton.Get()) s += " " + sb->gameObject().name();
    return s;
}

bool EventsReaction::SeemsEnabled() const {
    // The active flag read here is the button's own. The parents count only with
    // ExcludeFromRollIfDisabled: an active button under an inactive parent seems enabled without
    // that flag and disabled with it.
    if (auto* sb = LaunchedSpriteButton.Get()) {
        const auto& go = sb->gameObject();
        return go.activeSelf() && !sb->Disabled() && (!ExcludeFromRollIfDisabled || go.activeInHierarchy());
    }
    if (auto* b = LaunchedUIButton.Get()) return b->gameObject().activeSelf() && b->interactable;
    // With no button at all, the reaction still counts as enabled if firing it could remove or
    // jump to a living context.
    return TheOneToDisappear.Get() != nullptr || OnFireJumpTo.Get() != nullptr;
}

// ---- becoming current ----------------------------------------------------------------

EventsReaction& InputReactionConfig::AddReaction(EventsReaction r) {
    // Each reaction lives in its own shared allocation, so the returned reference survives later
    // growth of the vector.
    EventsInThisContext.push_back(std::make_shared<EventsReaction>(std::move(r)));
    return *EventsInThisContext.back();
}

void InputReactionConfig::BecomeCurrentLater(bool checkActive) {
    Engine::Tweens()
        .DelayedCall(DelayInBecomingCurrent,
                     [self = Engine::Ref<InputReactionConfig>(this), checkActive] {
                         auto* c = self.Get();
                         if (!c) return;
                         // The context may have been disabled again during the delay, so OnEnable
                         // asks for this second look; Start does not.
                         if (checkActive && !(c->enabled() && c->gameObject().activeSelf() &&
                                              c->gameObject().activeInHierarchy()))
                             return;
                         c->Setup();
                         c->SetAsCurrent();
                     })
        .SetTarget(InstanceId());
}

void InputReactionConfig::Start() {
    // A PILOTED context is scheduled neither here nor in OnEnable, so other code has to call Setup
    // and SetAsCurrent for it.
    if (WhenBecomesCurrentType == WhenBecomesCurrent::DEFAULT) BecomeCurrentLater(false);
}

void InputReactionConfig::OnEnable() {
    if (WhenBecomesCurrentType == WhenBecomesCurrent::ON_ENABLE) BecomeCurrentLater(true);
}

void InputReactionConfig::OnDisable() {
    TurnOff();
}

void InputReactionConfig::OnDestroy() {
    TurnOff();
}

void InputReactionConfig::Setup() {
    // Safe to repeat: a second subscription would handle every action twice. With no dispatcher
    // yet, nothing is marked, so a later call can still subscribe.
    if (subscribed_) return;
    auto* d = InputCollectRaise::I();
    if (!d) return;
    handlerId_ = d->GameEvent.Subscribe([self = Engine::Ref<InputReactionConfig>(this)](InputTypeEvent e) {
        if (auto* c = self.Get()) c->GameEventHappened(e);
    });
    // TurnOff must unsubscribe from this same dispatcher, whatever I() returns by then, because
    // handlerId_ has a meaning only there.
    subscribedTo_ = d;
    subscribed_ = true;
}

void InputReactionConfig::SetAsCurrent() {
    if (auto* d = InputCollectRaise::I()) d->SetCurrentConfig(this);
    if (KeepDebugTexts()) UpdateDebug();
}

void InputReactionConfig::TurnOff() {
    // Disabling and then destroying a context lands here twice; the flag turns the second call
    // into a no-op. A context that never subscribed is not removed from the stack either.
    if (!subscribed_) return;
    if (auto* d = subscribedTo_.Get()) {
        d->GameEvent.Unsubscribe(handlerId_);
        // Every kind leaves the stack: a DEFAULT context left on top but unsubscribed would
        // swallow every action until something else was pushed.
        d->RemoveConfig(this, true);
    }
    subscribedTo_.Reset();
    handlerId_ = 0;
    subscribed_ = false;
}

void InputReactionConfig::Pause() {
    // GameEventHappened tests this flag first, so actions arriving during the pause are dropped,
    // not queued.
    Paused = true;
    Engine::Tweens()
        .DelayedCall(kPauseSeconds,
                     [self = Engine::Ref<InputReactionConfig>(this)] {
                         if (auto* c = self.Get()) c->Paused = false;
                     })
        .SetTarget(InstanceId());
}

// ---- focus ---------------------------------------------------------------------------

void InputReactionConfig::Deselect() {
    // focusedEvent is left alone, so SetFocusedDefault can later select the same reaction again if
    // it is still in the ring and enabled.
    for (auto& r : EventsInThisContext)
        if (r)
            if (auto* sb = r->LaunchedSpriteButton.Get()) sb->UnSelected();
}

void InputReactionConfig::SetFocused(const ReactionPtr& r) {
    // The others are unselected before the new one is selected. If two reactions share one sprite
    // button, the button therefore ends up selected. A null r unselects every sprite button and
    // clears the focus.
    for (auto& other : EventsInThisContext)
        if (other && other != r)
            if (auto* sb = other->LaunchedSpriteButton.Get()) sb->UnSelected();
    focusedEvent = r;
    if (r) r->SetFocused();
    if (KeepDebugTexts()) UpdateDebug();
}

void InputReactionConfig::SetFocused(SpriteButtonBase* button) {
    // A button bound to no reaction here leaves the focus where it was.
    if (auto r = EventForButton(button)) SetFocused(r);
    if (KeepDebugTexts()) UpdateDebug();
}

ReactionPtr InputReactionConfig::EventForButton(const SpriteButtonBase* button) const {
    // Without this check, null would match the first reaction that has no sprite button.
    if (!button) return nullptr;
    for (auto& r : EventsInThisContext)
        if (r && r->LaunchedSpriteButton.Get() == button) return r;
    return nullptr;
}

std::string InputReactionConfig::FocusedEventInfo() const {
    return focusedEvent ? focusedEvent->Info() : std::string("NO FOCUSED");
}

std::vector<ReactionPtr> InputReactionConfig::FillTabbing() const {
    // Built anew on each call, in the order of EventsInThisContext, so it reflects the buttons'
    // present state. A disabled button keeps its place unless it has ExcludeFromRollIfDisabled.
    std::vector<ReactionPtr> ring;
    for (auto& r : EventsInThisContext)
        if (r && r->BelongsToRoll && (!r->ExcludeFromRollIfDisabled || r->SeemsEnabled())) ring.push_back(r);
    return ring;
}

void InputReactionConfig::SetFocusedDefault(SpriteButtonBase* jumpFocusTo) {
    const auto ring = FillTabbing();
    const auto inRing = [&](const ReactionPtr& r) {
        return std::find(ring.begin(), ring.end(), r) != ring.end();
    };
    // The present focus is kept if it is still usable and no jump was asked for. Next, with
    // MoveManagement, the choice goes to the hook, even when a jump was requested. Otherwise the
    // order is the jump target, the first enabled FocusOnThis reaction, then the first enabled one
    // in the ring. If none fits, the focus stays unchanged.
    if (focusedEvent && !jumpFocusTo && inRing(focusedEvent) && focusedEvent->SeemsEnabled()) {
        SetFocused(focusedEvent);
    } else if (MoveManagement) {
        if (Hooks().SetFocusedLocation) Hooks().SetFocusedLocation(*this);
    } else {
        ReactionPtr pick;
        if (jumpFocusTo) pick = EventForButton(jumpFocusTo);
        if (!pick)
            for (auto& r : EventsInThisContext)
                if (r && r->FocusOnThis && r->SeemsEnabled()) {
                    pick = r;
                    break;
                }
        if (!pick)
            for (auto& r : ring)
                if (r->SeemsEnabled()) {
                    pick = r;
                    break;
                }
        if (pick) SetFocused(pick);
    }
    if (KeepDebugTexts()) UpdateDebug();
}

bool InputReactionConfig::IsDirection(InputTypeEvent e) {
    return e == InputTypeEvent::LEFT || e == InputTypeEvent::RIGHT || e == InputTypeEvent::UP ||
           e == InputTypeEvent::DOWN;
}

bool InputReactionConfig::IsPreviousTabbing(InputTypeEvent e) const {
    // LEFT steps back whatever the flags say. UP joins it with UpDownForTabbing, or DOWN does if
    // the direction is switched too; an unused UP or DOWN can still match a reaction's
    // FiringEvent.
    if (e == InputTypeEvent::LEFT) return true;
    return UpDownForTabbing &&
           e == (UpDownForTabbingSwitchDirection ? InputTypeEvent::DOWN : InputTypeEvent::UP);
}

bool InputReactionConfig::IsNextTabbing(InputTypeEvent e) const {
    if (e == InputTypeEvent::RIGHT) return true;
    return UpDownForTabbing &&
           e == (UpDownForTabbingSwitchDirection ? InputTypeEvent::UP : InputTypeEvent::DOWN);
}

void InputReactionConfig::MoveBack() {
    const auto ring = FillTabbing();
    if (ring.empty() || !focusedEvent) return;
    auto it = std::find(ring.begin(), ring.end(), focusedEvent);
    // In a ring of three, stepping back from index 0 gives -1, which becomes 2 with CircleFocused
    // and 0 without. A focus outside the ring gives -2 and ends the same way.
    int index = (it == ring.end() ? -1 : static_cast<int>(it - ring.begin())) - 1;
    if (index < 0) index = CircleFocused ? static_cast<int>(ring.size()) - 1 : 0;
    SetFocused(ring[static_cast<std::size_t>(index)]);
}

void InputReactionConfig::MoveForward() {
    const auto ring = FillTabbing();
    if (ring.empty() || !focusedEvent) return;
    auto it = std::find(ring.begin(), ring.end(), focusedEvent);
    int index = it == ring.end() ? -1 : static_cast<int>(it - ring.begin());
    // The focused reaction may be outside the ring while another one in it drives the same button;
    // movement then continues from that one. If there is none, index stays -1 and the increment
    // below lands on 0.
    if (index < 0 && focusedEvent->LaunchedSpriteButton.Get()) {
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (ring[i]->LaunchedSpriteButton.Get() == focusedEvent->LaunchedSpriteButton.Get()) {
                index = static_cast<int>(i);
                break;
            }
    }
    ++index;
    if (index >= static_cast<int>(ring.size())) index = CircleFocused ? 0 : static_cast<int>(ring.size()) - 1;
    SetFocused(ring[static_cast<std::size_t>(index)]);
}

// ---- handling an action --------------------------------------------------------------

void InputReactionConfig::GameEventHappened(InputTypeEvent e) {
    // The filters run in a fixed order: pause, inhibiting object, current context, injected veto.
    // The veto is thus asked only when this context would really act.
    if (Paused) return;
    auto* d = InputCollectRaise::I();
    const bool log = d && d->DebugLogEvents;
    const std::string& name = gameObject().name();
    const std::string action(InputTypeEventName(e));
    if (log) Qologger::Log("Catched by " + name, action);
    if (auto* inhibitor = DisableIfActive.Get(); inhibitor && inhibitor->activeSelf()) {
        if (log) Qologger::Log("Catched by " + name, "but inhibited");
        return;
    }
    if (!d || d->GetCurrentConfig() != this) {
        if (log) Qologger::Log("Catched by " + name, "but not current config");
        return;
    }
    if (log) Qologger::Log("Managed by " + name, action);
    if (TrappingInjectedCheckOnEvent && TrappingInjectedCheckOnEvent(*this, e)) return;

    // If the hook is absent or returns false, OPTIONS goes on down the chain and can match a
    // reaction like any other action.
    if (e == InputTypeEvent::OPTIONS && Hooks().OpenCloseSettings && Hooks().OpenCloseSettings()) {
        // the settings screen took it
    } else if (MoveManagement && IsDirection(e)) {
        // MoveInPepTalk is offered the direction first; MoveInHouse gets it only when the former
        // is absent or declines.
        if (!(Hooks().MoveInPepTalk && Hooks().MoveInPepTalk(e)) && Hooks().MoveInHouse)
            Hooks().MoveInHouse(focusedEvent.get(), e, *this);
    } else if (IsPreviousTabbing(e)) {
        MoveBack();
    } else if (IsNextTabbing(e)) {
        MoveForward();
    } else {
        ReactionPtr pick;
        // Several buttons may be bound to the same action, such as FIRE. The focused one must win,
        // or the first in the list would launch whatever the player had selected.
        if (focusedEvent && focusedEvent->FiringEvent == e) pick = focusedEvent;
        if (!pick)
            for (auto& r : EventsInThisContext)
                if (r && r->FiringEvent == e) {
                    pick = r;
                    break;
                }
        if (pick)
            Launch(pick);
        else
            Qologger::Log("GameEventHappened", "Nothing matched: " + action);
    }
    // The reaction may have destroyed this context, so its members are touched only if it is still
    // alive.
    if (IsAlive() && KeepDebugTexts()) UpdateDebug();
}

void InputReactionConfig::Launch(const ReactionPtr& r) {
    if (!r) return;
    UpdateDebug("Event managed by " + r->Info());
    if (r->MoveFocus) {
        // Going through the button focuses the first reaction bound to it, which may be a
        // different one from r. A MoveFocus reaction is never fired here.
        if (auto* sb = r->LaunchedSpriteButton.Get())
            SetFocused(sb);
        else
            SetFocused(r);
        return;
    }
    const ReactionPtr keep = r; // the reaction may be pruned while it fires
    try {
        // An exception ends here and does not reach the code that raised the action. If the button
        // throws, the removal step at the end of Fire is skipped.
        keep->Fire();
    } catch (const std::exception& ex) {
        Qologger::Log("Launch", ex.what());
    } catch (...) {
        Qologger::Log("Launch", "unknown exception");
    }
}

void InputReactionConfig::UpdateDebug(const std::string& add) {
    std::string s = "Reactions: ";
    for (auto& r : EventsInThisContext)
        if (r) s += r->Info() + ", ";
    if (focusedEvent) s += "\nFocusedEvent " + focusedEvent->Info() + "\n" + add;
    if (!add.empty()) s += "\n" + add;
    ReactionsDebug = std::move(s);
}

} // namespace BW
