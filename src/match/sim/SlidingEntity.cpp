// A figure's counters, its state and the energy model: the set-up energy, the per-tick spend,
// exhaustion and rest, stun, speed, the fight-zone tests and the cell memory.
#include "match/sim/SlidingEntity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Team.h"

namespace SF {

using InMatchState = SlidingEntityState::InMatchState;

// Carries a figure's energy through a match. SlidingSetup derives the starting amount from match
// length, role and self-esteem; CommonDecayableUpdate drains it and, at the role's limit, starts
// the exhaustion sequence; OvercomeStunAndExhaustion then counts the rest down and pays energy
// back. Teams, jam, parameters and output are all reached through MM, so that pointer must be set
// before set-up runs. ComputeStateAroundMe fills the neighbour view that GetStateOrNull reads, so
// it has to run again after a move.
const char* ToString(InMatchState s) {
    switch (s) {
    case InMatchState::FREE_MOVEMENT:
        return "FREE_MOVEMENT";
    case InMatchState::RE_ENTERING:
        return "RE_ENTERING";
    case InMatchState::GOING_TO_BOX:
        return "GOING_TO_BOX";
    case InMatchState::WAITING_IN_BOX:
        return "WAITING_IN_BOX";
    }
    return "?";
}

// ---- CellMemory

void CellMemory::AddEpisode(RS cell) {
    const int key = cell.Hash();
    int kept = 0;
    bool known = false;
    for (int i = 0; i < count_; ++i) {
        Entry e = entries_[static_cast<std::size_t>(i)];
        if (e.hash == key) {
            e.strength = 1.0f;
            known = true;
        } else {
            e.strength = e.strength - decay_; // single precision on purpose: ten moves forget a cell
            if (!(e.strength > 0)) continue;
        }
        entries_[static_cast<std::size_t>(kept++)] = e;
    }
    count_ = kept;
    // With all 16 places taken by living entries, a new cell is silently not remembered, which a
    // decay well below 0.1 could bring about.
    if (!known && count_ < static_cast<int>(entries_.size()))
        entries_[static_cast<std::size_t>(count_++)] = {key, 1.0f};
}

float CellMemory::EpisodeCurrentMemory(RS cell) const {
    const int key = cell.Hash();
    for (int i = 0; i < count_; ++i)
        if (entries_[static_cast<std::size_t>(i)].hash == key)
            return entries_[static_cast<std::size_t>(i)].strength;
    return 0;
}

// ---- stats

void SlidingEntityStats::StatsAndStaminaStartNewJam() {
    JamHitsReceived = JamHitsGiven = JamFailedActions = JamSuccessfulActions = JamPointsScored =
        JamPointsSuffered = 0;
    LowEnergyWarningForJam = false;
}

BW::TT::FinNum SlidingEntityStats::GetMoraleCurrentGame() const {
    if (SuccessfulActions > FailedActions) return BW::TT::FinNum::Three;
    return SuccessfulActions < FailedActions ? BW::TT::FinNum::One : BW::TT::FinNum::Two;
}

BW::TT::FinNum SlidingEntityStats::GetStaminaCurrentGame() const {
    if (HitsGiven > HitsReceived) return BW::TT::FinNum::Three;
    return HitsGiven < HitsReceived ? BW::TT::FinNum::One : BW::TT::FinNum::Two;
}

// ---- state

bool SlidingEntityState::IsHome() const {
    // A figure without a team counts as not home, so GetOtherTeam hands it the home team.
    return TheTeam && TheTeam == &MM->Home;
}
Team& SlidingEntityState::GetOtherTeam() const {
    return IsHome() ? MM->Away : MM->Home;
}
const JamStateAtTick& SlidingEntityState::Jam() const {
    return MM->Jam;
}
int SlidingEntityState::Tick() const {
    return MM->Jam.TICK_NUMBER;
}

// Enemies outside free movement are skipped, so the result is null when none is in it. The strict
// comparison keeps the earlier one in GetAllTeam order when two are equally near.
SlidingEntity* SlidingEntityState::GetClosestEnemy() const {
    SlidingEntity* best = nullptr;
    float bestDistance = 0;
    for (SlidingEntity* e : GetOtherTeam().GetAllTeam()) {
        if (e->StateInMatch != InMatchState::FREE_MOVEMENT) continue;
        const float d = TPM::Distance(CurrentPosition, e->CurrentPosition);
        if (!best || d < bestDistance) best = e, bestDistance = d;
    }
    return best;
}

namespace {
int RowsToCentre(const SlidingEntityState& s) {
    return TPM::GetMinimalPathBetweenRows(s.CurrentPosition.Row, s.GetOtherTeam().InBlockGravityCentre);
}
} // namespace

// Holds from 1 to 5 rows behind the other team's InBlockGravityCentre. On the centre's own row
// IsBefore is false, so she is in none of the three zones there.
bool SlidingEntityState::IsInFightZone() const {
    return RowsToCentre(*this) <= 5 &&
           TPM::IsBefore(CurrentPosition.Row, GetOtherTeam().InBlockGravityCentre);
}
bool SlidingEntityState::IsComingInFightZone() const {
    return RowsToCentre(*this) <= 11 &&
           TPM::IsBefore(CurrentPosition.Row, GetOtherTeam().InBlockGravityCentre);
}
bool SlidingEntityState::IsLeavingFightZone() const {
    return RowsToCentre(*this) <= 9 &&
           TPM::IsBefore(GetOtherTeam().InBlockGravityCentre, CurrentPosition.Row);
}

// A blocker level with her does not stop this from being true, but one ahead does even from the
// box, since StateInMatch is not looked at.
bool SlidingEntityState::IsBeyondEnemyBlockers() const {
    for (const Blocker* b : GetOtherTeam().Blockers)
        if (TPM::IsBefore(CurrentPosition.Row, b->CurrentPosition.Row)) return false;
    return true;
}

void SlidingEntityState::SetRemainingSpeedingTicks(int i) {
    remainingSpeedingTicks = i;
    if (i > 0) TicksFromLastSped = 0;
}

void SlidingEntityState::SomethingChanged(float f) {
    somethingChanged += std::fabs(f);
}

float SlidingEntityState::UsageLoss() const {
    const MatchParams& p = MM->Params;
    switch (CurrentEnergyUsage) {
    case EnergyUsage::LOW:
        return p.ENERGY_LOSS_AT_TICK_LOW;
    case EnergyUsage::MEDIUM:
        return p.ENERGY_LOSS_AT_TICK_MEDIUM;
    case EnergyUsage::HIGH:
        return MM->LowHighEnergyConsumption ? 0.8f * p.ENERGY_LOSS_AT_TICK_HIGH : p.ENERGY_LOSS_AT_TICK_HIGH;
    }
    return 0;
}

// Costs the usage loss plus a fixed 1; the fixed part goes last because that call also tests for
// exhaustion and must see the whole loss. With 2 speeding ticks left, TicksFromLastSped is 0 after
// the first call, 1 after the second and 2 after the third.
void SlidingEntityState::CommonDecayableUpdate() {
    Energy -= UsageLoss();
    if (remainingSpeedingTicks > 0) {
        --remainingSpeedingTicks;
        if (remainingSpeedingTicks > 0)
            TicksFromLastSped = 0;
        else
            ++TicksFromLastSped;
    } else {
        ++TicksFromLastSped;
    }
    DecreaseJamStaminaEventuallyExhausted(1);
}

void SlidingEntityState::DecreaseJamStaminaEventuallyExhausted(float delta) {
    Energy -= delta;
    // A jammer is spent at exactly 0, while the other roles may run into debt and still go on at
    // -50.
    const bool exhausted = IsJammer() ? Energy <= 0 : Energy < -50;
    if (!exhausted) return;
    auto& self = static_cast<SlidingEntity&>(*this);
    // The effect first, then the rest: the effect's full reset clears the rest ticks, and an
    // exhausted skater must sit them out before she recovers.
    ExhaustedEffect();
    RemainingExhaustedTicks = MM->Params.TICK_RESTING_TIME;
    self.ShowSpecialMessage("EXHAUSTED!!!", false, 4);
    if (IsJammer() && IsHome()) MM->Out()->Camera(CameraCall::HomeJammerExhausted, Id, 4);
    MM->After(5, [mm = MM, &self] { mm->Jam.EndByExhaustion(self); });
}

void SlidingEntityState::ExhaustedEffect() {
    AccruedSpeed = 0;
    remainingSpeedingTicks = 0;
    Effects::Exhausted(static_cast<SlidingEntity&>(*this));
}

const AIT::DirectedCellState* SlidingEntityState::GetStateOrNull(AIT::Direction d) const {
    // Entries past CellsCount may be left over from an earlier cell, so the array's size must not
    // bound this search.
    for (int i = 0; i < CellsCount; ++i)
        if (CellsState[static_cast<std::size_t>(i)].Towards == d)
            return &CellsState[static_cast<std::size_t>(i)];
    return nullptr;
}

// Needs TheTeam and its TheJammer set. The enemy jammer may be absent, and her distance is then 0,
// the same as for a shared cell.
void SlidingEntityState::ComputeStateAroundMe() {
    const Team& other = GetOtherTeam();
    DistanceFromEnemyJammer =
        TheTeam->EnemyJammer ? TPM::Distance(CurrentPosition, TheTeam->EnemyJammer->CurrentPosition) : 0;
    DistanceFromFriendlyJammer = TPM::Distance(CurrentPosition, TheTeam->TheJammer->CurrentPosition);
    const int r = CurrentPosition.Row, s = CurrentPosition.Slot;
    // The two sides differ: 5 rows behind the centre is still inside, 1 row ahead of it is
    // outside.
    OutsidePack = TPM::GetMinimalPathBetweenRows(r, other.InBlockGravityCentre) > 5 ||
                  TPM::IsBefore(other.InBlockGravityCentre, r);
    // Stays at the largest float when no enemy is in free movement, so a test for a close enemy
    // fails.
    DistanceFromClosestEnemyInGame = std::numeric_limits<float>::max();
    for (const SlidingEntity* e : other.GetAllTeam())
        if (e->StateInMatch == InMatchState::FREE_MOVEMENT)
            DistanceFromClosestEnemyInGame =
                std::min(DistanceFromClosestEnemyInGame, TPM::Distance(CurrentPosition, e->CurrentPosition));

    using D = AIT::Direction;
    CellsCount = 0;
    const JamStateAtTick& jam = MM->Jam;
    auto add = [&](int row, int slot, D d) {
        CellsState[static_cast<std::size_t>(CellsCount++)] = {TPM::GetRelativeState(jam, row, slot, *this),
                                                              d};
    };
    // Slots 2 to 4 give eight cells, which just fill CellsState; an edge slot, 1 or 5, gives five.
    // The order is fixed, starting straight ahead and ending with the backward cells.
    const int next = TPM::GetNextRowOrder(r), prev = TPM::GetPreviousRowOrder(r);
    add(next, s, D::FORWARD);
    if (s >= 2) add(next, s - 1, D::FORWARD_INTERNAL), add(r, s - 1, D::INTERNAL);
    if (s <= 4) add(next, s + 1, D::FORWARD_EXTERNAL), add(r, s + 1, D::EXTERNAL);
    add(prev, s, D::BACKWARDS);
    if (s >= 2) add(prev, s - 1, D::BACKWARDS_INTERNAL);
    if (s <= 4) add(prev, s + 1, D::BACKWARDS_EXTERNAL);
}

// ---- SlidingEntity: set-up and state operations

void SlidingEntity::SlidingSetup() {
    AccruedSpeed = 0;
    StateInMatch = InMatchState::FREE_MOVEMENT;
    RecentLocations = CellMemory(0.1f);
    CurrentPosition = {};
    CellsCount = 0;
    Ideas.clear();
    Ideas.reserve(16);
    CurrentEnergyUsage = EnergyUsage::MEDIUM;
    RotationId = "ROTATION_SE_" + Name;
    MoveId = "MOVE_SE_" + Name;
    if (IsReferee()) return;
    if (HasCharacter) {
        const MatchParams& p = MM->Params;
        // The ticks of a whole match: the integer product first, then the float division.
        const float c = static_cast<float>(p.TOT_JAMS_IN_MATCH * MM->TotalJamTime()) / p.TICK_TIME;
        Energy = c;
        float bonus = p.ENERGY_BLOCKER_BUNUS_PERC;
        if (IsJammer())
            bonus = p.ENERGY_JAMMER_BUNUS_PERC;
        else if (IsBlocker() && static_cast<const Blocker&>(*this).MyRole == Blocker::Role::PIVOT)
            bonus = p.ENERGY_PIVOT_BUNUS_PERC;
        Energy += c * bonus;
        const int s = std::clamp(SelfEsteem, -3, 3);
        // The factor runs from 1 to 2, so even the lowest esteem adds energy: with c at 1000,
        // esteem -3 adds 200, 0 adds 300 and 3 adds 400.
        SelfEsteemBonus = c / 5 * ((static_cast<float>(s) + 3) / 6 + 1);
        Energy += SelfEsteemBonus;
        InitialEnergy = Energy;
        BonusBalance = 0;
    } else {
        // InitialEnergy is left alone here; at its default 0 GetEnergyAvailablePerc answers 0
        // rather than dividing.
        Energy = 9999;
    }
    if (!IsHome()) MM->DeterminePeriod();
}

bool SlidingEntity::IsAheadOf(const SlidingEntity& other) const {
    if (LapCompleted != other.LapCompleted) return LapCompleted > other.LapCompleted;
    return CurrentPosition.Row > other.CurrentPosition.Row;
}

// Stuns add up: 3 new ticks on top of 2 remaining make 5, and the effect is given the length of
// all 5.
void SlidingEntity::Stun(int ticks, bool canFall) {
    AccruedSpeed = 0;
    RemainingStunnedTicks += ticks;
    StunEffect(MM->Params.TICK_TIME * static_cast<float>(RemainingStunnedTicks), canFall);
}

// Stun and rest count down side by side in one call, and the call that brings the last of them to
// 0 already returns true. Call it once per tick, or both run out early.
bool SlidingEntity::OvercomeStunAndExhaustion() {
    if (RemainingStunnedTicks > 0) {
        --RemainingStunnedTicks;
        if (RemainingStunnedTicks == 0)
            Effects::OvercomeStun(*this);
        else
            Effects::StillStunned(*this);
    }
    // The result tests for exactly 0, so without this a negative count would block her until
    // another stun raised it.
    if (RemainingStunnedTicks < 0) RemainingStunnedTicks = 0;
    if (RemainingExhaustedTicks > 0) {
        --RemainingExhaustedTicks;
        if (RemainingExhaustedTicks == 0) {
            Energy +=
                static_cast<float>(MM->Params.TICKS_RECOVERED_BY_RESTING * MM->Params.JAM_DURATION_MINUTES);
            ShowSpecialMessage("RECOVERED!!!", false, 4);
            if (IsJammer() && IsHome()) MM->Out()->Camera(CameraCall::ShowExhaustionView, Id, 0);
            Effects::NoLongerExhausted(*this);
        }
    }
    return RemainingStunnedTicks == 0 && RemainingExhaustedTicks == 0;
}

void SlidingEntity::Speeding() {
    SpeedingEffect(MM->Params.TICK_TIME * static_cast<float>(remainingSpeedingTicks));
}

void SlidingEntity::AccrueSpeed(float f) {
    const float before = AccruedSpeed;
    // At 2.5, a gain of 1 stops at 3, and SomethingChanged is told 0.5, the change that really
    // took place.
    AccruedSpeed = std::min(AccruedSpeed + f, 3.0f);
    SomethingChanged(AccruedSpeed - before);
}

// Positive when she has spent less than an even pace would: from 1000 with 700 left at half the
// match, 500 - 300 gives 200.
int SlidingEntity::DeltaMatch(float matchCompletedPerc) const {
    const int spent = static_cast<int>(InitialEnergy - Energy);
    return static_cast<int>(InitialEnergy * matchCompletedPerc - static_cast<float>(spent));
}

void SlidingEntity::ShowSpecialMessage(std::string_view text, bool isKey, float seconds) {
    MM->Out()->SpecialMessage(Id, text, isKey, seconds);
}

void SlidingEntity::DebugInfoAdd(std::string_view log, bool isAI) {
    if (!MM->Debugging() || (isAI && !DebugAI)) return;
    MM->DebugLog("AI", Name, log);
}

} // namespace SF
