/*
 * Keeps the clocks behind the visual effects; nothing is drawn here. Update advances each timer by
 * the frame's delta time, and the getters turn the timers into states and intensities for whoever
 * draws. A particle effect goes from emitting to lingering to stopped, while a hit flash is
 * computed on demand from its elapsed time. Black-and-white filters join one process-wide list
 * while enabled, and CurrentWeight reduces that list to a single number.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <vector>

#include "engine/Time.h"

namespace Engine {

// ---- ParticleEffect ----

void ParticleEffect::Play() {
    autoPlayPending_ = false;
    // An effect whose last particles still linger is not emitting, so Play restarts it from time
    // 0.
    if (emitting_) return;
    emitting_ = true;
    playing_ = true;
    time_ = 0;
    lingering_ = 0;
}

void ParticleEffect::Stop(bool clear) {
    autoPlayPending_ = false;
    if (!playing_) return;
    // A second Stop during the lingering phase skips this block, so the countdown already running
    // is not stretched.
    if (emitting_) {
        emitting_ = false;
        lingering_ = std::max(0.0f, startLifetime);
    }
    if (clear || lingering_ <= 0) Clear();
}

void ParticleEffect::Clear() {
    autoPlayPending_ = false;
    emitting_ = false;
    playing_ = false;
    lingering_ = 0;
}

void ParticleEffect::OnEnable() {
    autoPlayPending_ = true;
}

// An effect on an object that goes inactive loses its particles.
void ParticleEffect::OnDisable() {
    Clear();
}

void ParticleEffect::Update() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        if (playOnAwake) Play();
        // The starting frame's delta is not counted: time_ stays 0 until the next update.
        return;
    }
    if (!playing_) return;
    const float dt = Time::deltaTime();
    if (emitting_) {
        time_ += dt;
        if (!looping && time_ >= duration) {
            emitting_ = false;
            lingering_ = std::max(0.0f, startLifetime);
            if (lingering_ <= 0) Clear();
        }
        return;
    }
    lingering_ -= dt;
    if (lingering_ <= 0) Clear();
}

// ---- HighlightEffect ----

void HighlightEffect::HitFX(Color color, float fadeOutSeconds, float initialIntensity) {
    hitColor_ = color;
    hitStart_ = std::max(0.0f, initialIntensity);
    hitFade_ = fadeOutSeconds;
    hitElapsed_ = 0;
    if (hitFade_ <= 0) hitStart_ = 0;
}

float HighlightEffect::hitIntensity() const {
    if (hitFade_ <= 0 || hitElapsed_ >= hitFade_) return 0;
    // Linear fade: a start of 1 over 2 seconds gives 0.75 after half a second.
    return hitStart_ * (1 - hitElapsed_ / hitFade_);
}

void HighlightEffect::StartTargetEffect() {
    targetLeft_ = std::max(0.0f, targetEffectDuration);
}

void HighlightEffect::Update() {
    const float dt = Time::deltaTime();
    if (hitFade_ > 0 && hitElapsed_ < hitFade_) hitElapsed_ += dt;
    if (targetLeft_ > 0) targetLeft_ = std::max(0.0f, targetLeft_ - dt);
}

// ---- BlackAndWhiteEffect ----

namespace {
// The enabled effects on active objects: read every frame, so no walk of the scene for them.
std::vector<Ref<BlackAndWhiteEffect>>& LiveBlackAndWhite() {
    static auto* live = new std::vector<Ref<BlackAndWhiteEffect>>;
    return *live;
}
} // namespace

void BlackAndWhiteEffect::OnEnable() {
    auto& live = LiveBlackAndWhite();
    // Erasing before adding keeps a single entry per effect, even if it is enabled twice in a row.
    std::erase(live, Ref<BlackAndWhiteEffect>(this));
    live.emplace_back(this);
}

void BlackAndWhiteEffect::OnDisable() {
    std::erase(LiveBlackAndWhite(), Ref<BlackAndWhiteEffect>(this));
}

float BlackAndWhiteEffect::CurrentWeight() {
    float w = 0;
    auto& live = LiveBlackAndWhite();
    std::erase_if(live, [](const Ref<BlackAndWhiteEffect>& e) { return !e.Get(); }); // destroyed
    for (const auto& ref : live)
        if (const BlackAndWhiteEffect* e = ref.Get(); e && e->isActiveAndEnabled())
            w = std::max(w, e->weight());
    return w;
}

} // namespace Engine
