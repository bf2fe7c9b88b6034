/*
 * Turns pointer events and calls from other code into the look, sound and action of a button.
 * Rollover, Rollout, Launched and the enable calls update CurrentState or tint directly, and
 * DoColorAccordingToState draws the state, skipping one already drawn unless forced. The static
 * lastSelected is shared by every SpriteButton, so selecting one unselects the previous.
 * SetupOnAwake has to come first, because it records the colours that later repaints restore.
 * UIButtonDefault is separate: it adds a punch and label dimming to the engine's own button.
 */
#include "app/ui/SpriteButton.h"

#include <stdexcept>

#include "app/audio/SFAudioManager.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"
#include "framework/input/InputCollectRaise.h"
#include "framework/toolkit/TTFades.h"

namespace SF {

using Engine::Color;
using Engine::Vec3;

void SpriteButton::Awake() {
    SetupOnAwake();
}

// Does its work once, whether called by Awake or earlier by other code. didAwake is set near the
// end, so a call that throws for want of a sprite leaves the setup open for another try.
void SpriteButton::SetupOnAwake() {
    if (didAwake) return;
    // The first text found, inactive ones included, supplies the colour that repaints later give
    // to the texts of the tree. Without a text it stays white.
    if (auto* text = gameObject().GetComponentInChildren<Engine::WorldText>(true))
        defaultColorForTexts = text->color;
    Engine::SpriteRenderer* renderer = GetCurrentSprite();
    if (!renderer) throw std::runtime_error(gameObject().name() + " has no sprite!");
    defaultColor = renderer->color;
    // The marker starts hidden and joins the recolour exceptions, so card colours never tint it.
    // The check keeps it from being listed twice when the scene already named it.
    if (Engine::GameObject* marker = SelectedMarker.Get()) {
        marker->SetActive(false);
        bool listed = false;
        for (auto& r : DoNotRecolor)
            listed = listed || r.Get() == marker;
        if (!listed) DoNotRecolor.emplace_back(marker);
    }
    if (!renderer->sprite.empty()) spriteForUnPressed = renderer->sprite;
    if (UseSpecialColor) DoColorAccordingToState(true);
    didAwake = true;
    // The special colour may just have been drawn as DEFAULT. Resetting the record lets the next
    // unforced request paint again.
    latestStateRecolored = State::NONE;
}

// Looks at the assigned sprite, then this object, then its children, inactive ones included. The
// find is kept in Sprite, so later calls skip the search.
Engine::SpriteRenderer* SpriteButton::GetCurrentSprite() {
    if (auto* s = Sprite.Get()) return s;
    auto* own = gameObject().GetComponent<Engine::SpriteRenderer>();
    if (!own) own = gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (own) Sprite = own;
    return own;
}

// No recolour, marker fade or punch while a scene transition runs: the cover owns the screen.
bool SpriteButton::RecolorAllowed() const {
    return !BW::Hooks().InTransition();
}

void SpriteButton::Play(const std::string& id, const char* fallback) const {
    const std::string sound = id.empty() ? std::string(fallback) : id;
    if (PlaySound)
        PlaySound(sound);
    else
        SFAudioManager::Play(sound, false);
}

void SpriteButton::ColorTree(Color color, Color colorForTexts) {
    // Handles are resolved on each call, so an exception destroyed since then simply drops out.
    std::vector<Engine::GameObject*> skip;
    for (auto& r : DoNotRecolor)
        if (auto* o = r.Get()) skip.push_back(o);
    BW::TT::DOColorTree(&gameObject(), color, colorForTexts, 0.2f, skip);
}

// A running transition holds back colours, fades and punches, but sprite swaps, the marker and the
// selection sound still go ahead.
void SpriteButton::DoColorAccordingToState(bool forceRecolor) {
    Engine::SpriteRenderer* renderer = GetCurrentSprite();
    if (!renderer) return;
    if (CurrentState == latestStateRecolored && !forceRecolor) return;
    const bool allowed = RecolorAllowed();
    switch (CurrentState) {
    case State::DISABLED:
        if (!DisabledSprite.empty() && DisabledSprite != notDisabledSprite) {
            notDisabledSprite = renderer->sprite;
            renderer->sprite = DisabledSprite;
        }
        // Texts keep their own colour on a disabled card unless DisableText is set.
        if (allowed) ColorTree(DisabledColor, DisableText ? DisabledColor : defaultColorForTexts);
        latestStateRecolored = State::DISABLED;
        break;
    case State::SELECTED: {
        // Returning without recording the state means a button last drawn as DEFAULT has nothing
        // to repaint when it is unselected.
        if (DoNotShowSelected || disabled_) return;
        Engine::GameObject* marker = SelectedMarker.Get();
        if (!marker) {
            Engine::Log::Info("NO SELECTED CONFIGURED CHILD " + gameObject().name(),
                              "DoColorAccordingToState");
            return;
        }
        marker->SetActive(true);
        Play(SelectedSoundID, "SELECTED");
        if (allowed) {
            BW::TT::FadeIn(marker, 0);
            DoPunchScale();
        }
        // Recorded, so a redraw that is not forced does not replay the sound and the punch.
        latestStateRecolored = State::SELECTED;
        break;
    }
    case State::DEFAULT:
        if (disabled_) return;
        // Filled only when a disable swapped the sprite, so a button without a DisabledSprite
        // keeps the image it has.
        if (!notDisabledSprite.empty()) renderer->sprite = notDisabledSprite;
        if (allowed) ColorTree(UseSpecialColor ? SpecialDefaultColor : defaultColor, defaultColorForTexts);
        latestStateRecolored = State::DEFAULT;
        break;
    case State::PRESSED:
    case State::NONE:
        break;
    }
}

void SpriteButton::Launched(const std::function<void()>& callback) {
    const float now = Engine::Time::time();
    // Presses inside the window are dropped and do not extend it. With 1.1 and a press taken at
    // 10.0, one at 10.9 is ignored and one at 11.2 runs. The far negative start value of
    // lastClickedOn lets the first press through.
    if (InhibitTime > 0 && now - lastClickedOn < InhibitTime) return;
    Selected(false);
    lastClickedOn = now;
    if (disabled_) return;
    if (!InhibitSoundOnPressed) Play(PressedSoundID, "PRESSED");
    if (onClick) onClick();
    if (AlsoScaleOnLaunch && !scalingDownUp) DoPunchScale();
    if (callback) callback();
}

// The previous button is released before this one takes over, so two are not shown as selected
// together. forceRecolor matters only when the state changes: selecting a selected button again
// replays nothing.
void SpriteButton::Selected(bool forceRecolor) {
    SpriteButton* previous = lastSelected.Get();
    if (previous && previous != this) previous->UnSelected();
    lastSelected = this;
    if (CurrentState != State::SELECTED) {
        CurrentState = State::SELECTED;
        DoColorAccordingToState(forceRecolor);
    }
}

// Only SELECTED falls back to DEFAULT, so a DISABLED state survives. lastSelected is not cleared:
// LastSelected goes on returning this button until another is selected or the statics are reset.
void SpriteButton::UnSelected() {
    if (auto* marker = SelectedMarker.Get()) marker->SetActive(false);
    if (CurrentState == State::SELECTED) CurrentState = State::DEFAULT;
    DoColorAccordingToState(false);
}

void SpriteButton::Rollover() {
    if (disabled_) return;
    if (auto* input = BW::InputCollectRaise::I())
        if (auto* config = input->GetCurrentConfig()) config->SetFocused(this);
    // Without a rollover look, hovering selects the button. With one, it only tints the tree and
    // leaves CurrentState alone, which is what Rollout relies on to find the colours to return to.
    if (!DoRollover) {
        Selected(false);
    } else if (RecolorAllowed()) {
        ColorTree(RolloverColor, RolloverColorForTexts);
    }
}

void SpriteButton::Rollout() {
    if (disabled_ || !DoRollover) return;
    // A selected button shows that by its marker; its card and text go back to their own colours
    // without the selection's sound and punch again.
    if (CurrentState == State::SELECTED) {
        if (RecolorAllowed())
            ColorTree(UseSpecialColor ? SpecialDefaultColor : defaultColor, defaultColorForTexts);
        return;
    }
    // Forced, because the hover tint was never recorded: an unforced call would see DEFAULT
    // already drawn and leave the hover colours on.
    DoColorAccordingToState(true);
}

void SpriteButton::DoPunchScale() {
    // A punch begun midway would take the shrunken scale as its original: from 0.95 it would
    // return to 0.95, not 1.
    if (scalingDownUp || !RecolorAllowed()) return;
    scalingDownUp = true;
    Engine::Transform& t = transform();
    // Each axis shrinks and comes back, so a mirrored or stretched button keeps its shape.
    const Vec3 original = t.localScale;
    const Vec3 small{original.x * 0.95f, original.y * 0.95f, original.z * 0.95f};
    // The tween callbacks hold a handle instead of a raw pointer, so a sequence that outlives the
    // button writes nothing.
    Engine::Ref<SpriteButton> self(this);
    auto get = [self] { return self ? self->transform().localScale : Vec3{}; };
    auto set = [self](Vec3 v) {
        if (self) self->transform().localScale = v;
    };
    auto down = Engine::Tweens().To(get, set, small, 0.01f);
    auto back = Engine::Tweens().To(get, set, original, 0.1f);
    Engine::Tweens()
        .CreateSequence()
        .Append(down)
        .Append(back)
        .SetTarget(gameObject().InstanceId())
        .OnKill([self] {
            // Cleared on kill and not on completion, so a sequence cut short does not block later
            // punches.
            if (self) self->scalingDownUp = false;
        });
}

void SpriteButton::DoDisable() {
    // The pointer and launch methods test disabled_, while CurrentState picks the look, so both
    // are set together.
    disabled_ = true;
    CurrentState = State::DISABLED;
    DoColorAccordingToState(false);
}

void SpriteButton::DoEnable() {
    // Cleared before the redraw, since the DEFAULT branch returns early while the button is
    // disabled. Enabling leads to DEFAULT, even for a button that was selected before.
    disabled_ = false;
    CurrentState = State::DEFAULT;
    DoColorAccordingToState(false);
}

void SpriteButton::EnableOrDisable(bool enabled) {
    if (enabled)
        DoEnable();
    else
        DoDisable();
}

void SpriteButton::SetDefaultColor(Color color) {
    defaultColor = color;
    DoColorAccordingToState(false);
}

void SpriteButton::DoFlash() {
    Engine::SpriteRenderer* renderer = GetCurrentSprite();
    if (!renderer) {
        Engine::Log::Info("No sprite", "DoFlash()");
        return;
    }
    if (!RecolorAllowed()) return;
    Engine::Ref<Engine::SpriteRenderer> r(renderer);
    auto get = [r] { return r ? r->color : Color{}; };
    auto set = [r](Color c) {
        if (r) r->color = c;
    };
    // Only the card's own renderer flashes, not the tree. It ends on the default colour as it was
    // when the flash began, not on the colour it started from.
    Engine::Tweens()
        .CreateSequence()
        .Append(Engine::Tweens().To(get, set, FlashForwardColor, 0.2f))
        .Append(Engine::Tweens().To(get, set, defaultColor, 0.2f))
        .SetTarget(gameObject().InstanceId());
}

void SpriteButton::DoFlashLoop() {
    Engine::SpriteRenderer* renderer = GetCurrentSprite();
    if (!renderer) {
        Engine::Log::Info("No sprite", "DoFlash()");
        return;
    }
    Engine::Ref<Engine::SpriteRenderer> r(renderer);
    Engine::Ref<SpriteButton> self(this);
    auto get = [r] { return r ? r->color : Color{}; };
    auto set = [r](Color c) {
        if (r) r->color = c;
    };
    // Three passes of 1 each run towards the flash colour, restarting every time, so the last one
    // ends on it and a separate 0.5 fade has to lead back.
    Engine::Tweens()
        .To(get, set, FlashForwardColor, 1)
        .SetEase(Engine::Ease::OutSine)
        .SetLoops(3, Engine::LoopType::Restart)
        .SetId("DoFlashLoop")
        .SetTarget(gameObject().InstanceId())
        .OnComplete([self, get, set] {
            // The state and the default colour are read when the loop ends, so a colour set
            // meanwhile is used and a button in another state is not sent to its default.
            if (self && self->CurrentState == State::DEFAULT)
                Engine::Tweens()
                    .To(get, set, self->defaultColor, 0.5f)
                    .SetTarget(self->gameObject().InstanceId());
        });
}

// Swaps the image alone; CurrentState and colours stay as they are. An empty name means there is
// no pressed image to show.
void SpriteButton::RadioPressed() {
    if (SpriteForPressed.empty()) return;
    if (auto* r = GetCurrentSprite()) r->sprite = SpriteForPressed;
}

void SpriteButton::RadioUnPressed() {
    if (spriteForUnPressed.empty()) return;
    if (auto* r = GetCurrentSprite()) r->sprite = spriteForUnPressed;
}

void SpriteButton::OnPointerEnter(const Engine::PointerEventData&) {
    Rollover();
}

void SpriteButton::OnPointerExit(const Engine::PointerEventData&) {
    Rollout();
}

void SpriteButton::OnPointerClick(const Engine::PointerEventData&) {
    // A quick second click is the router's speed-up, not a press.
    if (auto* input = BW::InputCollectRaise::I())
        if (input->ShortSpeedUp()) return;
    Launched();
}

void UIButtonDefault::Start() {
    Engine::Button::Start();
    button = this;
    onClick.AddListener([] {});
}

void UIButtonDefault::DoStateTransition(Engine::SelectionState state, bool instant) {
    Engine::Button::DoStateTransition(state, instant);
    // Looked up on each transition, inactive children included; a button without a text still gets
    // its punch.
    auto* label = gameObject().GetComponentInChildren<Engine::UIText>(true);
    switch (state) {
    case Engine::SelectionState::Normal:
        if (label) label->color.a = 1;
        break;
    case Engine::SelectionState::Pressed: {
        // One punch at a time: a second one would start from a shrunken scale and keep it.
        if (punching_) break;
        punching_ = true;
        Engine::Ref<UIButtonDefault> self(this);
        // The offset is a fixed 0.05 on x and y, not a share as in DoPunchScale: a scale of 2 dips
        // towards 1.95 here, but to 1.9 there.
        Engine::Tweens()
            .Punch([self] { return self ? self->transform().localScale : Vec3{}; },
                   [self](Vec3 v) {
                       if (self) self->transform().localScale = v;
                   },
                   Vec3{-0.05f, -0.05f, 0}, 0.2f, 1, 0.5f)
            .SetTarget(gameObject().InstanceId())
            .OnKill([self] {
                if (self) self->punching_ = false;
            });
        break;
    }
    case Engine::SelectionState::Disabled:
        if (label) label->color.a = 0.3f;
        break;
    case Engine::SelectionState::Highlighted:
    case Engine::SelectionState::Selected:
        break;
    }
}

} // namespace SF
