// The jammer: her jam set-up and per-tick update, laps, lead and points, the orders she carries
// out (speed up, guard, side jump, hit) and her rule set.
#include "match/sim/CPU.h"
#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Pack.h"
#include "match/sim/SlidingEntityAI.h"

namespace SF {

using AIT::Direction;
using BW::TT::FinNum;
using InMatchState = SlidingEntityState::InMatchState;

// Takes the jammer from her reset through each tick of the jam: timers and orders age, a rule set
// proposes moves, and passes become points. CreatePerformance has CreateIdeas fill the weighted
// ideas and then hands them to AttemptIdea. Hit and side jump orders wait in CurrentSpecialState
// until CreateIdeas can use them or they run out. Scoring compares her row with the enemy
// blockers' rows: CandidatesToBePassed holds those still to pass, the first round of passes earns
// nothing, and each later round needs a new lap.
void Jammer::JamSetup() {
    StatsAndStaminaStartNewJam();
    CandidatesToBePassed.fill(true);
    StateInMatch = InMatchState::FREE_MOVEMENT;
    ShowPlayer();
    // Armed from the start, so the first of rows 1 to 9 she is seen on counts as lap 1.
    lapToBeMarked = true;
    passedOnFirstLoop = 0;
    lapOfLatestPointGroupClosed = 0;
    LapCompleted = 0;
    LastTickSpedAt = 0;
    // The boost starts full, so the first speed-up order of the jam gets the whole of it.
    AccruedSpeedingUp = MM->Params.MAX_SPEEDING_TURNS;
    // The tick count restarts with the jam: every order and stamp of the last jam ends here, or a
    // side jump ordered late would linger and a guard would shield the next jam.
    CurrentSpecialState = SpecialState::NONE;
    SpecialStartedAtTick = 0;
    HitTries = 0;
    TickImmunityBoundary = 0;
    LastDoneSpinningAtTick = 0;
    ReenterPending = false;
    Effects::JammerJamSetup(*this);
}

void Jammer::StunEffect(float duration, bool canFall) {
    Effects::JammerStun(*this, duration, canFall);
}
void Jammer::SpeedingEffect(float duration) {
    Effects::JammerSpeeding(*this, duration);
}

void Jammer::UpdateDecayableState() {
    CommonDecayableUpdate();
    MM->Out()->Camera(CameraCall::UpdateJammerCameras, Id, 0);
    if (OutOfTrackOrTransient()) Effects::Show(*this, Fx::OutOfTrackVfx);
    // The boost refills by one per tick after StartSpeedingUp has emptied it: an order given three
    // ticks after the last one adds 3 turns, or fewer if the maximum is lower.
    if (AccruedSpeedingUp < MM->Params.MAX_SPEEDING_TURNS) ++AccruedSpeedingUp;
    Effects::JammerUpdateState(*this);
    // A side jump that found no room stays ordered and is tried again until this limit. Ordered at
    // tick 40 with a limit of 3, it lapses at tick 44 and costs the coach reputation.
    if (CurrentSpecialState == SpecialState::SIDE_JUMPING &&
        Tick() - SpecialStartedAtTick > MM->Params.SPECIAL_SIDE_JUMP_TICKS) {
        CurrentSpecialState = SpecialState::NONE;
        SideFlyState = SideJumpingState::NONE;
        ShowSpecialMessage("SIDE_FAILED", true, 4);
        MM->Out()->FlashButton(ControlButton::SideJump);
        MM->DecreaseCoachReputation();
    }
    MM->Out()->Lights(Id, TheTeam->GetPivot().DistanceFromFriendlyJammer < 6);
}

void Jammer::CreatePerformance() {
    // In a tick when she cannot reason no ideas are made here, so a waiting hit order does not use
    // up one of its tries.
    if (CanReasonThisTick()) {
        JammerAI::CreateIdeas(*this);
        SlidingEntityAI::AttemptIdea(*this);
    }
}

int Jammer::CandidatesLeft() const {
    int n = 0;
    for (bool c : CandidatesToBePassed)
        n += c ? 1 : 0;
    return n;
}

void Jammer::CheckScoredPointThisTick() {
    const int r = CurrentPosition.Row;
    if (r < 1) return; // not placed yet
    // The lap mark is armed on rows 61 to 69 and spent on rows 1 to 9, so a lap counts once
    // however many ticks she stays there. Going through rows 68, 3 and 5 arms it, counts the lap
    // at 3 and does nothing at 5.
    if (r >= 61 && r <= 69 && !lapToBeMarked) lapToBeMarked = true;
    if (r <= 9 && lapToBeMarked) {
        lapToBeMarked = false;
        ++LapCompleted;
    }
    Jammer& other = *TheTeam->EnemyJammer;
    // First round: enemy blockers now behind her are struck off one by one without points.
    if (passedOnFirstLoop < 4) {
        for (std::size_t i = 0; i < AllEnemyBlockers.size(); ++i) {
            if (!CandidatesToBePassed[i] || !TPM::IsBefore(AllEnemyBlockers[i]->CurrentPosition.Row, r))
                continue;
            ++passedOnFirstLoop;
            CandidatesToBePassed[i] = false;
        }
        if (passedOnFirstLoop >= 4) {
            // The four blockers are behind her at this moment. Noting the lap keeps the refilled
            // candidates from counting straight away: if the round closes in lap 1, points start
            // in lap 2.
            lapOfLatestPointGroupClosed = LapCompleted;
            CandidatesToBePassed.fill(true);
            if (IsHome() && LapCompleted == 1) MM->Out()->Enqueue(Commentary::FIRST_LAPPED, Id, 10, 0);
        }
        // The tick that completes the first round scores nothing either.
        return;
    }
    // Without this wait, blockers passed in the last round would still be behind her and would
    // score again on the next tick.
    if (LapCompleted <= lapOfLatestPointGroupClosed) return;
    for (std::size_t i = 0; i < AllEnemyBlockers.size(); ++i) {
        if (!CandidatesToBePassed[i] || !TPM::IsBefore(AllEnemyBlockers[i]->CurrentPosition.Row, r)) continue;
        // Each pass is worth a point at once, while the message, sound and commentary below wait
        // for the last candidate of the round.
        ++TheTeam->Score;
        AddPointsScored();
        other.AddPointsSuffered();
        CandidatesToBePassed[i] = false;
        if (CandidatesLeft() > 0) continue;
        // Closing a round frees her from a stun early: the remaining ticks are cut to 1 before the
        // recovery is run.
        if (RemainingStunnedTicks > 0) {
            RemainingStunnedTicks = 1;
            OvercomeStunAndExhaustion();
        }
        Effects::Show(*this, Fx::JammerScored);
        ShowSpecialMessage("JAMMER_SCORED", true, 4);
        if (IsHome()) {
            MM->Out()->Audio(AudioCall::PlayPitched, "SCOREPOINTS", 1.1f);
            // Four points are one full round of blockers, so this line is for the first scoring
            // round, and only if she is also ahead on the track. Other home rounds get the
            // advantage line.
            if (IsAheadOf(other) && JamPointsScored == 4)
                MM->Out()->Enqueue(Commentary::SCORED_FIRST_POINT_AND_AHEAD, Id, 0, 0);
            else
                MM->Out()->Enqueue(Commentary::LARGE_ADVANTAGE, Id, 0, 100);
        } else {
            MM->Out()->Audio(AudioCall::PlayPitched, "SCOREPOINTS", 0.8f);
            // Needs a lead of at least 8, two full rounds: 12 against 4 qualifies, 11 against 4
            // does not.
            if (JamPointsScored > other.JamPointsScored + 7)
                MM->Out()->Enqueue(Commentary::LARGE_DISADVANTAGE, other.Id, 0, -100);
        }
        Effects::Show(*this, Fx::StopMessageParticles, 3);
    }
    // Refilled after the loop and not inside it. If the last candidate were at index 1, refilling
    // there would let the blockers at 2 and 3 score a second time in the same pass.
    if (CandidatesLeft() == 0) {
        CandidatesToBePassed.fill(true);
        lapOfLatestPointGroupClosed = LapCompleted;
    }
}

void Jammer::Guard() {
    TickImmunityBoundary = Tick() + 1;
    // The stamina is paid on the order, whether or not a hit comes.
    DecreaseJamStaminaEventuallyExhausted(static_cast<float>(MM->Params.DodgeCost));
    Effects::JammerGuard(*this);
}

void Jammer::StartSpeedingUp() {
    // An order given while she is still speeding extends the same run, so the tick at which it
    // began is kept.
    if (remainingSpeedingTicks <= 0) LastTickSpedAt = Tick();
    // The stored boost is added to what is left: 2 turns remaining and 5 stored give 7. It is
    // emptied right after, so a second order in the same tick adds no turns but still costs
    // stamina.
    SetRemainingSpeedingTicks(remainingSpeedingTicks + AccruedSpeedingUp);
    AccruedSpeedingUp = 0;
    AccruedSpeed = 3;
    TicksFromLastSped = 0;
    Effects::PrepareJammerSpeeding(*this);
    DecreaseJamStaminaEventuallyExhausted(static_cast<float>(MM->Params.SpeedCost));
}

bool Jammer::CanEndJam() const {
    // More than 3 passes means that the first round is complete. Being ahead is not enough: she
    // must also be on the track and not stunned.
    return IsAheadOf(*TheTeam->EnemyJammer) && passedOnFirstLoop > 3 &&
           StateInMatch == InMatchState::FREE_MOVEMENT && RemainingStunnedTicks <= 0;
}

int Jammer::AvoidJammerInFront(RS furtherFF) {
    const Jammer& other = *TheTeam->EnemyJammer;
    // She swerves only if the other jammer is ahead of her in her own slot; otherwise the planned
    // slot comes back and no coin is thrown.
    if (!TPM::IsBefore(CurrentPosition.Row, other.CurrentPosition.Row) ||
        other.CurrentPosition.Slot != CurrentPosition.Slot)
        return furtherFF.Slot;
    const bool outwardsFirst = MM->Rolls().Coin();
    const int out = TPM::GetMoreExternalSlot(furtherFF.Slot), in = TPM::GetMoreInternalSlot(furtherFF.Slot);
    // Tries both neighbours in the coin's order and skips a neighbour equal to the planned slot.
    // If neither is free she keeps her line.
    for (int slot : {outwardsFirst ? out : in, outwardsFirst ? in : out})
        if (slot != furtherFF.Slot && JamHelper::IsSlotFree(MM->Jam, furtherFF.Row, slot)) return slot;
    return furtherFF.Slot;
}

// ---- rule set

namespace {
void DirectedIdea(std::string_view theme, Jammer& j, Direction direction, float value) {
    // A direction with no cell, as well as an occupied one, simply yields no idea.
    const AIT::DirectedCellState* c = j.GetStateOrNull(direction);
    if (!c || !c->Cell.Empty()) return;
    SlidingEntityAI::AddTransfer(theme, value, FinNum::Zero, c->Cell.LocationAndInhabitant.Row,
                                 c->Cell.LocationAndInhabitant.Slot, 5, j, false);
}
} // namespace

int JammerAI::FindFreePivotStep(const Jammer& j, int s, int f) {
    const JamStateAtTick& jam = j.MM->Jam;
    auto empty = [&](int slot) {
        return slot >= 1 && slot <= 5 && TPM::GetRelativeState(jam, f, slot, j).Empty();
    };
    // Prefers the nearer edge: from slot 3 it tries 2 and then 4, from slot 4 it tries 5 and then
    // 3. The result -2 means no room, because -1 is a valid step for the caller.
    if (s < 4) {
        if (empty(s - 1)) return s - 1;
        if (empty(s + 1)) return s + 1;
    } else {
        if (empty(s + 1)) return s + 1;
        if (empty(s - 1)) return s - 1;
    }
    return -2;
}

void JammerAI::CreateIdeas(Jammer& j) {
    j.Ideas.clear();
    MatchManager& mm = *j.MM;
    const JamStateAtTick& jam = mm.Jam;
    const Team& adversary = j.GetOtherTeam();
    // Straight ahead is worth 2.1, just above the 2.0 of the diagonals. With EnemyJammerClose set
    // it drops to 1.0, which puts the diagonals first.
    if (const auto* f = j.GetStateOrNull(Direction::FORWARD); f && f->Cell.Empty())
        SlidingEntityAI::AddTransfer("FORWARD", adversary.EnemyJammerClose ? 1.0f : 2.1f, FinNum::Zero,
                                     f->Cell.LocationAndInhabitant.Row, f->Cell.LocationAndInhabitant.Slot, 0,
                                     j, false);
    if (const auto* c = j.GetStateOrNull(Direction::FORWARD_INTERNAL); c && c->Cell.Empty())
        SlidingEntityAI::AddTransfer("FORWARD_INTERNAL", 2.0f, FinNum::Zero,
                                     c->Cell.LocationAndInhabitant.Row, c->Cell.LocationAndInhabitant.Slot, 5,
                                     j, false);
    if (const auto* c = j.GetStateOrNull(Direction::FORWARD_EXTERNAL); c && c->Cell.Empty())
        SlidingEntityAI::AddTransfer("FORWARD_EXTERNAL", 2.0f, FinNum::Zero,
                                     c->Cell.LocationAndInhabitant.Row, c->Cell.LocationAndInhabitant.Slot, 5,
                                     j, false);
    DirectedIdea("INTERNAL", j, Direction::INTERNAL, 0.3f);
    DirectedIdea("EXTERNAL", j, Direction::EXTERNAL, 0.3f);
    // Listed with value 0, below every other move here.
    if (const auto* b = j.GetStateOrNull(Direction::BACKWARDS); b && b->Cell.Empty())
        SlidingEntityAI::AddTransfer("BACKWARDS", 0, FinNum::Zero, b->Cell.LocationAndInhabitant.Row,
                                     b->Cell.LocationAndInhabitant.Slot, 0, j, false);

    // Hit search: the away jammer every tick, the home jammer on the player's order.
    const bool hitting = j.CurrentSpecialState == Jammer::SpecialState::HITTING;
    if (!j.IsHome() || hitting) {
        // Counts down for the away jammer too, but the limit is tested only while a hit is
        // ordered.
        --j.HitTries;
        SlidingEntity* victim = nullptr;
        RS victimCell;
        // The first fitting victim is taken, so straight ahead comes before the outer and then the
        // inner diagonal. Team mates and skaters who cannot act now are passed over.
        for (Direction d : {Direction::FORWARD, Direction::FORWARD_EXTERNAL, Direction::FORWARD_INTERNAL}) {
            const auto* c = j.GetStateOrNull(d);
            if (!c || !c->Cell.Occupied()) continue;
            SlidingEntity* who = c->Cell.LocationAndInhabitant.Inhabitant;
            if (!who || who->TheTeam == j.TheTeam || !who->CanActNow()) continue;
            victim = who;
            victimCell = {c->Cell.LocationAndInhabitant.Row, c->Cell.LocationAndInhabitant.Slot};
            break;
        }
        if (victim) {
            // The order is spent once a victim is found, before it is known which idea will be
            // attempted. For the away jammer this also drops a waiting side jump, as both orders
            // share this field.
            j.CurrentSpecialState = Jammer::SpecialState::NONE;
            j.AccruedSpeed = 0;
            // An ordered hit is worth 10, far above the plain moves; the away jammer's own hit
            // gets 3, still above the 2.1 of going forward.
            SlidingEntityAI::AddHitToBounceAndStun("HIT TO BOUNCE AND STUN", *victim, hitting ? 10.0f : 3.0f,
                                                   FinNum::Two, victimCell.Row, victimCell.Slot, 4, j, false,
                                                   -1);
            Effects::Show(j, Fx::HittingPrepareEnd);
        } else if (hitting && j.HitTries <= 0) {
            // The tries ran out: an order with one try left reaches 0 in this call and, with
            // nobody in reach, ends with a reputation loss.
            j.ShowSpecialMessage("NO_ONE_TO_HIT", true, 4);
            mm.DecreaseCoachReputation();
            j.CurrentSpecialState = Jammer::SpecialState::NONE;
            Effects::Show(j, Fx::HittingPrepareEnd);
        }
    }

    if (j.CurrentSpecialState != Jammer::SpecialState::SIDE_JUMPING) return;
    const int s = j.CurrentPosition.Slot;
    const int f = TPM::GetNextRowOrder(j.CurrentPosition.Row);
    const int r2 = TPM::GetNextRowOrder(f);
    RS landing;
    // She lands two rows ahead, by preference in her own slot, then one slot inwards, then one
    // outwards.
    if (TPM::GetRelativeState(jam, r2, s, j).Empty())
        landing = {r2, s};
    else if (s >= 2 && TPM::GetRelativeState(jam, r2, s - 1, j).Empty())
        landing = {r2, s - 1};
    else if (s <= 4 && TPM::GetRelativeState(jam, r2, s + 1, j).Empty())
        landing = {r2, s + 1};
    // The side she swings out to. From slot 1 that is -1 and from slot 5 it is 6, both off the
    // track and so not tested for room; from slots 2 to 4 a free neighbour on the next row is
    // needed.
    const int p = s == 1 ? -1 : (s == 5 ? 6 : FindFreePivotStep(j, s, f));
    if (p >= -1 && landing.Placed()) {
        // The cost is taken only once both the step and the landing are found, so a refused jump
        // costs no energy.
        j.Energy -= static_cast<float>(mm.Params.JumpCost);
        j.CurrentSpecialState = Jammer::SpecialState::NONE;
        // A step below her slot is inwards: from slot 1 the -1 gives INTERNAL, from slot 5 the 6
        // gives EXTERNAL.
        j.SideFlyState = p < s ? Jammer::SideJumpingState::INTERNAL : Jammer::SideJumpingState::EXTERNAL;
        SlidingEntityAI::AddTransfer("SIDE JUMPING SIDE", 10, FinNum::Zero, landing.Row, landing.Slot, 6, j,
                                     false);
        if ((j.IsInFightZone() || j.IsComingInFightZone()) && !j.OutsidePack)
            j.ShowSpecialMessage("JUMPING", true, 2);
        return;
    }
    // The order is not cleared here, so the jump is tried again on later ticks until it succeeds
    // or UpdateDecayableState ends it.
    j.ShowSpecialMessage("NO_SPACE_FOR_JUMP", true, 4);
    mm.Out()->Vibrate(0.3f);
    mm.Out()->FlashButton(ControlButton::SideJump);
    Effects::Show(j, Fx::FlashCharacter);
    Effects::Show(j, Fx::FlashCharacter, 0.25f); // the second flash, a quarter of a second later
}

} // namespace SF
