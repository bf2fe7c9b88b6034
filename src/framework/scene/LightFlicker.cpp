#include "framework/scene/LightFlicker.h"

#include "engine/Time.h"
#include "engine/render/Effects.h"
#include "framework/toolkit/PerlinNoise.h"

namespace BW {

void LightFlicker::Capture() {
    // The base is the light's intensity when the flicker is created; later changes by other code
    // do not move it.
    if (auto* light = gameObject().GetComponent<Engine::Light>()) {
        baseIntensity_ = light->intensity;
        captured_ = true;
    }
}

void LightFlicker::Awake() {
    Capture();
}

void LightFlicker::OnEnable() {
    minIntensity_ = baseIntensity_;
    maxIntensity_ = baseIntensity_ + addIntensity;
}

void LightFlicker::Update() {
    auto* light = gameObject().GetComponent<Engine::Light>();
    if (!light) return;
    if (!captured_) { // the light was added after the flicker
        Capture();
        OnEnable();
    }
    const float n = PerlinNoise(Engine::Time::time() * smoothFactor, 0);
    light->intensity = minIntensity_ + (maxIntensity_ - minIntensity_) * n;
}

} // namespace BW
