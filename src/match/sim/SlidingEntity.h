// The figures on the track: SlidingEntityStats (the match and jam counters) -> SlidingEntityState
// (live state: cell, energy, stun, exhaustion, speed, the view of the neighbouring cells and the
// ideas) -> SlidingEntity (the actions and movement entry points) -> Jammer, Blocker, Referee.
//
// The simulation owns every figure for the whole match (MatchManager's fixed arrays), so figures
// point at each other, at their team and at the manager with plain pointers that never dangle.
// The match scene shows a figure by its Id.
//
// One cohesive chain, kept together: the three role classes are small and read the base state.
//
//   CellMemory            cells recently moved to (the idea values' memory)
//   SlidingEntityStats    counters
//   SlidingEntityState    state and its operations (SlidingEntity.cpp)
//   SlidingEntity         actions (SkaterActions.cpp), movement (SkaterMovement.cpp), view (SkaterAI.cpp)
//   Jammer, Blocker, Referee
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "framework/toolkit/TTRandom.h"
#include "match/sim/AIT.h"
#include "match/sim/TPM.h"

namespace SF {

class MatchManager;
class Team;
class JamStateAtTick;

// A memory of cells with the game's episode rule: a new cell starts at strength 1, every other
// remembered cell loses `decay` (single precision, by repeated subtraction) and is forgotten at 0
// or below; a cell already remembered goes back to 1 and keeps its place. Fixed room: with decay
// 0.1 at most ten cells are alive, so no move allocates.
class CellMemory {
  public:
    explicit CellMemory(float decay = 0.1f) : decay_(decay) {}
    void AddEpisode(RS cell);
    float EpisodeCurrentMemory(RS cell) const;
    int Count() const { return count_; }
    void Clear() { count_ = 0; }

  private:
    struct Entry {
        int hash = 0;
        float strength = 0;
    };
    float decay_;
    std::array<Entry, 16> entries_{};
    int count_ = 0;
};

class SlidingEntityStats {
  public:
    int HitsReceived = 0, HitsGiven = 0, FailedActions = 0, SuccessfulActions = 0, PointsScored = 0,
        PointsSuffered = 0;
    int JamWon = 0, JamLost = 0; // declared, never counted
    int JamHitsReceived = 0, JamHitsGiven = 0, JamFailedActions = 0, JamSuccessfulActions = 0,
        JamPointsScored = 0, JamPointsSuffered = 0;
    bool LowEnergyWarningForJam = false;
    bool DebugAI = false;

    void AddSuccessfulAction() { ++SuccessfulActions, ++JamSuccessfulActions; }
    void AddHitGiven() { ++HitsGiven, ++JamHitsGiven; }
    void AddHitReceived() { ++HitsReceived, ++JamHitsReceived; }
    void AddFailedAction() { ++FailedActions, ++JamFailedActions; }
    void AddPointsScored() { ++PointsScored, ++JamPointsScored; }
    void AddPointsSuffered() { ++PointsSuffered, ++JamPointsSuffered; }
    void StatsAndStaminaStartNewJam();
    BW::TT::FinNum GetMoraleCurrentGame() const;
    BW::TT::FinNum GetStaminaCurrentGame() const;
};

class SlidingEntityState : public SlidingEntityStats {
  public:
    enum class InMatchState : std::uint8_t {
        FREE_MOVEMENT = 0,
        RE_ENTERING = 1,
        GOING_TO_BOX = 2,
        WAITING_IN_BOX = 3
    };
    enum class EnergyUsage : std::uint8_t { LOW = 0, MEDIUM = 1, HIGH = 2 };
    enum class ANIMATOR_STATE : std::uint8_t {
        IDLE = 0,
        SKATING = 1,
        SPEED_UP = 2,
        STUNNED = 3,
        SIDE_SKATING = 5,
        EXHAUSTED = 6,
        READY = 7,
        FROZEN = 8,
        FALLING = 9,
        FLYING = 10
    };

    // ---- identity (set once at the match set-up)
    int Id = -1;
    std::string Name; // the figure's object name, unique in the match
    std::string Nickname;
    Team* TheTeam = nullptr;
    MatchManager* MM = nullptr;
    // The story character behind a skater; without one a skater has 9999 energy.
    bool HasCharacter = false;
    std::string CharacterID, ShortName, Nick;
    int SelfEsteem = 0;             // -3..+3
    std::string RotationId, MoveId; // timer ids "ROTATION_SE_" + Name and "MOVE_SE_" + Name

    // ---- live state
    int LapCompleted = 0;
    AIT::Direction LookingAt = AIT::Direction::FORWARD;
    int RemainingStunnedTicks = 0;
    int RemainingExhaustedTicks = 0;
    int TicksFromLastSped = 0;
    int LastTickSpedAt = 0;
    bool JustMovedToOutside = false;
    float DistanceFromEnemyJammer = 0, DistanceFromClosestEnemyInGame = 0, DistanceFromFriendlyJammer = 0;
    bool OutsidePack = false;
    InMatchState StateInMatch = InMatchState::FREE_MOVEMENT;
    float Energy = 0;
    float InitialEnergy = 0;
    float BonusBalance = 0;
    float SelfEsteemBonus = 0;
    EnergyUsage CurrentEnergyUsage = EnergyUsage::MEDIUM;
    float AccruedSpeed = 0;
    // Hits on this skater fail up to this tick. Reset at every jam set-up: the tick count restarts
    // there, and a guard from a late tick of the last jam must not shield the next one.
    int TickImmunityBoundary = 0;
    CellMemory RecentLocations{0.1f};
    int remainingSpeedingTicks = 0;
    std::array<AIT::DirectedCellState, 8> CellsState{};
    int CellsCount = 0;
    RS CurrentPosition;
    std::vector<AIT::Idea> Ideas; // room for 16 made at set-up
    std::optional<AIT::Direction> latestDirection;
    int LastDoneSpinningAtTick = 0;
    bool InvolvedInPerformance = false;
    float EnableDodgingAt = 0; // the dodge animation's pacing (ticks)
    bool DoingHit = false;     // the hit animation runs; set and cleared by the effects
    bool sfxSpeedLaunched = false;
    bool Shown = true;
    // A re-entry glide is under way (its completion returns her to free movement).
    bool ReenterPending = false;
    // The animation controller's "State" as the effects set it: the jammer's per-tick update
    // reads it, so it is simulation state, not only a picture.
    ANIMATOR_STATE AnimState = ANIMATOR_STATE::IDLE;
    ANIMATOR_STATE SavedAnimState = ANIMATOR_STATE::IDLE; // kept across a pause
    float somethingChanged = 0;
    SlidingEntityState* HitBy = nullptr;

    virtual ~SlidingEntityState() = default;
    virtual bool IsJammer() const { return false; }
    virtual bool IsBlocker() const { return false; }
    virtual bool IsReferee() const { return false; }

    bool IsHome() const;
    Team& GetOtherTeam() const;
    const JamStateAtTick& Jam() const;
    int Tick() const;

    class SlidingEntity* GetClosestEnemy() const;
    bool IsInFightZone() const;
    bool IsComingInFightZone() const;
    bool IsLeavingFightZone() const;
    bool IsBeyondEnemyBlockers() const;
    float GetEnergyAvailablePerc() const { return InitialEnergy != 0 ? Energy / InitialEnergy : 0; }
    void SetRemainingSpeedingTicks(int i);
    int GetRemainingSpeedingTicks() const { return remainingSpeedingTicks; }
    void CommonDecayableUpdate();
    void DecreaseJamStaminaEventuallyExhausted(float delta);
    void ExhaustedEffect();
    void SomethingChanged(float f);
    // The first cell of the view with that direction, or null (at the track's edges).
    const AIT::DirectedCellState* GetStateOrNull(AIT::Direction d) const;
    void ComputeStateAroundMe();
    // The usage level's per-tick loss (0.8 x HIGH while the story asks for low high consumption).
    float UsageLoss() const;
};

class SlidingEntity : public SlidingEntityState {
  public:
    // ---- the six role operations
    virtual void UpdateDecayableState() = 0;
    virtual void CreatePerformance() = 0;
    virtual void JamSetup() = 0;
    virtual void StunEffect(float duration, bool canFall) = 0;
    virtual void SpeedingEffect(float duration) = 0;
    virtual void WallEffect() = 0;

    // One-time set-up at the match start (energy, memory, lists).
    void SlidingSetup();

    // Free movement (a blocker's pack test is Blocker::IsInGameAndPack, named apart on purpose).
    bool IsInGame() const { return StateInMatch == InMatchState::FREE_MOVEMENT; }
    bool OutOfTrackOrTransient() const { return StateInMatch != InMatchState::FREE_MOVEMENT; }
    bool OutOfGame() const { return StateInMatch == InMatchState::WAITING_IN_BOX; }
    bool CanActNow() const {
        return StateInMatch == InMatchState::FREE_MOVEMENT && RemainingStunnedTicks <= 0 &&
               RemainingExhaustedTicks <= 0;
    }
    bool IsEffective() const {
        return StateInMatch == InMatchState::FREE_MOVEMENT && RemainingStunnedTicks == 0;
    }
    bool IsAheadOf(const SlidingEntity& other) const;
    float Power() const { return Energy; }
    void Stun(int ticks, bool canFall);
    bool OvercomeStunAndExhaustion();
    void Speeding();
    void WallUp() { WallEffect(); }
    void AccrueSpeed(float f);
    int DeltaMatch(float matchCompletedPerc) const;

    // ---- actions (SkaterActions.cpp)
    AIT::Performable Attempt(const AIT::Idea& idea);
    // The start of a role's turn: the stun and the rest count down; false (and the reason
    // logged) when she cannot reason this tick or is off the track.
    bool CanReasonThisTick();
    void LogNoPerformance();

    // ---- movement (SkaterMovement.cpp)
    void UpdateGridPositionAndOccupy();
    void MoveTo(RS to, bool moveToInhabited, float tickmultiplier, std::function<void()> callback,
                bool forceMove = false);
    void MoveToOutside(int row, float tickmultiplier);
    void BounceOrStun(int fromRow, int fromSlot, int forceStun);
    void TurnTowardsIntention(RS cell);
    void TurnTowardsIntention(AIT::Direction direction, float tickmultiplier);
    void SkaterLookAt(RS to, float rotTime);
    void StartTwist(RS to);
    void MoveToTheFreeSideOfIfPossible(const SlidingEntity& lookingAt);
    RS InnerSlot() const;
    RS OuterSlot() const;
    void Fly(std::function<void()> callback);
    void Fall();
    void ShowPlayer() { Shown = true; }
    void HidePlayer() { Shown = false; }
    void ShowSpecialMessage(std::string_view text, bool isKey, float seconds);
    void DebugInfoAdd(std::string_view log, bool isAI);
};

class Jammer : public SlidingEntity {
  public:
    enum class SpecialState : std::uint8_t { NONE = 0, SIDE_JUMPING = 1, HITTING = 2 };
    enum class SideJumpingState : std::uint8_t { NONE = 0, INTERNAL = 1, EXTERNAL = 2 };

    int AccruedSpeedingUp = 0;
    SpecialState CurrentSpecialState = SpecialState::NONE;
    int SpecialStartedAtTick = 0;
    SideJumpingState SideFlyState = SideJumpingState::NONE;
    int HitTries = 0;
    std::array<class Blocker*, 4> AllEnemyBlockers{};
    std::array<bool, 4> CandidatesToBePassed{}; // by index of AllEnemyBlockers
    int lapOfLatestPointGroupClosed = 0;
    bool lapToBeMarked = true;
    int passedOnFirstLoop = 0;

    bool IsJammer() const override { return true; }
    void UpdateDecayableState() override;
    void CreatePerformance() override;
    void JamSetup() override;
    void StunEffect(float duration, bool canFall) override;
    void SpeedingEffect(float duration) override;
    void WallEffect() override {}

    void CheckScoredPointThisTick();
    void Guard();
    void StartSpeedingUp();
    bool CanEndJam() const;
    bool IsScoring() const { return passedOnFirstLoop > 3; }
    int AvoidJammerInFront(RS furtherFF);
    int CandidatesLeft() const;
};

class Blocker : public SlidingEntity {
  public:
    enum class Role : std::uint8_t { PIVOT = 0, FIRST = 1, SECOND = 2, THIRD = 3 };

    Role MyRole = Role::PIVOT;
    bool ShownWallEffect = false;
    int ScatterRow = 0, ScatterSlot = 0;
    // In the pack. True at the start of every jam as well as of the match, so a pack that
    // emptied in one jam forms again in the next.
    bool inPack = true;

    bool IsBlocker() const override { return true; }
    void UpdateDecayableState() override;
    void CreatePerformance() override;
    void JamSetup() override;
    void StunEffect(float duration, bool canFall) override;
    void SpeedingEffect(float) override {}
    void WallEffect() override;

    void SetInPack() { inPack = true; }
    void SetNotInPack() { inPack = false; }
    bool IsInPack() const { return inPack; }
    // In the pack and in free movement: the pack, box, team AI and bomb test.
    bool IsInGameAndPack() const { return inPack && IsInGame(); }
};

class Referee : public SlidingEntity {
  public:
    enum class Role : std::uint8_t { FOLLOW_LEAD = 0, FOLLOW_TEAM = 1 };

    Role TheRole = Role::FOLLOW_LEAD;
    bool pointingToLead = false;
    bool theyPassedStart = false;

    bool IsReferee() const override { return true; }
    void UpdateDecayableState() override {}
    void CreatePerformance() override;
    void JamSetup() override;
    void StunEffect(float, bool) override {}
    void SpeedingEffect(float) override {}
    void WallEffect() override {}

    void MoveToInsideLane2(int row, float tickMultiplier, std::function<void()> callback);
    void PointToLead();
};

const char* ToString(SlidingEntityState::InMatchState s);

} // namespace SF
