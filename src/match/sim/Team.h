// One side of the bout: its jammer and four blockers, formation and moods, manoeuvre state,
// bombs, score and tick stamps, and its share of every tick (the side's situation, then one
// skater's decision at a time). The side AI (TeamAI) and the computer coach (CPU) act on it.
#pragma once

#include <array>
#include <cstdint>

#include "match/sim/SlidingEntity.h"

namespace SF {

class TeamData;

class Team {
  public:
    enum class Formation : std::uint8_t { PIVOT_TRIANGLE = 0, DIAMOND = 1 };
    enum class SpecialState : std::uint8_t { NONE = 0, OPEN_UP = 1, WALL = 2, GET_BEHIND = 3, SCATTER = 4 };
    enum class TeamAIState : std::uint8_t {
        SEARCHING_TACTICS = 0,
        TACTIC_RUNNING_PLAYER = 1,
        TACTIC_RUNNING_AI = 2
    };

    bool DebugAI = false;
    bool Home = false;
    const TeamData* Data = nullptr;
    Jammer* TheJammer = nullptr;
    std::array<Blocker*, 4> Blockers{};
    Formation CurrentFormation = Formation::PIVOT_TRIANGLE;
    int CurrentFormationAdoptedAtTick = 0;
    int InBlockGravityCentre = 0;
    bool EnemyJammerClose = false;
    bool WeAreBehind = false; // true when the side's blockers are mostly AHEAD (the name is kept)
    bool BrawlingMood = false;
    int BrawlingMoodRemaingTicks = 0;
    int LastBrawlingMoodAtTick = 0;
    int BombsAvailable = 0;
    bool Bombed = false;
    int Score = 0;
    TeamAIState AIState = TeamAIState::SEARCHING_TACTICS;
    Jammer* EnemyJammer = nullptr;
    SpecialState CurrentSpecialState = SpecialState::NONE;
    int SpecialWallStartedAtTick = 0, SpecialOpenUpStartedAtTick = 0, SpecialStateReferenceRow = 0;
    int LastDoneSpeedUpAtTick = 0, LastDoneSideJumpAtTick = 0, LastDoneWallAtTick = 0,
        LastDoneGetBehindAtTick = 0, LastDoneScatterAtTick = 0, LastDoneDodgeAtTick = 0;
    MatchManager* MM = nullptr;
    // Decided in this tick (by figure id) and slots already aimed at in this decision.
    std::uint32_t movedOnes = 0;
    std::array<int, 4> TowardsSlotAimedAlready{};
    int TowardsSlotAimedCount = 0;

    // Fills the side from its skaters (once, at the match set-up).
    void Start(MatchManager& mm, bool home, Jammer& jammer, const std::array<Blocker*, 4>& blockers);

    void JamSetup();
    void ClearMovedAndCreateSuggestions();
    void DecideAndOverrideOne();
    void DoTickOne(SlidingEntity& skater);

    Team& GetAdversary() const;
    Jammer& GetEnemyJammer() const { return *EnemyJammer; }
    // The first blocker of the role; a side set up without one is refused at the match set-up,
    // so these always answer.
    Blocker& GetPivot() const { return ByRole(Blocker::Role::PIVOT); }
    Blocker& GetFirst() const { return ByRole(Blocker::Role::FIRST); }
    Blocker& GetSecond() const { return ByRole(Blocker::Role::SECOND); }
    Blocker& GetThird() const { return ByRole(Blocker::Role::THIRD); }
    Blocker& GetPackBlocker() const;
    bool InFormation() const;
    int BlockEnergyLevel() const;
    // The four blockers in array order, then the jammer.
    const std::array<SlidingEntity*, 5>& GetAllTeam() const { return all_; }
    bool Moved(const SlidingEntity& s) const { return (movedOnes >> s.Id) & 1u; }

  private:
    Blocker& ByRole(Blocker::Role role) const;
    std::array<SlidingEntity*, 5> all_{};
};

} // namespace SF
