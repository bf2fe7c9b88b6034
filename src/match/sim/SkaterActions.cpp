// Attempting an idea (the guard, the cost, the success roll: home skaters by their energy level
// and the cards in play, away skaters by the computer coach's block roll) and performing it
// afterwards (the move, the hit with its bounce, the statistics, the foul call of a failed hit).
#include <array>
#include <cmath>

#include "match/sim/CPU.h"
#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/SlidingEntityAI.h"

namespace SF {

using AIT::SuccessAction;
using EnergyUsage = SlidingEntityState::EnergyUsage;
using InMatchState = SlidingEntityState::InMatchState;

// Decides the outcome and charges the energy, but moves nobody. The draws come from the rules'
// stream in a fixed order (bypass, success, magic milk), so adding or reordering one changes every
// later roll of a seeded match.
AIT::Performable SlidingEntity::Attempt(const AIT::Idea& idea) {
    const int t = Tick();
    Dice& dice = MM->Rolls();
    bool bypass = false;
    // Drawn only against home victims. The draw is 0 to 10, so an AI_SMARTNESS of 7 ignores the
    // victim's immunity in 7 cases out of 11.
    if (idea.Victim && idea.Victim->IsHome()) bypass = dice.Range(0, 11) < MM->Params.AI_SMARTNESS;
    // Immunity counts only after tick 10 and includes its boundary: with a boundary of 20 a hit on
    // tick 20 is stopped and one on tick 21 gets through.
    const bool through = t <= 10 || !idea.Victim || bypass || idea.Victim->TickImmunityBoundary < t;
    bool success = false;
    if (through) {
        success = true;
        // Transfers and forced successes skip both the energy cost and the roll.
        if (!idea.HackedSuccess && idea.Action != SuccessAction::TRANSFER) {
            SomethingChanged(idea.EnergyCost);
            Energy -= idea.EnergyCost;
            if (IsHome()) {
                // The chances are 3 in 4 on HIGH (1, 2 or 3 drawn), 1 in 2 on MEDIUM and 1 in 4 on
                // LOW (only a 3).
                switch (CurrentEnergyUsage) {
                case EnergyUsage::HIGH:
                    success = dice.Range(0, 4) > 0;
                    break;
                case EnergyUsage::MEDIUM:
                    success = dice.Range(0, 2) > 0;
                    break;
                case EnergyUsage::LOW:
                    success = dice.Range(0, 4) >= 3;
                    break;
                }
                // Rescues a failed roll 3 times in 4. On LOW the total chance becomes 0.25 + 0.75
                // * 0.75, about 81 percent.
                if (!success && MM->Jam.UsingMagicMilk && dice.Range(0, 4) > 0) {
                    success = true;
                    ShowSpecialMessage("FEELING_MAGIC", true, 4);
                }
                // Comes last so that it overrides any failure; the draws above have still been
                // made.
                if (t < MM->Jam.Invincible30) success = true;
            } else {
                success = CPU::RandomWeightedByEffortBlock(*MM, *TheTeam);
            }
        }
        // Speed above 1 costs energy whether or not the action succeeded, transfers included, but
        // not when immunity stopped the attempt.
        if (AccruedSpeed > 1) Energy -= UsageLoss();
    } else {
        // Victim cannot be null here, because an idea without one always passes the guard above.
        idea.Victim->ShowSpecialMessage("MISS_MESSAGE", true, 4);
        Effects::Dodge(*idea.Victim);
    }
    if (MM->Debugging())
        DebugInfoAdd(std::string("\nCHOSEN: ") + std::string(idea.Theme) +
                         (success ? " succ. True" : " succ. False"),
                     true);
    // The idea goes along on failure too: Perform reads it from the result's Success member and
    // takes the outcome from IsSuccess.
    return {success, idea, AIT::FailureAction::STILL};
}

bool SlidingEntity::CanReasonThisTick() {
    // Called before the track test and on its own line, so that it also runs for a skater who is
    // off the track.
    const bool canReason = OvercomeStunAndExhaustion();
    if (canReason && !OutOfTrackOrTransient()) return true;
    LogNoPerformance();
    return false;
}

// Names one reason only, in the order stun, exhaustion, off the track.
void SlidingEntity::LogNoPerformance() {
    if (!MM->Debugging() || !DebugAI) return;
    if (RemainingStunnedTicks > 0)
        DebugInfoAdd("\nNO ACTION, STUNNED for " + std::to_string(RemainingStunnedTicks) + " by " +
                         (HitBy ? HitBy->Name : std::string("NO ONE")),
                     true);
    else if (RemainingExhaustedTicks > 0)
        DebugInfoAdd("\nNO ACTION, EXHAUSTED for " + std::to_string(RemainingExhaustedTicks), true);
    else if (OutOfTrackOrTransient())
        DebugInfoAdd(std::string("\nNO ACTION, ") + ToString(StateInMatch), true);
}

// Applies what Attempt decided. A success moves the performer or strikes the victim; a failure
// clears her speed and, for a hit, may end in a foul call.
void SlidingEntityAI::Perform(const AIT::Performable& r) {
    const AIT::Idea& idea = r.Success;
    SlidingEntity& p = *idea.Performer;
    SlidingEntity* v = idea.Victim;
    MatchManager& mm = *p.MM;
    JamStateAtTick& jam = mm.Jam;
    const int t = jam.TICK_NUMBER;
    p.InvolvedInPerformance = true;
    if (r.IsSuccess) {
        if (mm.Debugging()) p.DebugInfoAdd(std::string(" DONE ") + std::string(idea.Theme), true);
        // The theme text is the key here, so renaming it where the idea is created would silence
        // these messages. The variant is drawn from Looks, which leaves the rules' rolls
        // untouched.
        if (idea.Theme == "free lane for my jammer") {
            static constexpr std::array<const char*, 3> kAside{"MOVING_ASIDE_0", "MOVING_ASIDE_1",
                                                               "MOVING_ASIDE_2"};
            p.ShowSpecialMessage(kAside[static_cast<std::size_t>(mm.Looks().Range(0, 3))], true, 4);
        }
        switch (idea.Action) {
        case SuccessAction::HIT_TO_BOUNCE: {
            if (!v) break;
            p.AddSuccessfulAction();
            p.AddHitGiven();
            v->AddHitReceived();
            if (v->IsJammer() && v->IsHome()) ++jam.Feedback.HitsReceivedNotInGuard;
            v->HitBy = &p;
            v->InvolvedInPerformance = true;
            Effects::Hitting(p);
            // Both turn before the bounce, while CurrentPosition still holds the cells where they
            // met.
            p.TurnTowardsIntention(v->CurrentPosition);
            v->TurnTowardsIntention(p.CurrentPosition);
            v->BounceOrStun(idea.Row, idea.Slot, idea.HackedStun);
            if (idea.CallbackOnSuccess) idea.CallbackOnSuccess();
            break;
        }
        case SuccessAction::TRANSFER: {
            p.AddSuccessfulAction();
            const RS cell{idea.Row, idea.Slot};
            // Feeds the deduction in AdjustedValue. The cell remembered is the one aimed at, even
            // if MoveTo carries a fast jammer further.
            p.RecentLocations.AddEpisode(cell);
            if (idea.LookBackwards)
                p.TurnTowardsIntention(AIT::Direction::BACKWARDS, 1);
            else if (cell != p.CurrentPosition)
                p.TurnTowardsIntention(cell);
            // Must follow the turn, which works out its direction from the old CurrentPosition.
            // The callback runs when the glide ends, while that of a hit runs at once.
            p.MoveTo(cell, false, 1, idea.CallbackOnSuccess);
            if (p.IsJammer()) {
                auto& j = static_cast<Jammer&>(p);
                if (j.AccruedSpeed > 1 && j.DistanceFromClosestEnemyInGame < 3 &&
                    j.SideFlyState == Jammer::SideJumpingState::NONE &&
                    t > j.LastDoneSpinningAtTick + mm.Params.SPIN_EVERY) {
                    // The extra 0 to 2 ticks vary the gap. With SPIN_EVERY at 10, a spin on tick
                    // 40 with a draw of 2 stores 42, and the next can come on tick 53.
                    j.LastDoneSpinningAtTick = t + mm.Rolls().Range(0, 3);
                    Effects::Show(j, Fx::JammerSpin);
                }
            }
            break;
        }
        case SuccessAction::JOIN_WITH:
            break;
        }
        return;
    }
    // A failed action.
    p.AccruedSpeed = 0;
    p.AddFailedAction();
    Effects::Show(p, Fx::FailedAction);
    if (v) p.TurnTowardsIntention(v->CurrentPosition);
    if (idea.Action != SuccessAction::HIT_TO_BOUNCE || !v) return;
    Effects::Dodge(*v);
    // Slots 4 and 5 belong to the outer side, 1 to 3 to the inner. No foul is called while someone
    // is already going out on that side.
    const bool outer = p.CurrentPosition.Slot >= 4;
    if (outer ? jam.SomeoneGoingOutExternal : jam.SomeoneGoingOutInternal) return;
    if (p.IsHome() && jam.RefereeBecameFriendlyAtTick) return;
    const float f = mm.Rolls().Range(0.0f, 1.0f);
    // The end of the pause after the last foul. A duration of 10 and a last foul on tick 20 give
    // 33, so no foul before tick 34. From then on the draw decides, until the threshold has passed
    // as well: with 15, every failed hit that gets this far is a foul from tick 49.
    const float c = static_cast<float>(mm.Params.SITTING_PENALTY_DURATION_IN_TICKS) * 1.3f +
                    static_cast<float>(jam.LastSentToBoxAtTick);
    const float tf = static_cast<float>(t);
    const bool foul = (f < mm.Params.REFEREE_FOUL_SHARPNESS ||
                       c + static_cast<float>(mm.Params.REFEREE_FOUL_NEEDED_THRESHOLD) < tf) &&
                      c < tf;
    if (!foul) return;
    const bool homeJammer = p.IsJammer() && p.IsHome();
    // One skater at a time goes to the box, except that the home jammer is sent even when it is in
    // use.
    if (jam.SomeoneGoingOrSittingInBox && !homeJammer) return;
    p.StateInMatch = InMatchState::GOING_TO_BOX;
    jam.SomeoneGoingOrSittingInBox = true;
    // Restarts the pause computed above.
    jam.LastSentToBoxAtTick = t;
    if (homeJammer) mm.Out()->GlobalMessage("PLAYER_FOUL", p.Nickname, false);
    p.ShowSpecialMessage("FOUL_CAUGHT_ME", true, 4);
}

} // namespace SF
