// See MatchDirector.h.
#include "match/ui/MatchDirector.h"

#include <algorithm>
#include <cmath>

#include "app/ui/CameraShake.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "framework/text/TFX.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchCameraParts.h"
#include "match/ui/MatchRoot.h"
#include "match/ui/MatchText.h"

namespace SF {

namespace {

// The slot is a function-local static, so it is built on first use and holds nothing until a
// director's Awake claims it.
Engine::Ref<MatchDirector>& Instance() {
    static Engine::Ref<MatchDirector> instance;
    return instance;
}

// The shot with the base's maxPriority is the one on air. An empty reference counts as not live.
bool IsLive(const Engine::Ref<Engine::VirtualCamera>& cam) {
    return cam && cam->priority == Director::maxPriority;
}

// An empty reference is ignored, and SetActive runs only on a real change, so callers may repeat
// the same request freely.
void SetShown(const Engine::Ref<Engine::GameObject>& o, bool shown) {
    if (Engine::GameObject* g = o.Get(); g && g->activeSelf() != shown) g->SetActive(shown);
}

bool Shown(const Engine::Ref<Engine::GameObject>& o) {
    return o && o->activeSelf();
}

// The same text is not set twice, which lets the read-out call this on every tick.
void SetText(const Engine::Ref<Engine::WorldText>& t, const std::string& value) {
    if (Engine::WorldText* w = t.Get(); w && w->text() != value) w->SetText(value);
}

} // namespace

// Null before the first Awake and again after that director's OnDestroy, so callers must test it.
MatchDirector* MatchDirector::I() {
    return Instance().Get();
}

// The first director to wake takes the slot. A later one marks itself, asks for its own object's
// destruction and returns before the base's Awake, so the first stays registered.
void MatchDirector::Awake() {
    if (Instance() && Instance().Get() != this) {
        duplicate_ = true;
        Engine::Log::Info("Director DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    Director::Awake();
}

void MatchDirector::Start() {
    // Start can still reach a duplicate that is waiting to be destroyed. It must not touch the
    // cameras or the split view.
    if (duplicate_) return;
    HideSplitObjects();
    // The top camera waits half a minute (plus its interval) into the scene.
    lastUsedTop = Engine::Time::time() + kTopFirstAfter;
    // Until the match day picks its first shot, the arena is seen whole.
    if (!current) ToCamera(DefaultCameraFAR1.Get());
    if (Engine::Camera* c = DefaultWorldCamera.Get()) orthographicSize = c->orthographicSize;
}

void MatchDirector::OnDestroy() {
    // Only the registered director empties the slot; a duplicate's end must leave the real one in
    // place.
    if (Instance().Get() == this) Instance() = {};
}

// Runs fn once after the delay, provided the director still exists. The callbacks passed here
// capture a bare `this`, so the test of self is what keeps them from running on a destroyed
// object. An id lets a caller cancel the call by name, as TurnOffSpot does.
void MatchDirector::After(float seconds, std::function<void()> fn, std::string_view id) {
    Engine::Ref<MatchDirector> self(this);
    Engine::Tweens()
        .DelayedCall(
            seconds,
            [self, fn = std::move(fn)] {
                if (self) fn();
            },
            id)
        .SetTarget(InstanceId());
}

float MatchDirector::NextDraw() {
    // The upper bound stays under 1, so the top camera's draw * 10 cuts down to 0..9 and never
    // reaches 10.
    return Draw ? Draw() : Engine::Random::Presentation().Range(0.0f, 0.9999999f);
}

// ---- the match day

void MatchDirector::Setup() {
    // This goes through Switch, so a locked camera keeps its shot; the split view is armed either
    // way.
    ToStadiumBackground();
    enabledSplit = true;
}

void MatchDirector::StartJam() {
    ToDefaultFar(true);
}

void MatchDirector::JamOver() {
    // The unlock must come first, since Switch refuses every change while the lock is on, for
    // instance during the top camera's four seconds.
    UnLockIt();
    ToStadiumBackground();
    TurnOffSpot(4);
}

void MatchDirector::StartJamSequence(bool tutorialFirst) {
    if (tutorialFirst)
        After(kStartJamAfterTutorial, [this] { StartJam(); });
    else
        StartJam();
}

void MatchDirector::FromSimulation(CameraCall call, int who, float seconds) {
    switch (call) {
    case CameraCall::TurnOffSpot:
        TurnOffSpot(seconds);
        return;
    case CameraCall::EnableSpot:
        EnableSpot();
        return;
    case CameraCall::UpdateJammerCameras: {
        MatchRoot* root = MatchRoot::I();
        MatchManager* mm = root ? root->MM() : nullptr;
        const SlidingEntity* e = mm ? mm->ById(who) : nullptr;
        // IsJammer is what makes the downcast valid. An unknown id, another kind of entity or a
        // scene with no match changes nothing.
        if (e && e->IsJammer()) UpdateCameras(static_cast<const Jammer&>(*e), false);
        return;
    }
    case CameraCall::HomeJammerExhausted:
        HomeJammerExhausted(seconds);
        return;
    case CameraCall::ShowExhaustionView:
        ShowExhaustion();
        return;
    case CameraCall::StartJam:
        StartJam();
        return;
    case CameraCall::Count:
        return;
    }
}

// Copies what the choices need into plain values, so they can run without a simulation. The
// jammer's team, its adversary and both pivots must exist; without a match manager the clock and
// the jam number stay 0.
MatchDirector::JammerView MatchDirector::ViewOf(const Jammer& j) {
    JammerView v;
    v.home = j.IsHome();
    v.inFightZone = j.IsInFightZone();
    v.comingInFightZone = j.IsComingInFightZone();
    v.leavingFightZone = j.IsLeavingFightZone();
    v.scoring = j.IsScoring();
    v.ownPivotFromJammer = j.TheTeam->GetPivot().DistanceFromFriendlyJammer;
    v.otherPivotFromEnemyJammer = j.TheTeam->GetAdversary().GetPivot().DistanceFromEnemyJammer;
    v.fromEnemyJammer = j.DistanceFromEnemyJammer;
    v.accruedSpeed = j.AccruedSpeed;
    v.speedingTicksLeft = j.GetRemainingSpeedingTicks();
    v.nickname = j.Nickname;
    if (const MatchManager* mm = j.MM) {
        v.jamClock = mm->Jam.RemaingSecondsOfJamInFieldPlay();
        v.jam = mm->NumberOfJamsCompleted;
    }
    return v;
}

void MatchDirector::UpdateCameras(const Jammer& j, bool forceCheck) {
    // Tested before ViewOf as well, so the away jammer's ticks build no view.
    if (!j.IsHome()) return;
    UpdateCameras(ViewOf(j), forceCheck);
}

void MatchDirector::UpdateCameras(const JammerView& j, bool forceCheck) {
    if (!j.home) return;
    // Clearing the stamp lets the interval test below pass at once, as long as the engine's time
    // is itself past kChoiceEvery.
    if (forceCheck) lastCheckChecked = 0;
    SpeedReadout(j);
    const float now = Engine::Time::time();
    // Only the choice of the main camera waits for the interval; the read-out and the split test
    // run on each call.
    if (now - lastCheckChecked > kChoiceEvery) {
        lastCheckChecked = now;
        ChangeMainCameraCheck(j);
    }
    CheckSpot(j);
}

void MatchDirector::SpeedReadout(const JammerView& j) {
    // A roll in progress owns the text until its callback clears the flag, and with neither split
    // camera active there is nothing to update.
    if (rolling || !(Shown(VirtualCameraJammerSplit) || Shown(VirtualCameraStrategySplit))) return;
    const float shown = 2 * j.accruedSpeed;
    // Small changes are skipped so the number does not flicker: from 8.0, a new value of 8.05 is
    // ignored and 8.3 goes on.
    if (std::fabs(latestAccruedSpedTo - shown) <= 0.1f) return;
    SetText(FocusedTitle, j.nickname);
    if (j.speedingTicksLeft >= 3) {
        SetText(FocusedStatsTitle, MatchText::T("FOCUSED_SPEED"));
        // Raised before the roll starts and lowered by its end callback. The callback holds a Ref
        // because the roll may outlast the director.
        rolling = true;
        Engine::Ref<MatchDirector> self(this);
        BW::TFX::RollToScore(
            FocusedStats.Get(), latestAccruedSpedTo, shown, shown >= latestAccruedSpedTo ? 0.2f : -0.2f,
            [self] {
                if (MatchDirector* d = self.Get()) d->rolling = false;
            },
            " M/S");
        latestAccruedSpedTo = shown * 0.5f;
    } else {
        // With fewer than three speeding ticks left, the heading and the number are blanked and
        // the next roll counts from 0. The nickname stays.
        SetText(FocusedStatsTitle, "");
        SetText(FocusedStats, "");
        latestAccruedSpedTo = 0;
    }
}

// Picks one shot, in this order: the top camera by chance, the close team shot when she comes in
// scoring, a far shot unless she is leaving the fight zone, and otherwise her own camera. A failed
// draw falls through to the later cases.
void MatchDirector::ChangeMainCameraCheck(const JammerView& j) {
    const float now = Engine::Time::time();
    if (j.inFightZone && j.scoring) {
        // Drawn only here, so a choice that never reaches this test never uses up a draw.
        const int roll = static_cast<int>(NextDraw() * 10);
        if (roll >= 7 && now - lastUsedTop > TopUsageInterval) {
            // A draw of 0.73 gives 7 and passes, 0.69 gives 6 and does not, so about three draws
            // in ten qualify once the interval is over.
            lastUsedTop = now;
            // Switch before locking: the other order would make Switch refuse the top shot. The
            // lock then holds it through the choices that come every two seconds.
            ToHomeJammerTop();
            LockIt();
            After(kTopLockSeconds, [this] { UnLockIt(); });
            return;
        }
    }
    if (j.scoring && j.comingInFightZone) {
        ToHomeTeamClose();
        nextFarIsAlternative = false;
    } else if (!j.leavingFightZone) {
        if (nextFarIsAlternative) {
            ToAlternativeFar(false);
            // Choices at about 0, 2 and 4 s stay on the alternative shot; the flag drops at 5 s,
            // so the one at about 6 s takes the default.
            After(kAlternativeFarFor, [this] { nextFarIsAlternative = false; });
        } else {
            ToDefaultFar(false);
        }
    } else {
        ToHomeJammer();
        // Remembered for later: once she has left the zone, the next far shot is the alternative
        // one.
        nextFarIsAlternative = true;
    }
}

void MatchDirector::CheckSpot(const JammerView& j) {
    // With her pivot 20 away, the split opens if the enemy jammer is 5 away but not if she is 8
    // away. The last case does not look at enabledSplit; EnableSpot tests it again and returns
    // when the split is not armed.
    if ((j.ownPivotFromJammer > 28 && enabledSplit) ||
        (j.ownPivotFromJammer > 15 && enabledSplit && j.fromEnemyJammer < 6) ||
        j.otherPivotFromEnemyJammer < 4)
        EnableSpot(j.jamClock, j.jam);
}

// ---- switches

void MatchDirector::Switch(Engine::VirtualCamera* cam, bool showEnvironment, std::function<void()> callback) {
    // A refused switch leaves the stands as they are too.
    if (currentIsLocked) return;
    // Set before ToCamera and whatever it decides, so asking for the shot already live still
    // updates the stands.
    showEnvironment ? ShowLayer(kEnvironment) : HideLayer(kEnvironment);
    ToCamera(cam, std::move(callback));
}

void MatchDirector::ToDefaultFar(bool showEnvironment, std::function<void()> callback) {
    Switch(DefaultCameraFAR1.Get(), showEnvironment, std::move(callback));
}

void MatchDirector::ToAlternativeFar(bool showEnvironment, std::function<void()> callback) {
    Switch(DefaultCameraFAR2.Get(), showEnvironment, std::move(callback));
}

void MatchDirector::ToHomeJammer(std::function<void()> callback) {
    Switch(HomeJammer.Get(), false, std::move(callback));
}

void MatchDirector::ToHomeJammerTop(std::function<void()> callback) {
    Switch(HomeJammerTop.Get(), false, std::move(callback));
}

void MatchDirector::ToHomeTeamClose(std::function<void()> callback) {
    Switch(HomeTeamClose.Get(), false, std::move(callback));
}

void MatchDirector::ToHomeJammerTutorial(std::function<void()> callback) {
    Switch(HomeJammerTutorial.Get(), false, std::move(callback));
}

void MatchDirector::ToStadiumBackground(std::function<void()> callback) {
    Switch(StadiumBackground.Get(), true, std::move(callback));
}

void MatchDirector::ToBenchCamera(std::function<void()> callback) {
    // This path does not use Switch, so it shows the stands itself. It lifts any lock, changes the
    // shot and locks again, in that order; the bench then stays until something unlocks the
    // director.
    ShowLayer(kEnvironment);
    TurnOffSpot(4);
    UnLockIt();
    ToCamera(BenchCamera.Get(), std::move(callback));
    LockIt();
}

void MatchDirector::EnterColiseum(std::function<void()> arrived) {
    // No callback is handed to Switch, so `arrived` has a single trigger, the timer below.
    Switch(EnterColiseumCamera.Get(), true, {});
    // Whether or not the camera could switch: the entrance waits on this call.
    if (arrived) After(kArrivalCallbackAfter, std::move(arrived));
}

void MatchDirector::ToEnterColiseum(std::function<void()> callback) {
    Switch(EnterColiseumCamera.Get(), true, std::move(callback));
}

void MatchDirector::SwitchMapView(std::function<void()> callback) {
    if (currentIsLocked || !FarCamera) return;
    // The first press goes to the map, the next one back. Only the way in uses the callback and
    // shows the stands.
    if (!IsLive(FarCamera)) {
        Switch(FarCamera.Get(), true, std::move(callback));
        return;
    }
    FarCamera->priority = 0;
    // Every other camera is at 0 too: the one below the map is the one it replaced.
    if (Engine::VirtualCamera* back = previous.Get(); back && back != FarCamera.Get()) {
        // The priorities are swapped by hand, so previous and current are swapped too; otherwise
        // ToPrevious and the shakes would work on the wrong shot.
        back->priority = maxPriority;
        previous = FarCamera;
        current = back;
    }
}

void MatchDirector::HomeJammerExhausted(float seconds) {
    // The return is scheduled from the switch's callback, so the time counts from when her camera
    // goes live. If the switch is refused, or she is already on screen, no return is scheduled.
    ToHomeJammer([this, seconds] { After(seconds, [this] { ToPrevious(); }); });
}

void MatchDirector::ShowExhaustion() {
    ToHomeJammer([this] { After(kExhaustionViewFor, [this] { ToPrevious(); }); });
}

void MatchDirector::ShowLayer(const std::string& layerName) {
    if (Engine::Camera* c = DefaultWorldCamera.Get()) c->ShowLayer(layerName);
}

void MatchDirector::HideLayer(const std::string& layerName) {
    if (Engine::Camera* c = DefaultWorldCamera.Get()) c->HideLayer(layerName);
}

void MatchDirector::LockFor(float seconds) {
    LockIt();
    After(seconds, [this] { UnLockIt(); });
}

// ---- split view

MatchDirector::Split MatchDirector::SplitShown() const {
    // Reads the split cameras, not the frame, so a closing split is still reported until
    // HideSplitObjects runs.
    if (Shown(VirtualCameraJammerSplit)) return Split::Jammer;
    if (Shown(VirtualCameraStrategySplit)) return Split::Strategy;
    return Split::None;
}

void MatchDirector::EnableSpot() {
    const MatchRoot* root = MatchRoot::I();
    const MatchManager* mm = root ? root->MM() : nullptr;
    // Without a match both values are 0.
    EnableSpot(mm ? mm->Jam.RemaingSecondsOfJamInFieldPlay() : 0, mm ? mm->NumberOfJamsCompleted : 0);
}

void MatchDirector::EnableSpot(float jamClock, int jam) {
    // One opening per arming: the flag stays down until TurnOffSpot's delay or Setup raises it.
    if (!enabledSplit) return;
    enabledSplit = false;
    // A new number cancels the late hide of an earlier close, which would otherwise switch off the
    // cameras opened here.
    ++spotGeneration_;
    // The coin is drawn only for a jam that has not had its jammer split.
    if (shownSplitJammerInJam_ != jam && NextDraw() > 0.5f && jamClock < kJammerSplitBelow) {
        // In a jam without a jammer split yet, a draw of 0.6 with 120 s left comes here. With 180
        // s left it takes the strategy split, though the draw is used up.
        SetShown(VirtualCameraJammerSplit, true);
        SetShown(CameraJammerSplit, true);
        SetShown(CameraJammerTextSplit, true);
        SetText(JammerSplitLabel, MatchText::T("JAMMER_HOME"));
        SetShown(VirtualCameraStrategySplit, false);
        SetShown(CameraStrategySplit, false);
        shownSplitJammerInJam_ = jam;
        // The jammer split closes itself; the strategy split has no timer here and stays until
        // TurnOffSpot is called.
        After(kJammerSplitFor, [this] { TurnOffSpot(1); });
    } else {
        SetShown(VirtualCameraStrategySplit, true);
        SetShown(CameraStrategySplit, true);
        // The other split is switched off by hand, because the generation change above may have
        // cancelled the hide that would have done it.
        SetShown(VirtualCameraJammerSplit, false);
        SetShown(CameraJammerSplit, false);
        SetShown(CameraJammerTextSplit, false);
    }
    const int generation = spotGeneration_;
    After(kSplitShowAfter, [this, generation] {
        // Any opening or closing since then has changed the number, and the frame must not appear
        // for a split that is gone.
        if (generation != spotGeneration_) return;
        SetShown(SplitCameraQuad, true);
        PlaySplitClip(true);
    });
}

void MatchDirector::TurnOffSpot(float seconds) {
    // The debug flag keeps the picture on screen, but the arming below goes on as usual.
    if (!DebugNeverTurnOffSpot) {
        ++spotGeneration_;
        PlaySplitClip(false);
        const int generation = spotGeneration_;
        // The objects outlive the closing clip (1 s against 0.35 s), so the picture can shrink
        // before its cameras go off.
        After(kSplitHideAfter, [this, generation] {
            if (generation == spotGeneration_) HideSplitObjects();
        });
    }
    // The last call decides when the split is armed again: JamOver's 4 s replaces a pending 1 s.
    // The kill must come before the new call, which has the same id. `seconds` sets this pause,
    // not the speed of closing.
    Engine::Tweens().Kill(kEnablingSplit);
    enabledSplit = false;
    After(
        seconds, [this] { enabledSplit = true; }, kEnablingSplit);
}

void MatchDirector::HideSplitObjects() {
    for (const auto* o : {&SplitCameraQuad, &VirtualCameraJammerSplit, &CameraJammerSplit,
                          &CameraJammerTextSplit, &VirtualCameraStrategySplit, &CameraStrategySplit})
        SetShown(*o, false);
    // Back to closed, so the next opening does not start from a half-open frame.
    openness_ = 0;
}

void MatchDirector::PlaySplitClip(bool forward) {
    // Two clips must never drive openness_ together, so the old one ends first. OutBack runs a
    // little past 1 before settling, which makes the opening picture briefly larger than
    // SplitRect.
    clip_.Kill();
    clip_ = TweenField(*this, &MatchDirector::openness_, forward ? 1.0f : 0.0f, kSplitClipSeconds)
                .SetEase(forward ? Engine::Ease::OutBack : Engine::Ease::InQuad);
}

// ---- shakes

void MatchDirector::ShakeCurrent(float delay, float duration) {
    Engine::VirtualCamera* cam = current.Get();
    // A camera without a CameraShake is refused before the flag is raised.
    if (shaking || !cam || !cam->gameObject().GetComponent<CameraShake>()) return;
    shaking = true;
    // The shot is fixed now, so a camera change during the delay does not move the shake to the
    // new one.
    Engine::Ref<Engine::VirtualCamera> shot(cam);
    After(delay, [shot, duration] {
        if (shot)
            if (auto* shake = shot->gameObject().GetComponent<CameraShake>())
                shake->ShakeCamera(kShakeIntensity, duration);
    });
    // With a delay of 0.5 and a duration of 1, the next shake is accepted after 1.5 s.
    After(delay + duration, [this] { shaking = false; });
}

void MatchDirector::Shake(float intensity, float seconds) {
    Engine::VirtualCamera* live = current.Get();
    CameraShake* shake = live ? live->gameObject().GetComponent<CameraShake>() : nullptr;
    // A shot without its own shaker falls back on the shared one. This path ignores `shaking`, so
    // it can overlap ShakeCurrent.
    if (!shake) shake = CameraShake::Instance();
    if (shake) shake->ShakeCamera(intensity, seconds);
}

// ---- the shell

void MatchDirector::ZoomOutLeavingScene(bool) {
    // The brain sets the arena camera's lens from the live shot every frame: a zoom of the camera
    // itself would be undone at once, and the cover hides the arena anyway.
}

void MatchDirector::ZoomInEnteringScene(float time, std::function<void()> callback) {
    // There is no zoom here, only its time: the callback runs after `time` as if one had played.
    if (callback) After(time, std::move(callback));
}

// ---- every frame

void MatchDirector::LateUpdate() {
    // The arena is drawn where the HUD is (its 16:9 viewport), the split inside it.
    const Engine::Rect view = HudCamera ? HudCamera->rect : Engine::Rect{0, 0, 1, 1};
    // Written each frame, so the arena follows any change of the HUD's viewport. Without a HUD
    // camera it fills the screen.
    if (Engine::Camera* arena = DefaultWorldCamera.Get()) arena->rect = view;
    // The split picture grows and shrinks about its centre with the frame's clip.
    const float k = std::max(0.0f, openness_);
    const Engine::Rect& r = SplitRect;
    // With a full view and k = 0.5, the width goes from 0.15625 to 0.0781 and the left edge from
    // 0.5677 to 0.6068, so the centre stays at 0.6458.
    const Engine::Rect inset{view.x + view.width * (r.x + r.width * (1 - k) / 2),
                             view.y + view.height * (r.y + r.height * (1 - k) / 2), view.width * r.width * k,
                             view.height * r.height * k};
    // Both cameras get the inset, so whichever split opens is already framed.
    for (const auto* o : {&CameraJammerSplit, &CameraStrategySplit})
        if (Engine::GameObject* g = o->Get())
            if (auto* camera = g->GetComponent<Engine::Camera>()) camera->rect = inset;
    if (Engine::GameObject* quad = SplitCameraQuad.Get()) quad->transform().localScale = {k, k, 1};
}

} // namespace SF
