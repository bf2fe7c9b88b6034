// The simulation's side of the animation-and-effects manager. Several of its operations write
// simulation state (the full effects reset clears stun, rest and speed; a hit received stuns; a
// hit given costs energy; the jammer's animation state decides whether her per-tick update
// restarts a sprint), so each operation here makes those writes and then tells the presentation
// by name. Whatever only changes the picture stays in the presentation.
#pragma once

#include "match/sim/MatchPresentation.h"
#include "match/sim/SlidingEntity.h"

namespace SF::Effects {

using Anim = SlidingEntityState::ANIMATOR_STATE;

// The presentation call alone.
void Show(SlidingEntity& s, Fx fx, float arg = 0, bool flag = false);
// "State" of the animation controller; nothing when it already holds it.
void ChangeState(SlidingEntity& s, Anim state);
// The full reset: with alsoResetStun the stun and the rest go to 0, with alsoNoSpeed the speed and
// the speeding ticks; a jammer's side jump in flight ends.
void StopFxsAnimResetSpeedAndStun(SlidingEntity& s, bool alsoNoSpeed, bool alsoResetStun);

void SetIdle(SlidingEntity& s);
void Exhausted(SlidingEntity& s);
void EnterTrackState(SlidingEntity& s);
void ExitTrackState(SlidingEntity& s);
void Falling(SlidingEntity& s);
void Flying(SlidingEntity& s);
void OvercomeStun(SlidingEntity& s);
void StillStunned(SlidingEntity& s);
// A hit received: the home jammer's stun becomes 1 tick, everybody else's grows by 2.
void BounceOrStunEffect(SlidingEntity& s);
void Dodge(SlidingEntity& victim);
// A hit given: costs HitCost energy (which may exhaust the hitter).
void Hitting(SlidingEntity& hitter);
void NoLongerExhausted(SlidingEntity& s);
void PauseState(SlidingEntity& s);
void RestoreState(SlidingEntity& s);

void JammerJamSetup(Jammer& j);
void Jump(Jammer& j, bool left);
void JammerGuard(Jammer& j);
void PrepareJammerSpeeding(Jammer& j);
void JammerSpeeding(Jammer& j, float duration);
void GoSkatingOrSideSkating(Jammer& j);
void JammerUpdateState(Jammer& j);
void JammerStun(Jammer& j, float duration, bool canFall);
void JammerExit(Jammer& j);

void BlockerJamSetup(Blocker& b);
void DefaultToSkating(Blocker& b);
void BlockerStunEffect(Blocker& b, float duration, bool canFall);
void Reenter(SlidingEntity& s);
void CompleteReenter(SlidingEntity& s);

} // namespace SF::Effects
