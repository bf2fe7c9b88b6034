/*
 * Fades the layers of a full-screen cover in and out, and raises or lowers the blur of panels
 * through their image's material. The static cover calls look up the one registered instance and
 * hand its layers to a shared fade helper, which cuts a layer's running tween before it sets a new
 * goal. The blur functions pair a tween on the colour filter with one on the material's size
 * property, and the second of these carries the callback. Tween callbacks check that their layer
 * or material still exists before they touch it.
 */
#include "framework/scene/CoveringFeatures.h"

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/toolkit/TTScreen.h"

namespace BW {

namespace {
constexpr const char* kSizeProperty = "_Size";
// The colour filter gets 90% of the blur time: with a blur of 0.5 s it is done after 0.45 s, ahead
// of the callback.
constexpr float kFilterShare = 0.9f;
} // namespace

void CoveringFeatures::Awake() {
    // A second instance only marks itself and leaves the registered one in place. The mark also
    // keeps its Start from switching on its particles.
    if (auto* existing = instance_.Get(); existing && existing != this) {
        duplicate_ = true;
        return;
    }
    instance_ = this;
    // Either layer may be missing from a scene's set-up.
    if (CoverColor) {
        CoverColor->gameObject().SetActive(true);
        CoverColor->color.a = 0;
    }
    if (auto* t = CoverTransform.Get(); t && CoverColor) TT::FitSpriteToCamera(t->transform(), *CoverColor);
}

void CoveringFeatures::Start() {
    if (!duplicate_ && CoverFx) CoverFx->gameObject().SetActive(true);
}

void CoveringFeatures::OnDestroy() {
    // Only the registered instance clears the slot, so destroying a duplicate does not take the
    // cover away from the static calls.
    if (instance_.Get() == this) instance_.Reset();
}

void CoveringFeatures::FadeLayer(const Engine::Ref<Engine::SpriteRenderer>& layer, float alpha,
                                 float seconds) {
    auto* sprite = layer.Get();
    if (!sprite) return;
    // Needed for the immediate branch too: a fade still running would overwrite the alpha written
    // there on its next step.
    Engine::Tweens().KillTarget(sprite->InstanceId());
    if (seconds <= 0) {
        sprite->color.a = alpha;
        return;
    }
    // The getter supplies the layer's present alpha as the start, so a fade to 0 requested at 0.5
    // covers half the distance in the full time.
    Engine::Tweens()
        .To([layer] { return layer ? layer->color.a : 0.0f; },
            [layer](float a) {
                if (auto* s = layer.Get()) s->color.a = a;
            },
            alpha, seconds)
        .SetTarget(sprite->InstanceId());
}

void CoveringFeatures::SetParticles(bool on) {
    auto* self = I();
    if (!self) return;
    if (auto* fx = self->CoverFx.Get()) {
        fx->gameObject().SetActive(on);
        if (on) fx->Play();
    }
}

void CoveringFeatures::CoveringIn() {
    auto* self = I();
    if (!self) {
        Engine::Log::Warning("CoveringFeatures.CoveringIn: no cover in this scene");
        return;
    }
    FadeLayer(self->CoverColor, 1, kFadeSeconds);
    // The vignette runs against the other layers: it drops to 0.9 while covered and returns to 1
    // in CoveringOut.
    FadeLayer(self->CoverVignette, kVignetteCovered, kFadeSeconds);
    SetParticles(true);
    FadeLayer(self->CoverSpecialBg, 1, kFadeSeconds);
}

void CoveringFeatures::CoverHardIn() {
    auto* self = I();
    if (!self) {
        Engine::Log::Warning("CoveringFeatures.CoverHardIn: no cover in this scene");
        return;
    }
    // Zero seconds selects the branch of FadeLayer that writes the alpha at once. The particles
    // are left as they were.
    FadeLayer(self->CoverColor, 1, 0);
    FadeLayer(self->CoverVignette, kVignetteCovered, 0);
    FadeLayer(self->CoverSpecialBg, 1, 0);
}

void CoveringFeatures::CoveringOut() {
    auto* self = I();
    if (!self) {
        Engine::Log::Warning("CoveringFeatures.CoveringOut: no cover in this scene");
        return;
    }
    FadeLayer(self->CoverColor, 0, kFadeSeconds);
    FadeLayer(self->CoverVignette, 1, kVignetteOutSeconds);
    SetParticles(false);
    FadeLayer(self->CoverSpecialBg, 0, kFadeSeconds);
}

Engine::Routine CoveringFeatures::FadeBlurBehindOut(float fadeTime) {
    float elapsed = 0;
    // The test includes equality, so a fadeTime of 0 still waits one frame, while a negative one
    // ends without waiting. With 0.25 s and frames of 0.1 s it ends in the third frame.
    while (elapsed <= fadeTime) {
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
}

// ---- blur panels ---------------------------------------------------------------------

namespace FF {
namespace {

void FadeFilter(Engine::UIImage* filter, float to, float seconds) {
    if (!filter) return;
    const Engine::Ref<Engine::UIImage> ref(filter);
    Engine::Tweens().KillTarget(filter->InstanceId());
    Engine::Tweens()
        .To([ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float a) {
                if (auto* f = ref.Get()) f->color.a = a;
            },
            to, seconds)
        .SetTarget(filter->InstanceId());
}

std::shared_ptr<Engine::Material> BlurMaterial(Engine::GameObject* blur) {
    auto* image = blur ? blur->GetComponent<Engine::UIImage>() : nullptr;
    if (!image || !image->material) {
        Engine::Log::Warning("FF: the blur panel has no image with a material");
        return nullptr;
    }
    return image->material; // shared on purpose: every panel on it blurs together
}

void TweenSize(const std::shared_ptr<Engine::Material>& m, float to, float seconds,
               std::function<void()> done) {
    const std::string id = std::string(kBlurTweenId) + m->name();
    Engine::Tweens().Kill(id);
    // The tween holds the material weakly so that it does not keep it alive; once the material is
    // gone, the getter gives 0 and the setter does nothing.
    std::weak_ptr<Engine::Material> weak = m;
    Engine::Tweens()
        .To(
            [weak] {
                auto mm = weak.lock();
                return mm ? mm->GetFloat(kSizeProperty) : 0.0f;
            },
            [weak](float v) {
                if (auto mm = weak.lock()) mm->SetFloat(kSizeProperty, v);
            },
            to, seconds)
        .SetId(id)
        .OnComplete(std::move(done));
}

} // namespace

void DoBlurPanel(Engine::GameObject* blur, Engine::UIImage* blurColorFilter, float maxBlur, float fadeTo,
                 float timeToBlur, std::function<void()> callback) {
    auto m = BlurMaterial(blur);
    // The filter does not depend on the material, so its fade starts even when there is nothing to
    // blur.
    FadeFilter(blurColorFilter, fadeTo, kFilterShare * timeToBlur);
    if (!m) {
        if (callback) callback();
        return;
    }
    // Blurring in restarts from 0, and the size is reset before the panel is shown so that it does
    // not appear with an older blur.
    m->SetFloat(kSizeProperty, 0);
    blur->SetActive(true);
    TweenSize(m, maxBlur, timeToBlur, [callback] {
        if (callback) callback();
    });
}

void EndBlurPanel(Engine::GameObject* blur, Engine::UIImage* blurColorFilter, float timeToUnBlur,
                  std::function<void()> callback) {
    auto m = BlurMaterial(blur);
    FadeFilter(blurColorFilter, 0, kFilterShare * timeToUnBlur);
    if (!m) {
        if (callback) callback();
        return;
    }
    const Engine::Ref<Engine::GameObject> ref(blur);
    // The panel stays visible until the blur has reached 0, and is hidden before the callback
    // runs. It is held by reference object because it may be destroyed during the tween.
    TweenSize(m, 0, timeToUnBlur, [ref, callback] {
        if (auto* b = ref.Get()) b->SetActive(false);
        if (callback) callback();
    });
}

} // namespace FF
} // namespace BW
