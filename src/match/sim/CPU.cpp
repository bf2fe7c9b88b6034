// The computer coach's orders and its block roll.
#include "match/sim/CPU.h"

#include <algorithm>

#include "match/sim/MatchManager.h"
#include "match/sim/Orders.h"
#include "match/sim/TeamAI.h"

namespace SF {

using Special = Team::SpecialState;

// A quest match takes precedence over training and gets the full bonus of 5 at once. Other matches
// climb by match number up to the same bonus: match 3 gives start + 3, match 9 gives start + 5.
int CPU::Smartness(const MatchManager& mm) {
    const int start = mm.Params.AI_SMARTNESS_START;
    if (mm.QuestMatchAI >= 1) return start + 5;
    if (mm.IsTraining) return start;
    return start + std::min(mm.MatchNumber, 5);
}

// True more often as AI_SMARTNESS rises and less often as the adversary's block energy rises. With
// smartness 5 and energy level 2, effort lies in 20 to 69 and the throw in 0 to 149.
bool CPU::RandomWeightedByEffortBlock(MatchManager& mm, const Team& side) {
    Dice& dice = mm.Rolls();
    const int effort = dice.Range(0, 50) + 5 * side.GetAdversary().BlockEnergyLevel() + 10;
    const int max = 100 + 10 * mm.Params.AI_SMARTNESS;
    const int thrown = dice.Range(0, max);
    return effort < thrown;
}

void CPU::CPUPlayer(MatchManager& mm, Team& side) {
    // Must come before the rolls below, which read AI_SMARTNESS from the shared parameters. A home
    // side plays with the value already there.
    if (!side.Home) mm.Params.AI_SMARTNESS = Smartness(mm);
    Jammer& j = *side.TheJammer;
    const int T = mm.Jam.TICK_NUMBER;
    const Team& other = side.GetAdversary();
    const RS ahead{TPM::GetNextRowOrder(j.CurrentPosition.Row), j.CurrentPosition.Slot};
    const bool someoneInFront = !TPM::GetRelativeState(mm.Jam, ahead, j).Empty();

    // The three results are increasingly likely, needing one success in one, two or three tries:
    // at an even chance, 0.5, 0.75 and 0.875. The || stops at the first success, so the number of
    // dice used varies.
    const bool b = RandomWeightedByEffortBlock(mm, side);
    const bool c = RandomWeightedByEffortBlock(mm, side) || RandomWeightedByEffortBlock(mm, side);
    const bool d = RandomWeightedByEffortBlock(mm, side) || RandomWeightedByEffortBlock(mm, side) ||
                   RandomWeightedByEffortBlock(mm, side);

    if (other.EnemyJammerClose && j.CurrentSpecialState == Jammer::SpecialState::NONE) {
        if (T > 100 && c && side.BombsAvailable > 0) {
            side.BombsAvailable = 0;
            Orders::DoBomb(mm, side, side.GetAdversary());
            // The bomb also counts as a dodge, so a guard cannot follow on the next tick: after a
            // bomb at tick 120 the earliest is 122.
            side.LastDoneDodgeAtTick = T;
        } else if (T > side.LastDoneDodgeAtTick + 1 && j.IsInGame() && j.DistanceFromClosestEnemyInGame < 2 &&
                   c) {
            j.Guard();
            side.LastDoneDodgeAtTick = T;
        } else if (someoneInFront && j.CanActNow() && T - side.LastDoneSideJumpAtTick > 20 && d) {
            side.LastDoneSideJumpAtTick = T;
            // Stun is cleared before the jump state is set, so the jump does not start under it.
            j.RemainingStunnedTicks = 0;
            j.OvercomeStunAndExhaustion();
            j.CurrentSpecialState = Jammer::SpecialState::SIDE_JUMPING;
            j.SpecialStartedAtTick = T;
        }
    }

    if (j.IsInGame() && T > 35 &&
        T - side.LastDoneSpeedUpAtTick >
            mm.Rolls().Range(mm.Params.AI_INITIATIVE_MIN_TICK, mm.Params.AI_INITIATIVE_MAX_TICK)) {
        // Leaves while the last spurt may still be running; 0 means she has not sped up yet. Both
        // returns here also skip the team manoeuvres for this tick.
        if (j.LastTickSpedAt != 0 && T - j.LastTickSpedAt <= mm.Params.MAX_SPEEDING_TURNS) return;
        j.StartSpeedingUp();
        side.LastDoneSpeedUpAtTick = T;
        return;
    }

    Blocker& pivot = side.GetPivot();
    const bool wallReady = side.CurrentSpecialState == Special::NONE && T > 50 &&
                           T - side.LastDoneWallAtTick > 50 + mm.Rolls().Range(20, 40) &&
                           side.EnemyJammerClose && pivot.IsInGameAndPack() &&
                           pivot.RemainingStunnedTicks == 0;
    if (wallReady && b) {
        side.LastDoneWallAtTick = T;
        side.CurrentSpecialState = Special::WALL;
        side.SpecialWallStartedAtTick = T;
        // Lets each blocker show the wall effect again in UpdateDecayableState.
        for (Blocker* x : side.Blockers)
            x->ShownWallEffect = false;
        side.SpecialStateReferenceRow = TeamAI::FindWallPosition(side);
        return;
    }
    // One manoeuvre at a time: a new one would overwrite the state of the one under way.
    if (side.CurrentSpecialState != Special::NONE) return;
    if (T < 26 || side.EnemyJammerClose) return;
    if (T - side.LastDoneGetBehindAtTick > 30 + mm.Rolls().Range(20, 40) &&
        !pivot.IsAheadOf(other.GetPivot())) {
        side.LastDoneGetBehindAtTick = T;
        side.CurrentSpecialState = Special::GET_BEHIND;
        pivot.ShowSpecialMessage("GET_BEHIND_TEAM", true, 4);
        for (Blocker* x : side.Blockers) {
            mm.Out()->Effect(Fx::FlashGreenCharacter, x->Id, 0, false);
            mm.Out()->Effect(Fx::FlashGreenCharacter, x->Id, 0.5f, false);
            mm.Out()->Effect(Fx::FlashGreenCharacter, x->Id, 1.0f, false);
        }
    }
}

} // namespace SF
