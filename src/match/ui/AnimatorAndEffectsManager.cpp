// See AnimatorAndEffectsManager.h.
#include "match/ui/AnimatorAndEffectsManager.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"
#include "engine/render/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/ui/TrackView.h"

namespace SF {

namespace {

// Turns the effects named by the simulation into flashes, particles, sounds and animator changes
// on the figure whose index is `who`. Calls come in through Effect, which picks a method of one of
// the layers. The methods look the rig up by index, and delayed callbacks look it up again when
// they run. Timed work is mostly tagged with the manager's own id, so that binding or unbinding a
// match can drop it. The single manager registers itself when it wakes and signs off when it is
// destroyed.
constexpr Engine::Color kRed{1, 0.25f, 0.2f, 1};
constexpr Engine::Color kGreen{0.3f, 1, 0.35f, 1};
constexpr Engine::Color kYellow{1, 0.9f, 0.2f, 1};
constexpr Engine::Color kCyan{0.3f, 0.95f, 1, 1};
constexpr Engine::Color kBlack{0, 0, 0, 1};

// Built on first use and returned by reference, so Awake and OnDestroy can assign through it.
Engine::Ref<AnimatorAndEffectsManager>& Instance() {
    static Engine::Ref<AnimatorAndEffectsManager> instance;
    return instance;
}

} // namespace

// ---- highlight layer

void AnimatorAndEffectsManagerHighlightFx::EnterTrackState(int who) {
    Flash(who, Engine::Color::White(), 0.3f, 1);
}

void AnimatorAndEffectsManagerHighlightFx::ExitTrackState(int who) {
    Flash(who, kBlack, 0.3f, 1);
    // The last argument gives the animator a random speed, so figures leaving together do not
    // skate in step.
    ChangeState(who, AnimState::SIDE_SKATING, true);
}

void AnimatorAndEffectsManagerHighlightFx::HittingPrepareEnd(int who) {
    // The white blinking of HittingPrepare repeats without end, so it has to be killed by its id.
    if (const FigureRig* r = Rig(who)) Engine::Tweens().Kill(r->HittingPrepareId);
}

void AnimatorAndEffectsManagerHighlightFx::Hitting(int who) {
    FigureRig* r = RigOf(who);
    if (!r) return;
    // Value 0 drops a held upper-body pose, such as the one WallEffect leaves on, before the hit
    // is shown.
    ChangeUpperBodyOverride(who, 0, true);
    AddTrail(*r, "  -> Hitting");
    // While this is set, HittingPrepare returns at once, so a late wind-up cannot start blinking
    // over the hit. It clears after one tick, or after 0.3 seconds when no match is bound.
    r->DoingHit = true;
    After(MM ? MM->Params.TICK_TIME : 0.3f, [this, who] {
        if (FigureRig* rig = RigOf(who)) rig->DoingHit = false;
    });
    // The wind-up blinking ends before the red flash, otherwise its white flashes would keep
    // coming over it.
    Engine::Tweens().Kill(r->HittingPrepareId);
    Flash(who, kRed, 0.3f, 1);
    Play(who, Vfx::HitsGiven);
    PitchedSound("SKATER_HIT_GIVEN");
    Play(who, Vfx::Flash);
    Trigger(who, SfTrigger::HitGiven);
}

void AnimatorAndEffectsManagerHighlightFx::FlashCharacter(int who, float delay) {
    Flash(who, kRed, 0.3f, 1, delay);
}

void AnimatorAndEffectsManagerHighlightFx::FlashGreenCharacter(int who, float delay) {
    Flash(who, kGreen, 0.3f, 1, delay);
}

void AnimatorAndEffectsManagerHighlightFx::Highlight(int who) {
    FigureRig* r = RigOf(who);
    Engine::HighlightEffect* h = r ? r->HighlightController.Get() : nullptr;
    if (!h) return;
    h->StartTargetEffect();
    h->glowAmount = 1;
    // A negative value means that no width is stored. If the width rests at 0.2 and a second pulse
    // begins when it has reached 0.4, the stored 0.2 stays, so the grown width is never taken for
    // the original.
    if (r->HighlightOrig < 0) r->HighlightOrig = h->glowWidth;
    // Killed without completing: only the last pulse puts the width back.
    Engine::Tweens().Kill(r->HighlightId);
    Engine::Ref<Engine::HighlightEffect> ref(h);
    // The width grows from its present value to 0.5 in one second.
    Engine::Tweens()
        .To([ref] { return ref ? ref->glowWidth : 0.0f; },
            [ref](float w) {
                if (Engine::HighlightEffect* e = ref.Get()) e->glowWidth = w;
            },
            0.5f, 1)
        .SetId(r->HighlightId)
        .SetTarget(InstanceId())
        .OnComplete([this, who] {
            FigureRig* rig = RigOf(who);
            Engine::HighlightEffect* e = rig ? rig->HighlightController.Get() : nullptr;
            if (!e) return;
            // The width goes back and the glow goes out before the marker returns to -1, which
            // lets the next pulse store a width afresh.
            if (rig->HighlightOrig >= 0) e->glowWidth = rig->HighlightOrig;
            e->glowAmount = 0;
            rig->HighlightOrig = -1;
        });
}

void AnimatorAndEffectsManagerHighlightFx::BounceOrStunEffect(int who) {
    Flash(who, kYellow, 0.3f, 1);
    Play(who, Vfx::HitsReceived);
    PitchedSound("SKATER_HIT_RECEIVED");
    // Follow reads the state from the entity, so the simulation must have set it before it names
    // this effect.
    Follow(who, true); // stunned, unless exhausted
    Trigger(who, SfTrigger::HitReceived);
}

// ---- jammer layer

void AnimatorAndEffectsManagerJammer::JammerScored(int who) {
    // These particles loop, so they run until StopMessageParticles ends them.
    Play(who, Vfx::MessageParticles);
    After(1, [this, who] { Play(who, Vfx::Scored); });
}

void AnimatorAndEffectsManagerJammer::StopMessageParticles(int who, float delay) {
    After(delay, [this, who] { Stop(who, Vfx::MessageParticles); });
}

void AnimatorAndEffectsManagerJammer::Jump(int who, bool left) {
    // Value 4 is JUMP_EXTERNAL and 3 is JUMP_INTERNAL. The layer falls back to 0 by itself after
    // 0.2 seconds, while the splash waits for a whole tick.
    ChangeFullBody(who, left ? 4 : 3);
    Play(who, Vfx::Wind);
    Sound("MATCHACTION_JUMP");
    After(MM ? MM->Params.TICK_TIME : 0.3f, [this, who] { Play(who, Vfx::Splash); });
}

void AnimatorAndEffectsManagerJammer::JammerGuard(int who) {
    const SlidingEntity* j = EntityOf(who);
    if (!j) return;
    Flash(who, kGreen, 0.3f, 1);
    Play(who, Vfx::Highlight);
    Play(who, Vfx::HitsGiven);
    Sound("MATCHACTION_GUARD");
    const int slot = j->CurrentPosition.Slot;
    // Slots above 3 guard to the right and those below 3 to the left, so slot 5 gives right and
    // slot 1 gives left. Slot 3 is the middle, and only there is the coin tossed.
    Trigger(who, slot > 3 || (slot == 3 && !Coin()) ? SfTrigger::Guard_RIGHT : SfTrigger::Guard_LEFT);
    // There may be no enemy to react. If there is one, she leans to a random side.
    if (const SlidingEntity* enemy = j->GetClosestEnemy())
        Trigger(enemy->Id, Coin() ? SfTrigger::Slant_LEFT : SfTrigger::Slant_RIGHT);
}

void AnimatorAndEffectsManagerJammer::PrepareJammerSpeeding(int who) {
    Play(who, Vfx::PreparingSpeed);
    Play(who, Vfx::Highlight);
    // The preparing effect loops and needs this stop.
    After(2, [this, who] { Stop(who, Vfx::PreparingSpeed); });
    // Writes the animator's State alone: LatestState, which Bounce reads, and the playing speed
    // stay as they were.
    SetStateDirectly(who, AnimState::SPEED_UP);
}

void AnimatorAndEffectsManagerJammer::JammerSpeeding(int who, float duration) {
    Flash(who, kCyan, 2, 1);
    Play(who, Vfx::SpeedL);
    Play(who, Vfx::SpeedR);
    Sound("SKATER_SPEED");
    // Both speed trails loop, so this timer ends them. A reset that spares the speed effects
    // leaves them to it.
    After(duration, [this, who] {
        Stop(who, Vfx::SpeedL);
        Stop(who, Vfx::SpeedR);
    });
}

void AnimatorAndEffectsManagerJammer::JammerStun(int who, bool canFall) {
    const SlidingEntity* j = EntityOf(who);
    // Exhaustion outranks a stun: the figure keeps the exhausted pose and does not crouch.
    if (!j || j->AnimState == AnimState::EXHAUSTED) return;
    ChangeState(who, AnimState::STUNNED, false);
    // The coin is tossed only when a fall is allowed, so about half of those stuns crouch.
    if (canFall && Coin()) Trigger(who, SfTrigger::Crouch);
}

void AnimatorAndEffectsManagerJammer::JammerSpin(int who) {
    const SlidingEntity* j = EntityOf(who);
    if (!j) return;
    Play(who, Vfx::Spin);
    // Slot 3 counts as internal here, without the coin that JammerGuard tosses for it.
    Trigger(who, j->CurrentPosition.Slot > 3 ? SfTrigger::Spin_EXTERNAL : SfTrigger::Spin_INTERNAL);
}

// ---- blocker layer

void AnimatorAndEffectsManagerBlocker::BlockerStunEffect(int who, float duration, bool canFall) {
    const SlidingEntity* b = EntityOf(who);
    if (!b) return;
    Play(who, Vfx::Stun);
    Sound("SKATER_STUN");
    Flash(who, kYellow, 0.25f, 0.25f);
    // The particles, sound and flash above also show on an exhausted blocker, but her pose is left
    // alone.
    if (b->AnimState == AnimState::EXHAUSTED) return;
    SetStateDirectly(who, AnimState::STUNNED);
    if (canFall && Coin()) Trigger(who, SfTrigger::Crouch);
    // The stun's end: the picture follows the simulation's state then, whatever it is.
    After(duration, [this, who] {
        const SlidingEntity* s = EntityOf(who);
        // If the simulation still has her stunned, for example because a second stun came in
        // meanwhile, the pose and the particles stay. OvercomeStun can end them later.
        if (!s || s->AnimState == AnimState::STUNNED) return;
        Follow(who, true);
        Stop(who, Vfx::Stun);
    });
}

void AnimatorAndEffectsManagerBlocker::NoLongerExhausted(int who) {
    Play(who, Vfx::Skating);
    Follow(who, true); // idle, when she was exhausted
}

void AnimatorAndEffectsManagerBlocker::BombEffect(int who) {
    FigureRig* r = RigOf(who);
    if (!r) return;
    Trigger(who, SfTrigger::Bombing);
    if (Engine::GameObject* bomb = r->BombObject.Get()) {
        // Bind leaves the bomb object inactive, so it is shown before its particles are started
        // and hidden again a second later.
        bomb->SetActive(true);
        Play(who, Vfx::Bomb);
        Engine::Ref<Engine::GameObject> ref(bomb);
        After(1, [ref] {
            if (Engine::GameObject* o = ref.Get()) o->SetActive(false);
        });
    }
    Sound("SKATER_BOMB");
    Play(who, Vfx::Flash);
}

void AnimatorAndEffectsManagerBlocker::WallEffect(int who) {
    Play(who, Vfx::WallUp);
    Sound("SKATER_WALL_UP");
    // Value 1 is held, not pulsed: it stays until something writes 0, as Hitting, Dodge and
    // OvercomeStun do.
    ChangeUpperBodyOverride(who, 1, false);
}

void AnimatorAndEffectsManagerBlocker::LookAround(int who) {
    // Only a draw of 0 goes on, so the glance comes now and then and not on every call.
    if (Engine::Random::Presentation().Range(0, 12) != 0) return;
    Trigger(who, Coin() ? SfTrigger::LookAround_RIGHT : SfTrigger::LookAround_LEFT);
}

void AnimatorAndEffectsManagerBlocker::ScaredJump(int who) {
    FigureRig* r = RigOf(who);
    if (!r) return;
    // The hop rises 0.3 to 0.6 in 0.3 to 0.5 seconds. Both are drawn per figure, so blockers
    // startled together do not move as one.
    const float height = 0.3f + Between(0, 0.3f);
    const float up = 0.3f + Between(0, 0.2f);
    // A hop still running is cut, and the new one climbs from the height reached, because the
    // getter reads the current Hop.
    Engine::Tweens().Kill(r->HopId);
    // Both accessors go by index instead of holding a rig pointer, which would dangle once Bind
    // rebuilds the rigs.
    auto get = [this, who] {
        const FigureRig* rig = Rig(who);
        return rig ? rig->Hop : 0.0f;
    };
    auto set = [this, who](float v) {
        if (FigureRig* rig = RigOf(who)) rig->Hop = v;
    };
    Engine::Tweens()
        .To(get, set, height, up)
        .SetEase(Engine::Ease::OutSine)
        .SetId(r->HopId)
        .SetTarget(InstanceId())
        .OnComplete([this, who, get, set] {
            // The way down starts only when the rise is complete and takes the same id, so a new
            // hop can cut either half.
            if (const FigureRig* rig = Rig(who))
                Engine::Tweens()
                    .To(get, set, 0.0f, 0.3f)
                    .SetEase(Engine::Ease::InSine)
                    .SetId(rig->HopId)
                    .SetTarget(InstanceId());
        });
}

// ---- the manager: referees and the one entry

AnimatorAndEffectsManager* AnimatorAndEffectsManager::I() {
    // Null until a manager has woken and again after it is destroyed, so callers have to check.
    return Instance().Get();
}

void AnimatorAndEffectsManager::Awake() {
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("AnimatorAndEffectsManager DUPLICATED!");
        // The first manager keeps its place. The flag makes Effect ignore calls on this one for as
        // long as it still exists.
        duplicate_ = true;
        Engine::GameObject::Destroy(this);
        return;
    }
    Instance() = this;
}

void AnimatorAndEffectsManager::OnDestroy() {
    // The check keeps a duplicate's destruction from signing off the manager that is in use.
    if (Instance().Get() == this) Instance() = {};
}

void AnimatorAndEffectsManager::RefereeJamSetup(int who) {
    Tint(who, DarkOverlay());
    ChangeUpperBodyOverride(who, 0, true);
}

void AnimatorAndEffectsManager::RefereePoint(int who) {
    Tint(who, Greenish());
    // Value 2 is POINTING_LEAD on the upper-body override layer.
    ChangeUpperBodyOverride(who, 2, true);
    After(10, [this, who] { ChangeUpperBodyOverride(who, 0, true); });
}

// The meaning of `arg` depends on the effect: a delay for the flashes, FailedAction and
// StopMessageParticles, a duration for JammerSpeeding and BlockerStunEffect. `flag` allows a fall
// in the two stuns, and in StopFxs it says whether the speed trails stop too.
void AnimatorAndEffectsManager::Effect(Fx fx, int who, float arg, bool flag) {
    if (duplicate_) return;
    switch (fx) {
    case Fx::SetIdle:
        return SetIdle(who);
    case Fx::Exhausted:
        return Exhausted(who);
    case Fx::EnterTrackState:
        return EnterTrackState(who);
    case Fx::ExitTrackState:
        return ExitTrackState(who);
    case Fx::FlashCharacter:
        return FlashCharacter(who, arg);
    case Fx::FlashGreenCharacter:
        return FlashGreenCharacter(who, arg);
    case Fx::FailedAction:
        return FailedAction(who, arg);
    case Fx::Falling:
        return Falling(who);
    case Fx::Flying:
        Flying(who);
        // Flying also concerns the track, which moves the figure itself. The manager only dresses
        // the flight, and the track view may be absent.
        if (TrackView* t = TrackView::I()) t->FlyToBox(who);
        return;
    case Fx::OvercomeStun:
        return OvercomeStun(who);
    case Fx::StillStunned:
        return StillStunned(who);
    case Fx::BounceOrStunEffect:
        return BounceOrStunEffect(who);
    case Fx::Dodge:
        return Dodge(who);
    case Fx::HittingPrepare:
        return HittingPrepare(who);
    case Fx::HittingPrepareEnd:
        return HittingPrepareEnd(who);
    case Fx::Hitting:
        return Hitting(who);
    case Fx::Highlight:
        return Highlight(who);
    case Fx::TwistLeft:
        return TwistLeft(who);
    case Fx::TwistRight:
        return TwistRight(who);
    case Fx::SideSkate:
    case Fx::RefereeSkate:
        return SideSkate(who);
    case Fx::Skate:
        return Skate(who);
    case Fx::SetReady:
        return SetReady(who);
    case Fx::RefereeDefault:
        return ChangeState(who, AnimState::IDLE, true);
    case Fx::CompleteReenter: // a blocker side-skates on
    case Fx::Reenter:         // skating back on
        return Follow(who, true);
    case Fx::StopFxs:
        return StopFxsAnimResetSpeedAndStun(who, flag);
    case Fx::JammerJamSetup:
        return JammerJamSetup(who);
    case Fx::JammerScored:
        return JammerScored(who);
    case Fx::JumpLeft:
    case Fx::JumpRight:
        // Both jumps share one method, and the side comes from the effect's own name.
        return Jump(who, fx == Fx::JumpLeft);
    case Fx::JammerGuard:
        return JammerGuard(who);
    case Fx::PrepareJammerSpeeding:
        return PrepareJammerSpeeding(who);
    case Fx::JammerSpeeding:
        return JammerSpeeding(who, arg);
    case Fx::GoSkatingOrSideSkating:
    case Fx::JammerUpdateState:
        return GoSkatingOrSideSkating(who);
    case Fx::JammerExit:
    case Fx::BlockerExit:
        return ChangeState(who, AnimState::SIDE_SKATING, false);
    case Fx::JammerStun:
        return JammerStun(who, flag);
    case Fx::JammerSpin:
        return JammerSpin(who);
    case Fx::BlockerJamSetup:
        return BlockerJamSetup(who);
    case Fx::DefaultToSkating:
        return DefaultToSkating(who);
    case Fx::BlockerStunEffect:
        return BlockerStunEffect(who, arg, flag);
    case Fx::NoLongerExhausted:
        return NoLongerExhausted(who);
    case Fx::BombEffect:
        return BombEffect(who);
    case Fx::WallEffect:
        return WallEffect(who);
    case Fx::FoundMate:
        return FoundMate(who);
    case Fx::LookAround:
        return LookAround(who);
    case Fx::RefereeJamSetup:
        return RefereeJamSetup(who);
    case Fx::RefereePoint:
        return RefereePoint(who);
    case Fx::RefereeIsFriendly:
        return RefereeIsFriendly(who);
    case Fx::Bounce:
        // This effect and FocusOnBlocker ignore `who` and work on the home team.
        return Bounce();
    case Fx::FocusOnBlocker:
        return FocusOnBlocker();
    case Fx::PauseState:
        return PauseState(who);
    case Fx::RestoreState:
        return RestoreState(who);
    // Takes no figure: it restarts what PauseState stopped on all of them.
    case Fx::RestoreParticles:
        return RestoreParticles();
    case Fx::ScaredJump:
        return ScaredJump(who);
    case Fx::OutOfTrackVfx:
        return Play(who, Vfx::OutOfTrack);
    case Fx::StopMessageParticles:
        return StopMessageParticles(who, arg);
    case Fx::Greeting:
        return Trigger(who, SfTrigger::Greeting);
    // Listed so that the switch needs no default, which lets a compiler warn when a new Fx has no
    // case.
    case Fx::Count:
        return;
    }
}

} // namespace SF
