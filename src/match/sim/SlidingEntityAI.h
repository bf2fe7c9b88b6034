// What every skater's reasoning shares: adding ideas (move ideas are worth less towards a cell
// the skater has just been on), choosing one (the highest value; near-equal values tie and the
// tie is shuffled), a one-step move towards a cell, and the searches the team AI uses.
// The role rule sets are JammerAI (jammers) and BlockerAI (blockers and formations).
#pragma once

#include <string_view>

#include "match/sim/SlidingEntity.h"

namespace SF {

struct SlidingEntityAI {
    static float AdjustedValue(int row, int slot, float value, const SlidingEntity& se);
    static void AddTransfer(std::string_view theme, float value, BW::TT::FinNum difficulty, int row, int slot,
                            float energyCost, SlidingEntity& se, bool lookBackwards);
    static void AddHitToBounceAndStun(std::string_view theme, SlidingEntity& victim, float value,
                                      BW::TT::FinNum difficulty, int rowVictim, int slotVictim,
                                      float energyCost, SlidingEntity& se, bool forcedSuccess,
                                      int forcedStun);
    // Near-equality of idea values: within a millionth of the larger, or a few denormals apart.
    static bool ApproximatelyEqual(float v, float b);
    static void AttemptIdea(SlidingEntity& se);
    static void Perform(const AIT::Performable& r);
    // A move idea one step towards a cell; none when no step is free. A step longer than 1.6 for a
    // skater that is not a jammer breaks the step contract: it is logged and no idea is added.
    static void StepTowardsIdea(std::string_view theme, float value, SlidingEntity& se, int cRow, int cSlot,
                                RS towards);
    static int FindOptimalLaneForward(const JamStateAtTick& jam, RS current);
    static int CandidateSidewaysTowards(const JamStateAtTick& jam, RS current, int targetSlot);
    static bool IsNearOpponentJammer(const SlidingEntity& se);
};

struct JammerAI {
    static void CreateIdeas(Jammer& j);
    static int FindFreePivotStep(const Jammer& j, int s, int f);
};

struct BlockerAI {
    static void CreateIdeas(Blocker& b);
};

struct BlockerFormationAI {
    static bool CheckTriangle(const Team& team);
    static bool CheckDiamond(const Team& team);
    static void StepTowardsRecoverFormation(Blocker& b, bool enemyJammerCloseAndEffective,
                                            bool ourJammerCloseAndEffective);
    static void AlignToTriangle(Blocker& b, float value);
    static void AlignToDiamond(Blocker& b, float value);
};

} // namespace SF
