// See MatchDirector.h.
#include "match/ui/MatchDirector.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"

namespace SF {

namespace {
Engine::Ref<MatchDirector>& Instance() {
    static Engine::Ref<MatchDirector> instance;
    return instance;
}
// World units of shake per unit of intensity.
constexpr float kShakeScale = 0.02f;
} // namespace

MatchDirector* MatchDirector::I() {
    return Instance().Get();
}

void MatchDirector::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("Director DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    DirectorServices::Awake();
}

void MatchDirector::OnDestroy() {
    if (Instance().Get() == this) Instance() = {};
}

void MatchDirector::ZoomOutLeavingScene(bool) {}

void MatchDirector::ZoomInEnteringScene(float time, std::function<void()> callback) {
    if (!callback) return;
    Engine::Tweens().DelayedCall(time, std::move(callback)).SetTarget(InstanceId());
}

void MatchDirector::EnterColiseum(std::function<void()> arrived) {
    // The arena's entry view is the fixed one: arrived at once (on the next pass, as a move would).
    if (arrived) Engine::Tweens().DelayedCall(0, std::move(arrived)).SetTarget(InstanceId());
}

void MatchDirector::Shake(float intensity, float seconds) {
    if (seconds <= 0) return;
    shakeIntensity_ = intensity;
    shakeLeft_ = shakeTotal_ = seconds;
}

void MatchDirector::ShakeCurrent(float delay, float seconds) {
    Engine::Ref<MatchDirector> self(this);
    Engine::Tweens()
        .DelayedCall(delay,
                     [self, seconds] {
                         if (MatchDirector* d = self.Get()) d->Shake(2, seconds);
                     })
        .SetTarget(InstanceId());
}

void MatchDirector::LockFor(float seconds) {
    locked_ = true;
    Engine::Ref<MatchDirector> self(this);
    Engine::Tweens()
        .DelayedCall(seconds,
                     [self] {
                         if (MatchDirector* d = self.Get()) d->locked_ = false;
                     })
        .SetTarget(InstanceId());
}

void MatchDirector::Unlock() {
    locked_ = false;
}

void MatchDirector::LateUpdate() {
    Engine::Camera* camera = Engine::Camera::main();
    if (!camera) return;
    Engine::Transform& t = camera->transform();
    if (!homeKnown_) {
        home_ = t.localPosition;
        homeKnown_ = true;
    }
    if (shakeLeft_ <= 0) return;
    shakeLeft_ -= Engine::Time::deltaTime();
    if (shakeLeft_ <= 0) {
        t.localPosition = home_;
        return;
    }
    // Visual only: drawn from the presentation stream.
    const float amount = shakeIntensity_ * kShakeScale * shakeLeft_ / shakeTotal_;
    Engine::Rng& rng = Engine::Random::Presentation();
    t.localPosition = {home_.x + rng.Range(-amount, amount), home_.y + rng.Range(-amount, amount), home_.z};
}

} // namespace SF
