// The clickable sprite of the world-space screens: answers the pointer and the input contexts'
// focus, keeps one selected button for the whole game, recolours its tree by state, and plays the
// press and select sounds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

class SpriteButton : public BW::SpriteButtonBase, public Engine::PointerHandler {
  public:
    enum class State { DEFAULT = 0, SELECTED = 1, PRESSED = 2, DISABLED = 3, NONE = 4 };

    // Every button sound goes here; empty plays through SFAudioManager (tests put a recorder in).
    static inline std::function<void(const std::string& id)> PlaySound;

    Engine::Color RolloverColor = Engine::Color::White();
    Engine::Color RolloverColorForTexts = Engine::Color::White();
    Engine::Color DisabledColor{0.5f, 0.5f, 0.5f, 1};
    float InhibitTime = 1.1f;
    bool DisableText = false;
    std::string DisabledSprite;
    bool DoRollover = false;
    bool DoNotShowSelected = false;
    Engine::Ref<Engine::SpriteRenderer> Sprite;
    std::string SpriteForPressed;
    Engine::Ref<Engine::GameObject> SelectedMarker;
    bool ResponsiveMarker = false;
    bool InhibitSoundOnPressed = false;
    std::string PressedSoundID;
    std::string SelectedSoundID;
    Engine::Color SpecialDefaultColor = Engine::Color::White();
    bool UseSpecialColor = false;
    bool AlsoScaleOnLaunch = false;
    Engine::Color FlashForwardColor = Engine::Color::White();
    std::vector<Engine::Ref<Engine::GameObject>> DoNotRecolor;
    std::function<void()> onClick;
    State CurrentState = State::DEFAULT;

    // The button the whole game has selected, or null (also once it is destroyed).
    static SpriteButton* LastSelected() { return lastSelected.Get(); }

    // Throws std::runtime_error(name + " has no sprite!") when no renderer is found.
    void SetupOnAwake() override;
    void Launched() override { Launched(nullptr); }
    virtual void Launched(const std::function<void()>& callback);
    void Selected(bool forceRecolor) override;
    void UnSelected() override;
    virtual void Rollover();
    void Rollout();
    bool Disabled() const override { return disabled_; }

    void DoColorAccordingToState(bool forceRecolor);
    void DoPunchScale();
    void DoDisable();
    void DoEnable();
    void EnableOrDisable(bool enabled);
    void SetDefaultColor(Engine::Color color);
    Engine::Color GetDefaultColor() const { return defaultColor; }
    void DoFlash();
    void DoFlashLoop();
    void RadioPressed();
    void RadioUnPressed();
    Engine::SpriteRenderer* GetCurrentSprite();
    bool IsScalingDownUp() const { return scalingDownUp; }

    void OnPointerEnter(const Engine::PointerEventData&) override;
    void OnPointerExit(const Engine::PointerEventData&) override;
    void OnPointerClick(const Engine::PointerEventData&) override;

    // Forgets the selected button (tests, a new run).
    static void ResetStatics() { lastSelected = {}; }

  protected:
    void Awake() override;

  private:
    bool RecolorAllowed() const;
    void ColorTree(Engine::Color color, Engine::Color colorForTexts);
    void Play(const std::string& id, const char* fallback) const;

    static inline Engine::Ref<SpriteButton> lastSelected;
    bool disabled_ = false;
    std::string notDisabledSprite;
    std::string spriteForUnPressed;
    Engine::Color defaultColor = Engine::Color::White();
    Engine::Color defaultColorForTexts = Engine::Color::White();
    bool didAwake = false;
    float lastClickedOn = -1e9f;
    bool scalingDownUp = false;
    State latestStateRecolored = State::NONE;
};

// The engine's UI button with the game's feedback: a small punch on press, a dimmed label while
// disabled. LightImpact, CustomSound and RarelyClick are settings a scene may carry; the button
// itself does not act on them.
class UIButtonDefault : public Engine::Button {
  public:
    bool LightImpact = false;
    Engine::AudioClipRecord CustomSound{};
    bool RarelyClick = false;

  protected:
    void Start() override;
    void DoStateTransition(Engine::SelectionState state, bool instant) override;

  private:
    Engine::Ref<Engine::Button> button;
    bool punching_ = false;
};

} // namespace SF
