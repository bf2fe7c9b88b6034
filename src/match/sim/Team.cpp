// A side's share of the tick: its situation (the team AI, then the computer coach when it runs the
// side), and the decisions of its skaters one at a time, the jammer first.
#include "match/sim/Team.h"

#include "match/sim/CPU.h"
#include "match/sim/MatchManager.h"
#include "match/sim/SlidingEntityAI.h"
#include "match/sim/TeamAI.h"

namespace SF {

void Team::Start(MatchManager& mm, bool home, Jammer& jammer, const std::array<Blocker*, 4>& blockers) {
    MM = &mm;
    Home = home;
    TheJammer = &jammer;
    Blockers = blockers;
    for (std::size_t i = 0; i < 4; ++i)
        all_[i] = Blockers[i];
    all_[4] = TheJammer;
}

void Team::JamSetup() {
    AIState = TeamAIState::SEARCHING_TACTICS;
    // The tick count restarts with every jam: a manoeuvre and every stamp compared with it start
    // again too, so nothing of the last jam (a scatter, a wall's row, a cool-down) leaks in.
    CurrentSpecialState = SpecialState::NONE;
    SpecialWallStartedAtTick = SpecialOpenUpStartedAtTick = 0;
    LastDoneSpeedUpAtTick = LastDoneSideJumpAtTick = LastDoneWallAtTick = LastDoneGetBehindAtTick = 0;
    LastDoneScatterAtTick = LastDoneDodgeAtTick = 0;
    CurrentFormationAdoptedAtTick = 0;
    LastBrawlingMoodAtTick = 0;
    BrawlingMood = false;
    BrawlingMoodRemaingTicks = 0;
    Bombed = false;
}

Team& Team::GetAdversary() const {
    return Home ? MM->Away : MM->Home;
}

Blocker& Team::ByRole(Blocker::Role role) const {
    for (Blocker* b : Blockers)
        if (b->MyRole == role) return *b;
    return *Blockers[0]; // unreachable: the match set-up refuses a side without every role
}

Blocker& Team::GetPackBlocker() const {
    Blocker& pivot = GetPivot();
    if (pivot.IsInGameAndPack()) return pivot;
    for (Blocker* b : Blockers)
        if (b->IsInGameAndPack()) return *b;
    return pivot;
}

bool Team::InFormation() const {
    return CurrentFormation == Formation::DIAMOND ? BlockerFormationAI::CheckDiamond(*this)
                                                  : BlockerFormationAI::CheckTriangle(*this);
}

int Team::BlockEnergyLevel() const {
    int level = 0;
    for (const Blocker* b : Blockers)
        level += static_cast<int>(b->CurrentEnergyUsage);
    return level + static_cast<int>(GetPivot().CurrentEnergyUsage);
}

void Team::ClearMovedAndCreateSuggestions() {
    movedOnes = 0;
    TeamAI::ComputeInBlockGravityCentre(*this);
    TeamAI::ComputeEnemyJammerClose(*this);
    TeamAI::ComputeWeAreBehind(*this);
    TeamAI::ComputeAndUpdateWaitingStrategyAndFormation(*this);
    if (AIState == TeamAIState::TACTIC_RUNNING_AI) CPU::CPUPlayer(*MM, *this);
}

void Team::DecideAndOverrideOne() {
    TowardsSlotAimedCount = 0;
    if (!Moved(*TheJammer)) {
        DoTickOne(*TheJammer);
        return;
    }
    std::array<Blocker*, 4> order = Blockers;
    MM->Shuffles().Shuffle(std::span<Blocker*>(order));
    for (Blocker* b : order)
        if (!Moved(*b)) {
            DoTickOne(*b);
            return;
        }
}

void Team::DoTickOne(SlidingEntity& skater) {
    movedOnes |= 1u << skater.Id;
    skater.JustMovedToOutside = false;
    skater.UpdateDecayableState();
    skater.ComputeStateAroundMe();
    if (MM->Debugging())
        skater.DebugInfoAdd(skater.Name + " XY: R " + std::to_string(skater.CurrentPosition.Row) + " S " +
                                std::to_string(skater.CurrentPosition.Slot) +
                                " ST: " + ToString(skater.StateInMatch),
                            false);
    skater.CreatePerformance();
}

} // namespace SF
