// The state writes of the animation-and-effects operations, then the call to the presentation.
#include "match/sim/Effects.h"

#include "match/sim/MatchManager.h"

namespace SF::Effects {

// Every operation in this namespace reports through here. The skater goes out as her Id, so the
// presentation receives a number and not the simulation's object.
void Show(SlidingEntity& s, Fx fx, float arg, bool flag) {
    s.MM->Out()->Effect(fx, s.Id, arg, flag);
}

// A plain write with no report: a caller that wants the presentation told has to call Show itself.
void ChangeState(SlidingEntity& s, Anim state) {
    s.AnimState = state;
}

// The two flags work independently. Jump, JammerGuard and PrepareJammerSpeeding keep the speed and
// clear the stun; the two stun operations do the reverse. AnimState is left alone, so callers set
// it themselves.
void StopFxsAnimResetSpeedAndStun(SlidingEntity& s, bool alsoNoSpeed, bool alsoResetStun) {
    if (alsoResetStun) {
        s.RemainingStunnedTicks = 0;
        s.RemainingExhaustedTicks = 0;
    }
    if (alsoNoSpeed) {
        s.SetRemainingSpeedingTicks(0);
        s.AccruedSpeed = 0;
    }
    // A jump state set before this call is lost, so a caller starting a side jump has to set it
    // afterwards.
    if (s.IsJammer()) static_cast<Jammer&>(s).SideFlyState = Jammer::SideJumpingState::NONE;
    Show(s, Fx::StopFxs, 0, alsoNoSpeed);
}

void SetIdle(SlidingEntity& s) {
    ChangeState(s, Anim::IDLE);
    Show(s, Fx::SetIdle);
}

void Exhausted(SlidingEntity& s) {
    StopFxsAnimResetSpeedAndStun(s, true, true);
    ChangeState(s, Anim::EXHAUSTED);
    Show(s, Fx::Exhausted);
}

void EnterTrackState(SlidingEntity& s) {
    StopFxsAnimResetSpeedAndStun(s, true, true);
    Show(s, Fx::EnterTrackState);
}

void ExitTrackState(SlidingEntity& s) {
    StopFxsAnimResetSpeedAndStun(s, true, true);
    ChangeState(s, Anim::SIDE_SKATING);
    Show(s, Fx::ExitTrackState);
}

void Falling(SlidingEntity& s) {
    ChangeState(s, Anim::FALLING);
    Show(s, Fx::Falling);
}

void Flying(SlidingEntity& s) {
    ChangeState(s, Anim::FLYING);
    Show(s, Fx::Flying);
}

// Only STUNNED turns to IDLE; an exhausted skater keeps her state until NoLongerExhausted.
void OvercomeStun(SlidingEntity& s) {
    if (s.AnimState == Anim::STUNNED) ChangeState(s, Anim::IDLE);
    Show(s, Fx::OvercomeStun);
}

void StillStunned(SlidingEntity& s) {
    // EXHAUSTED outranks STUNNED, so a stun never hides that a skater is out of energy.
    if (s.AnimState != Anim::EXHAUSTED) ChangeState(s, Anim::STUNNED);
    Show(s, Fx::StillStunned);
}

void BounceOrStunEffect(SlidingEntity& s) {
    if (s.AnimState != Anim::EXHAUSTED) ChangeState(s, Anim::STUNNED);
    // Assigning instead of adding means hits cannot pile up on the home jammer: with 3 ticks left
    // she drops to 1, while anybody else goes from 3 to 5.
    if (s.IsJammer() && s.IsHome())
        s.RemainingStunnedTicks = 1;
    else
        s.RemainingStunnedTicks += 2;
    Show(s, Fx::BounceOrStunEffect);
}

void Dodge(SlidingEntity& victim) {
    const float tick = static_cast<float>(victim.Tick());
    // A dodge at tick 10 sets the next one to tick 12, so a call at tick 11 returns without
    // writing or showing anything.
    if (tick < victim.EnableDodgingAt) return;
    victim.EnableDodgingAt = tick + 2;
    Show(victim, Fx::Dodge);
}

void Hitting(SlidingEntity& hitter) {
    Show(hitter, Fx::Hitting);
    // The cost comes after the report, so any exhaustion it causes follows the hit in the order of
    // calls.
    hitter.DecreaseJamStaminaEventuallyExhausted(static_cast<float>(hitter.MM->Params.HitCost));
}

void NoLongerExhausted(SlidingEntity& s) {
    if (s.AnimState == Anim::EXHAUSTED) ChangeState(s, Anim::IDLE);
    Show(s, Fx::NoLongerExhausted);
}

// There is one saved slot: a second pause before RestoreState would save IDLE over the real state.
void PauseState(SlidingEntity& s) {
    s.SavedAnimState = s.AnimState;
    ChangeState(s, Anim::IDLE);
    Show(s, Fx::PauseState);
}

void RestoreState(SlidingEntity& s) {
    s.AnimState = s.SavedAnimState;
    Show(s, Fx::RestoreState);
}

// ---- jammer

void JammerJamSetup(Jammer& j) {
    StopFxsAnimResetSpeedAndStun(j, true, true);
    ChangeState(j, Anim::READY);
    Show(j, Fx::JammerJamSetup);
}

void Jump(Jammer& j, bool left) {
    StopFxsAnimResetSpeedAndStun(j, false, true);
    Show(j, left ? Fx::JumpLeft : Fx::JumpRight);
    // The timer holds a reference, so the jammer must outlive it. One tick later she returns to a
    // skating state chosen from her speed at that moment.
    j.MM->After(j.MM->Params.TICK_TIME, [&j] { GoSkatingOrSideSkating(j); });
}

void JammerGuard(Jammer& j) {
    StopFxsAnimResetSpeedAndStun(j, false, true);
    Show(j, Fx::JammerGuard);
}

void PrepareJammerSpeeding(Jammer& j) {
    StopFxsAnimResetSpeedAndStun(j, false, true);
    j.AnimState = Anim::SPEED_UP;
    Show(j, Fx::PrepareJammerSpeeding);
}

// The flag works as a latch: calls made while a sprint effect is running are ignored, and their
// duration does not extend it.
void JammerSpeeding(Jammer& j, float duration) {
    if (j.sfxSpeedLaunched) return;
    j.sfxSpeedLaunched = true;
    Show(j, Fx::JammerSpeeding, duration);
    j.MM->After(duration, [&j] {
        // Her state may have changed during the sprint, so it is tested again here; a stun or
        // exhaustion is kept. The latch opens in either case, or no later sprint could show its
        // effect.
        if (j.AnimState == Anim::SPEED_UP || j.AnimState == Anim::SIDE_SKATING) GoSkatingOrSideSkating(j);
        j.sfxSpeedLaunched = false;
    });
}

// With AccruedSpeed 1.5 and no speeding ticks she goes sideways; with 2.5, or with a speeding tick
// left, she skates forward, unless the enemy jammer is close.
void GoSkatingOrSideSkating(Jammer& j) {
    const bool side =
        j.GetOtherTeam().EnemyJammerClose || (j.AccruedSpeed < 2.1f && j.remainingSpeedingTicks <= 0);
    ChangeState(j, side ? Anim::SIDE_SKATING : Anim::SKATING);
    Show(j, Fx::GoSkatingOrSideSkating, 0, side);
}

// The tests run in sequence, each on the state the one before may have written, so a jammer taken
// out of SPEED_UP can still reach the sprint test below.
void JammerUpdateState(Jammer& j) {
    if (j.AnimState == Anim::IDLE || j.AnimState == Anim::SIDE_SKATING) GoSkatingOrSideSkating(j);
    if (j.AnimState == Anim::READY) GoSkatingOrSideSkating(j);
    if (j.AnimState == Anim::SPEED_UP && j.IsInFightZone()) GoSkatingOrSideSkating(j);
    // A sprint that runs beyond the opposing blockers starts again (and its reset clears a stun).
    if (j.remainingSpeedingTicks > 0 && j.IsBeyondEnemyBlockers() && j.IsLeavingFightZone() &&
        j.AnimState != Anim::SPEED_UP)
        PrepareJammerSpeeding(j);
    Show(j, Fx::JammerUpdateState);
}

void JammerStun(Jammer& j, float duration, bool canFall) {
    // The speed goes, but the stun and rest counters stay, since they measure the stun being
    // shown.
    StopFxsAnimResetSpeedAndStun(j, true, false);
    Show(j, Fx::JammerStun, duration, canFall);
    if (j.AnimState == Anim::EXHAUSTED) return;
    ChangeState(j, Anim::STUNNED);
    j.MM->After(duration, [&j] {
        // Only a jammer still stunned or side skating is released; one who became exhausted
        // meanwhile stays so.
        if (j.AnimState == Anim::STUNNED || j.AnimState == Anim::SIDE_SKATING) GoSkatingOrSideSkating(j);
    });
}

void JammerExit(Jammer& j) {
    ChangeState(j, Anim::SIDE_SKATING);
    StopFxsAnimResetSpeedAndStun(j, true, true);
    Show(j, Fx::JammerExit);
}

// ---- blockers

void BlockerJamSetup(Blocker& b) {
    StopFxsAnimResetSpeedAndStun(b, true, true);
    b.AnimState = Anim::IDLE;
    Show(b, Fx::BlockerJamSetup);
}

void DefaultToSkating(Blocker& b) {
    if (b.AnimState == Anim::IDLE || b.AnimState == Anim::READY) ChangeState(b, Anim::SIDE_SKATING);
    Show(b, Fx::DefaultToSkating);
}

// Unlike JammerStun this starts no timer, so STUNNED stays until another operation changes it.
void BlockerStunEffect(Blocker& b, float duration, bool canFall) {
    StopFxsAnimResetSpeedAndStun(b, true, false);
    Show(b, Fx::BlockerStunEffect, duration, canFall);
    if (b.AnimState == Anim::EXHAUSTED) return;
    b.AnimState = Anim::STUNNED;
}

// EnterTrackState resets stun and speed but does not write AnimState, so the SKATING set here
// survives it.
void Reenter(SlidingEntity& s) {
    ChangeState(s, Anim::SKATING);
    Show(s, Fx::Reenter);
    EnterTrackState(s);
}

void CompleteReenter(SlidingEntity& s) {
    if (s.IsBlocker()) ChangeState(s, Anim::SIDE_SKATING);
    Show(s, Fx::CompleteReenter);
}

} // namespace SF::Effects
