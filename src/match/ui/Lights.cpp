// See Lights.h.
#include "match/ui/Lights.h"

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "match/ui/MatchCameraParts.h"
#include "match/ui/TrackView.h"

namespace SF {

// ---- FollowObjectOnPlane

Engine::Light* FollowObjectOnPlane::light() const {
    return gameObject().GetComponent<Engine::Light>();
}

void FollowObjectOnPlane::Start() {
    // Taken before any fade, as Brighten returns to this value and the pool's alpha is scaled by
    // it.
    if (Engine::Light* l = light()) intensity = l->intensity;
    lState = LigthingState::BRIGHT;
}

void FollowObjectOnPlane::Update() {
    if (Engine::GameObject* t = ToBeFollowed.Get()) {
        const Engine::Vec3 at = t->transform().Position();
        Engine::Vec3 p = transform().Position();
        transform().SetPosition({at.x, at.y, p.z}); // over the floor, at its own height
    }
    Engine::SpriteRenderer* pool = Pool.Get();
    if (!pool) return;
    // A pool only under a skater on the track.
    const TrackView* track = TrackView::I();
    const int who = FollowedSkater();
    // Hidden as well when there is no track view or the followed object does not stand for exactly
    // one skater.
    pool->SetEnabled(track && who >= 0 && track->DrawnShown(who));
    // The test above zero guards the division. A light that started at 4 and is dimmed to 1 gives
    // 0.5 * 1 / 4 = 0.125.
    if (Engine::Light* l = light(); l && intensity > 0)
        pool->color.a = PoolAlphaAtStart * l->intensity / intensity;
}

// Goes from the followed object through its FollowObject to the SkaterFocus behind it. A missing
// link gives -1, and so does a focus on no skater or on several.
int FollowObjectOnPlane::FollowedSkater() const {
    const Engine::GameObject* followed = ToBeFollowed.Get();
    const auto* link = followed ? followed->GetComponent<FollowObject>() : nullptr;
    const Engine::GameObject* skater = link ? link->ToBeFollowed.Get() : nullptr;
    const auto* focus = skater ? skater->GetComponent<SkaterFocus>() : nullptr;
    if (!focus) return -1;
    const std::vector<int> ids = focus->Skaters();
    return ids.size() == 1 ? ids.front() : -1;
}

void FollowObjectOnPlane::FadeTo(float value) {
    Engine::Light* l = light();
    if (!l) return;
    // The running fade is stopped first, or two tweens would write the same intensity.
    fade_.Kill();
    fade_ = TweenField(*l, &Engine::Light::intensity, value, kFadeSeconds);
}

void FollowObjectOnPlane::Dim(int who) {
    // The state test lets this be called on every tick without restarting the fade.
    if (lState != LigthingState::BRIGHT || who < 0 || FollowedSkater() != who) return;
    FadeTo(kDimmedIntensity);
    // Set as the fade begins, not when it ends, so Brighten can turn it back halfway.
    lState = LigthingState::DIMMED;
}

void FollowObjectOnPlane::Brighten(int who) {
    if (lState != LigthingState::DIMMED || who < 0 || FollowedSkater() != who) return;
    FadeTo(intensity);
    lState = LigthingState::BRIGHT;
}

// ---- LightDirector

namespace {
Engine::Ref<LightDirector>& Instance() {
    static Engine::Ref<LightDirector> instance;
    return instance;
}
} // namespace

LightDirector* LightDirector::I() {
    return Instance().Get();
}

void LightDirector::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("LightDirector DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
}

void LightDirector::OnDestroy() {
    // Keeps a destroyed duplicate from clearing the registered director.
    if (Instance().Get() == this) Instance() = {};
}

void LightDirector::DimLights(int who) {
    // Every light is asked, and each one compares the skater with its own.
    for (const auto& l : Lights)
        if (FollowObjectOnPlane* light = l.Get()) light->Dim(who);
}

void LightDirector::BrightenLights(int who) {
    for (const auto& l : Lights)
        if (FollowObjectOnPlane* light = l.Get()) light->Brighten(who);
}

} // namespace SF
