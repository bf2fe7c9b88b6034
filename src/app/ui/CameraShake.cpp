#include "app/ui/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"

namespace SF {

namespace {
// A handle, so a shake component gone with its scene reads as absent.
Engine::Ref<CameraShake> lastCreated;
} // namespace

CameraShake* CameraShake::Instance() {
    return lastCreated.Get();
}

void CameraShake::Awake() {
    lastCreated = this;
    camera_ = gameObject().GetComponent<Engine::VirtualCamera>();
}

Engine::CameraNoise* CameraShake::Noise(const char* where) {
    if (!noise_) noise_ = gameObject().GetComponent<Engine::CameraNoise>();
    if (!noise_) {
        Engine::Log::Error(std::string("CameraShake.") + where + ": \"" + name() +
                               "\" has no CameraNoise; add one beside its VirtualCamera to shake it",
                           "CameraShake");
    }
    return noise_.Get();
}

void CameraShake::ShakeCamera(float intensity, float time) {
    Engine::CameraNoise* noise = Noise("ShakeCamera");
    if (!noise) return;
    if (!std::isfinite(intensity) || !std::isfinite(time) || time <= 0) {
        // Nothing would lower the amplitude of a shake without a length: end it now instead.
        noise->amplitudeGain = 0;
        shakeTimer = shakeTimerTotal = startingIntensity = 0;
        return;
    }
    noise->amplitudeGain = intensity;
    shakeTimerTotal = time;
    startingIntensity = intensity;
    shakeTimer = time;
}

void CameraShake::Update() {
    if (shakeTimer <= 0) return;
    shakeTimer -= Engine::Time::deltaTime();
    Engine::CameraNoise* noise = Noise("Update");
    if (!noise) {
        shakeTimer = 0;
        return;
    }
    if (shakeTimer <= 0) {
        // Exactly still, however far the last frame overshot.
        noise->amplitudeGain = 0;
        return;
    }
    const float t = std::clamp(1 - shakeTimer / shakeTimerTotal, 0.0f, 1.0f);
    noise->amplitudeGain = Engine::Lerp(startingIntensity, 0.0f, t);
}

} // namespace SF
