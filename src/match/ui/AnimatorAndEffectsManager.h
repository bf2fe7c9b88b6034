// The animation-and-effects manager of the match: the single entry of every effect the simulation
// names (Effect), built as a chain of layers over the common one, each adding a family of
// operations: the highlight (flashes, the glow pulse, hits given and received), the jammer's, the
// blockers' and, in the concrete manager, the referees'. One per match scene (static I); it sits
// on the track's object and rigs the figures the track makes.
//
//   AnimatorAndEffectsManagerHighlightFx   flashes, glow pulse, hits, enter and leave the track
//   AnimatorAndEffectsManagerJammer        set-up, score, jump, guard, sprint, stun, spin
//   AnimatorAndEffectsManagerBlocker       set-up, stun, re-entry, bomb, wall, look around, hop
//   AnimatorAndEffectsManager              the referees; Effect, the dispatch of every Fx
#pragma once

#include "match/sim/MatchPresentation.h"
#include "match/ui/AnimatorAndEffectsManagerCommon.h"

namespace SF {

class AnimatorAndEffectsManagerHighlightFx : public AnimatorAndEffectsManagerCommon {
  public:
    void SetIdle(int who) { ChangeState(who, AnimState::IDLE, false); }
    void Exhausted(int who) { ChangeState(who, AnimState::EXHAUSTED, true); }
    void EnterTrackState(int who);
    void ExitTrackState(int who);
    void HittingPrepareEnd(int who);
    void Hitting(int who);
    void FlashCharacter(int who, float delay);
    void FlashGreenCharacter(int who, float delay);
    // The glow pulse: a pulse started while one runs takes its place, and the width goes back to
    // the one the first remembered.
    void Highlight(int who);
    void BounceOrStunEffect(int who);
};

class AnimatorAndEffectsManagerJammer : public AnimatorAndEffectsManagerHighlightFx {
  public:
    void JammerJamSetup(int who) { ChangeState(who, AnimState::READY, true); }
    void JammerScored(int who);
    void StopMessageParticles(int who, float delay);
    void Jump(int who, bool left);
    void JammerGuard(int who);
    void PrepareJammerSpeeding(int who);
    void JammerSpeeding(int who, float duration);
    // The simulation has chosen between the two.
    void GoSkatingOrSideSkating(int who) { Follow(who, false); }
    void JammerStun(int who, bool canFall);
    void JammerSpin(int who);
};

class AnimatorAndEffectsManagerBlocker : public AnimatorAndEffectsManagerJammer {
  public:
    void BlockerJamSetup(int who) { SetStateDirectly(who, AnimState::IDLE); }
    void DefaultToSkating(int who) { Follow(who, true); }
    void BlockerStunEffect(int who, float duration, bool canFall);
    void NoLongerExhausted(int who);
    void BombEffect(int who);
    void WallEffect(int who);
    void FoundMate(int who) { ChangeUpperBodyOverride(who, 1, false); }
    void LookAround(int who);
    // A blocker startled by a bomb hops off the ground and back.
    void ScaredJump(int who);
};

class AnimatorAndEffectsManager final : public AnimatorAndEffectsManagerBlocker {
  public:
    static AnimatorAndEffectsManager* I();

    // One operation of the simulation: `arg` its duration or delay, `flag` its bool.
    void Effect(Fx fx, int who, float arg, bool flag);

    void RefereeJamSetup(int who);
    void RefereePoint(int who);
    void RefereeIsFriendly(int who) { Flash(who, {1, 0.92f, 0.3f, 1}, 10, 0.25f); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    bool duplicate_ = false;
};

} // namespace SF
