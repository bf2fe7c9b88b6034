// Ideas and the choice among them, the one-step move idea and the team AI's searches.
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "match/sim/MatchManager.h"
#include "match/sim/Pack.h"
#include "match/sim/SlidingEntityAI.h"

namespace SF {

using AIT::SuccessAction;

// Perform adds the cell of each successful transfer to RecentLocations, and what that memory gives
// for a cell is taken off its value here. A larger memory of a cell makes going back there less
// attractive.
float SlidingEntityAI::AdjustedValue(int row, int slot, float value, const SlidingEntity& se) {
    return value - se.RecentLocations.EpisodeCurrentMemory({row, slot});
}

namespace {
AIT::Idea& NewIdea(SlidingEntity& se, std::string_view theme, SuccessAction action, int row, int slot,
                   float energyCost, float value, BW::TT::FinNum difficulty) {
    // The reference points into se.Ideas, so finish filling the idea before adding the next one.
    AIT::Idea& idea = se.Ideas.emplace_back();
    idea.Theme = theme;
    idea.Performer = &se;
    idea.Action = action;
    idea.Row = row;
    idea.Slot = slot;
    idea.EnergyCost = energyCost;
    idea.Value = value;
    idea.Difficulty = difficulty;
    return idea;
}
} // namespace

// Transfers compete with their value after the memory deduction; hits enter the same list with
// their raw value.
void SlidingEntityAI::AddTransfer(std::string_view theme, float value, BW::TT::FinNum difficulty, int row,
                                  int slot, float energyCost, SlidingEntity& se, bool lookBackwards) {
    NewIdea(se, theme, SuccessAction::TRANSFER, row, slot, energyCost, AdjustedValue(row, slot, value, se),
            difficulty)
        .LookBackwards = lookBackwards;
}

// Perform hands rowVictim and slotVictim on to BounceOrStun as the cell the push comes from. With
// forcedSuccess Attempt charges no energy and makes no roll, and a forcedStun above 0 replaces the
// bounce with a stun of that length.
void SlidingEntityAI::AddHitToBounceAndStun(std::string_view theme, SlidingEntity& victim, float value,
                                            BW::TT::FinNum difficulty, int rowVictim, int slotVictim,
                                            float energyCost, SlidingEntity& se, bool forcedSuccess,
                                            int forcedStun) {
    AIT::Idea& idea = NewIdea(se, theme, SuccessAction::HIT_TO_BOUNCE, rowVictim, slotVictim, energyCost,
                              value, difficulty);
    idea.Victim = &victim;
    idea.HackedSuccess = forcedSuccess;
    idea.HackedStun = forcedStun;
}

bool SlidingEntityAI::ApproximatelyEqual(float v, float b) {
    // The tolerance is a millionth of the larger magnitude, about 0.000006 for values near 6. The
    // tiny floor keeps it above zero, so that 0 and 0 pass the strict comparison below.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(v), std::fabs(b)),
                                     8 * std::numeric_limits<float>::denorm_min());
    return std::fabs(v - b) < tolerance;
}

// Picks the highest value, settles ties by a shuffle, and lets Attempt decide the outcome. The
// result is only queued on the jam; the move or hit itself happens in Perform.
void SlidingEntityAI::AttemptIdea(SlidingEntity& se) {
    if (se.Ideas.empty()) return;
    std::array<int, 32> best{};
    int count = 0;
    float bestValue = std::numeric_limits<float>::lowest();
    // Only the first 32 ideas compete, which keeps the writes to best inside the array.
    const int n = std::min(static_cast<int>(se.Ideas.size()), static_cast<int>(best.size()));
    for (int i = 0; i < n; ++i) {
        const float v = se.Ideas[static_cast<std::size_t>(i)].Value;
        if (v > bestValue) {
            // A higher value discards the ties collected so far. Values 2, 5, 5, 3 leave indices 1
            // and 2 in best.
            count = 0;
            best[static_cast<std::size_t>(count++)] = i;
            bestValue = v;
        } else if (ApproximatelyEqual(v, bestValue)) {
            best[static_cast<std::size_t>(count++)] = i;
        }
    }
    // Reached when no value compares as higher or equal, as with NaN.
    if (count == 0) {
        if (se.MM->Debugging()) se.MM->DebugLog("AI", se.Name, "NO IDEAS!!!");
        return;
    }
    // A single candidate costs no draw and two tied ones cost one, so the number of ties changes
    // how far the shuffle stream advances.
    se.MM->Shuffles().Shuffle(std::span<int>(best.data(), static_cast<std::size_t>(count)));
    const AIT::Idea& choice = se.Ideas[static_cast<std::size_t>(best[0])];
    const bool forwardRun = choice.Action == SuccessAction::TRANSFER && !choice.LookBackwards &&
                            TPM::IsBefore(se.CurrentPosition.Row, choice.Row);
    // This must come before Attempt, which charges extra energy for accrued speed above 1. Only a
    // transfer to a later row without looking backwards keeps the speed.
    if (!forwardRun) se.AccruedSpeed = 0;
    se.MM->Jam.AddPerformable(se.Attempt(choice));
}

void SlidingEntityAI::StepTowardsIdea(std::string_view theme, float value, SlidingEntity& se, int cRow,
                                      int cSlot, RS towards) {
    const RS step = TPM::StepTowardsAFreeOne(se.MM->Jam, cRow, cSlot, towards.Row, towards.Slot);
    // An unplaced step means there is nowhere to go, and no idea is added.
    if (!step.Placed()) return;
    const float distance = TPM::Distance({cRow, cSlot}, step);
    if (!se.IsJammer() && distance > 1.6f) {
        // A broken contract of the step: said loudly in development, and no idea comes of it.
        se.MM->DebugLog("AI", "From " + std::to_string(cRow) + " " + std::to_string(cSlot),
                        "Towards " + std::to_string(towards.Row) + "," + std::to_string(towards.Slot) +
                            " step " + std::to_string(step.Row) + "," + std::to_string(step.Slot) +
                            " distance " + std::to_string(distance));
        return;
    }
    // The step costs no energy, and because it looks backwards, choosing it resets the accrued
    // speed in AttemptIdea.
    AddTransfer(theme, value, BW::TT::FinNum::Zero, step.Row, step.Slot, 0, se, true);
}

// Scores the five slots of the next row: 6 minus the distance when the row after is free too, 3
// minus the distance when only the next row is, and 0 when the next cell is taken. At distance 1
// that gives 5, 2 and 0.
int SlidingEntityAI::FindOptimalLaneForward(const JamStateAtTick& jam, RS current) {
    const int r1 = TPM::GetNextRowOrder(current.Row), r2 = TPM::GetNextRowOrder(r1);
    std::array<AIT::WeightedRS, 5> weights{};
    for (int slot = 1; slot <= 5; ++slot) {
        float w = 0;
        if (JamHelper::IsSlotFree(jam, r1, slot))
            w = (JamHelper::IsSlotFree(jam, r2, slot) ? 6.0f : 3.0f) - TPM::Distance(current, {r1, slot});
        weights[static_cast<std::size_t>(slot - 1)] = {r1, slot, w};
    }
    return AIT::Best(weights).Slot;
}

// Moves one slot at most towards targetSlot. The current slot comes back both when she is already
// there and when the cell beside her is taken, so callers cannot tell the two apart.
int SlidingEntityAI::CandidateSidewaysTowards(const JamStateAtTick& jam, RS current, int targetSlot) {
    if (targetSlot > current.Slot &&
        JamHelper::IsSlotFree(jam, current.Row, TPM::GetMoreExternalSlot(current.Slot)))
        return TPM::GetMoreExternalSlot(current.Slot);
    if (targetSlot < current.Slot &&
        JamHelper::IsSlotFree(jam, current.Row, TPM::GetMoreInternalSlot(current.Slot)))
        return TPM::GetMoreInternalSlot(current.Slot);
    return current.Slot;
}

// Searches the neighbouring cells recorded in CellsState. A jammer who is stunned or not in free
// movement does not count as near, even when she is in one of them.
bool SlidingEntityAI::IsNearOpponentJammer(const SlidingEntity& se) {
    const Jammer* ej = se.TheTeam->EnemyJammer;
    for (int i = 0; i < se.CellsCount; ++i) {
        const AIT::CellState& c = se.CellsState[static_cast<std::size_t>(i)].Cell;
        if (c.Occupied() && c.LocationAndInhabitant.Inhabitant == ej)
            return ej->StateInMatch == SlidingEntityState::InMatchState::FREE_MOVEMENT &&
                   ej->RemainingStunnedTicks == 0;
    }
    return false;
}

} // namespace SF
