// The full-screen cover the match-day flow hides the arena behind (a colour layer, a vignette, a
// special background and particles), and the blur-panel pair.
//
//   CoveringFeatures::CoveringIn / CoverHardIn / CoveringOut   on the scene's instance
//   CoveringFeatures::FadeBlurBehindOut(t)                      a routine that only waits
//   FF::DoBlurPanel / EndBlurPanel                              blur strength and colour filter
#pragma once

#include <functional>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/render/Effects.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace BW {

class CoveringFeatures : public Engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kVignetteOutSeconds = 0.4f;
    static constexpr float kVignetteCovered = 0.9f;

    Engine::Ref<Engine::SpriteRenderer> CoverColor;
    Engine::Ref<Engine::ParticleEffect> CoverFx;
    Engine::Ref<Engine::SpriteRenderer> CoverVignette;
    Engine::Ref<Engine::SpriteRenderer> CoverSpecialBg;
    Engine::Ref<Engine::GameObject> CoverTransform;

    // The scene's instance (the first one created), or null.
    static CoveringFeatures* I() { return instance_.Get(); }

    // Each starts from where the layers are: a fade still running on a layer is cut first, so
    // the last request wins instead of two tweens fighting.
    static void CoveringIn();
    static void CoverHardIn();
    static void CoveringOut();
    // Ends in the first frame after more than fadeTime seconds of frame time have passed.
    static Engine::Routine FadeBlurBehindOut(float fadeTime);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    static void FadeLayer(const Engine::Ref<Engine::SpriteRenderer>& layer, float alpha, float seconds);
    static void SetParticles(bool on);

    static inline Engine::Ref<CoveringFeatures> instance_;
    bool duplicate_ = false;
};

namespace FF {

// The blur tweens of a material carry this id plus the material's name; a new call on the same
// material cuts the running one, so EndBlurPanel goes down from wherever DoBlurPanel got to.
inline constexpr const char* kBlurTweenId = "FF_BLUR_";

void DoBlurPanel(Engine::GameObject* blur, Engine::UIImage* blurColorFilter, float maxBlur, float fadeTo,
                 float timeToBlur, std::function<void()> callback = {});
void EndBlurPanel(Engine::GameObject* blur, Engine::UIImage* blurColorFilter, float timeToUnBlur,
                  std::function<void()> callback = {});

} // namespace FF
} // namespace BW
