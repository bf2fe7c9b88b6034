// The arena's follow-lights: one pool of light on the floor under each jammer, dimmed while she is
// inside her own pack (her pivot within 6 of her) and bright again when she breaks out, each
// change a 2.5 s fade. A light follows an intermediate object (FollowObject) that stands where
// its skater is drawn (SkaterFocus, MatchCameraParts.h), and keeps its own height, as a spotlight
// over the floor.
//
//   FollowObjectOnPlane   a light over the floor following its object; Dim and Brighten
//   LightDirector         the scene's lights; the jammers' per-tick calls
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"

namespace SF {

class FollowObjectOnPlane : public Engine::Component {
  public:
    enum class LigthingState { BRIGHT = 0, DIMMED = 1 };
    static constexpr float kDimmedIntensity = 1;
    static constexpr float kFadeSeconds = 2.5f;

    Engine::Ref<Engine::GameObject> ToBeFollowed;
    float intensity = 0; // the light's intensity when it started
    LigthingState lState = LigthingState::BRIGHT;
    // The pool drawn on the floor; its alpha follows the light's intensity.
    Engine::Ref<Engine::SpriteRenderer> Pool;
    float PoolAlphaAtStart = 0.5f;

    void Dim(int who);
    void Brighten(int who);
    // The figure the followed object stands for, or -1.
    int FollowedSkater() const;
    Engine::Light* light() const;

  protected:
    void Start() override;
    void Update() override;

  private:
    void FadeTo(float value);
    Engine::Tween fade_;
};

class LightDirector : public Engine::Component {
  public:
    std::vector<Engine::Ref<FollowObjectOnPlane>> Lights;
    static LightDirector* I();

    void DimLights(int who);
    void BrightenLights(int who);
    // The simulation's per-tick call for a jammer.
    void JammerLights(int jammer, bool dim) { dim ? DimLights(jammer) : BrightenLights(jammer); }

  protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace SF
