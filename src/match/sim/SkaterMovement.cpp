// Moving figures on the grid: a move is logical at once (the cell and the occupancy change) and
// shown as a timed glide; the jammer's speed builds up over straight moves and turns into extra
// rows; a hit victim bounces, is pushed off the track or is stunned; figures turn to face where
// they go. Move and turn timers live on the simulation's scheduler under the figure's ids.
#include <array>
#include <string>

#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Pack.h"

namespace SF {

using AIT::Direction;
using InMatchState = SlidingEntityState::InMatchState;

// Claims her current cell again. Skaters off the track or in transit claim none, so their cells
// stay free for others.
void SlidingEntity::UpdateGridPositionAndOccupy() {
    if (OutOfTrackOrTransient()) return;
    if (!CurrentPosition.Placed()) return; // never placed: there is no scene position to read
    MM->Jam.OccupySlot(CurrentPosition.Row, CurrentPosition.Slot, this);
}

// Checks the target, updates the jammer's speed, swaps the claims on the grid and then starts the
// glide. A refused move (unplaced, taken or same cell) returns early without running the callback.
void SlidingEntity::MoveTo(RS to, bool moveToInhabited, float tickmultiplier, std::function<void()> callback,
                           bool forceMove) {
    JamStateAtTick& jam = MM->Jam;
    if (MM->Debugging() && !IsJammer() && jam.State == JamStateAtTick::JamState::RUNNING_NORMAL &&
        TPM::Distance(CurrentPosition, to) > 1.6f)
        MM->DebugLog("MOVE",
                     "From R " + std::to_string(CurrentPosition.Row) + " S " +
                         std::to_string(CurrentPosition.Slot),
                     "Towards R " + std::to_string(to.Row) + " S " + std::to_string(to.Slot) + "  distance " +
                         std::to_string(TPM::Distance(CurrentPosition, to)));
    if (!to.Placed()) return;
    // moveToInhabited lifts this test for the requested cell only; the extra rows further down
    // must be free in any case.
    if (!moveToInhabited && !JamHelper::IsSlotFree(jam, to)) return;
    if (to == CurrentPosition && !forceMove) {
        if (MM->Debugging() && jam.State != JamStateAtTick::JamState::PREPARE)
            MM->DebugLog("MOVE", "MoveTo " + Name,
                         "same pos " + std::to_string(to.Row) + " " + std::to_string(to.Slot));
        return;
    }
    // Has to be read before CurrentPosition changes below.
    const Direction d = TPM::GetDirection(CurrentPosition, to);
    // Repeating the same direction adds 0.5, a direction that normalizes to the same one adds 0.2,
    // any other resets to 0, and the cap is 3. Four repeated moves from 0 give 2.0, enough for an
    // extra row. A first move has no earlier direction and leaves the speed alone.
    if (IsJammer() && latestDirection) {
        const float before = AccruedSpeed;
        if (d == *latestDirection)
            AccruedSpeed = std::min(AccruedSpeed + 0.5f, 3.0f);
        else if (TPM::GetNormalizedDirection(d) == TPM::GetNormalizedDirection(*latestDirection))
            AccruedSpeed = std::min(AccruedSpeed + 0.2f, 3.0f);
        else
            AccruedSpeed = 0;
        SomethingChanged(AccruedSpeed - before);
        // Holds the home jammer back when her last sped run is too many ticks ago: 1.7 lies just
        // under the 1.8 that an extra row needs.
        if (IsHome() && TicksFromLastSped > MM->Params.MAX_DISTANCE_LAST_RUN && AccruedSpeed > 2) {
            AccruedSpeed = 1.7f;
            Effects::ChangeState(*this, Effects::Anim::SIDE_SKATING);
            Effects::Show(*this, Fx::SideSkate);
        }
    }
    latestDirection = d;
    // The old claim is released before the new one is made, so she never holds two cells.
    if (CurrentPosition.Placed()) jam.FreeWasOccupiedSlot(CurrentPosition.Row, CurrentPosition.Slot, this);

    RS target = to;
    const RS ff{TPM::GetNextRowOrder(to.Row), to.Slot};
    const RS fff{TPM::GetNextRowOrder(ff.Row), to.Slot};
    bool extended = false;
    if (remainingSpeedingTicks > 0) {
        if (AccruedSpeed > 0) Speeding();
        // Two extra rows need speeding ticks left, speed above 2.5 and both cells free, since she
        // passes through the first to reach the second.
        if (AccruedSpeed > 2.5f && JamHelper::IsSlotFree(jam, ff) && JamHelper::IsSlotFree(jam, fff)) {
            target = fff;
            extended = true;
        }
    }
    // The fallback of one extra row needs no speeding ticks. For a move to row 10 with 11 and 12
    // free, speed 2.0 ends on row 11, and speed 3 with speeding ticks on row 12.
    if (!extended && AccruedSpeed > 1.8f && JamHelper::IsSlotFree(jam, ff)) {
        target = ff;
        extended = true;
    }
    // Only an extended jammer move may change slot here; the lane is chosen for the row she will
    // really land on.
    if (extended && IsJammer()) target.Slot = static_cast<Jammer&>(*this).AvoidJammerInFront(target);

    jam.OccupySlot(target.Row, target.Slot, this);
    CurrentPosition = target;
    if (IsJammer()) {
        auto& j = static_cast<Jammer&>(*this);
        // A pending side jump is shown with this move and cleared first, so it plays once.
        if (j.SideFlyState != Jammer::SideJumpingState::NONE) {
            const bool left = j.SideFlyState == Jammer::SideJumpingState::INTERNAL;
            j.SideFlyState = Jammer::SideJumpingState::NONE;
            Effects::Jump(j, left);
        }
    }
    // The glide: the scene tweens the figure; the timer under the figure's move id fires the
    // callback when the glide ends. A new move replaces one still running (its callback dropped).
    const float seconds = MM->Params.TICK_TIME * tickmultiplier * MM->Params.TICK_TIME_PERC_USED_FOR_MOV;
    MM->Out()->Move(Id, target, seconds, MM->Params.MOVEMENT_EASE);
    MM->Timers().Kill(MoveId);
    // A missing callback becomes an empty function, so that the timer always has something to
    // call.
    MM->After(seconds, callback ? std::move(callback) : std::function<void()>([] {}), MoveId);
}

// Shows the figure leaving the track. The row serves the picture only; CurrentPosition is not
// written here.
void SlidingEntity::MoveToOutside(int row, float tickmultiplier) {
    Effects::ExitTrackState(*this);
    // Someone who left from the same cell just before would be shown in the same place, so this
    // figure goes one row further. The shift happens once, however many match.
    for (SlidingEntity* other : MM->AllTeamInPlay())
        if (other != this && other->StateInMatch == InMatchState::RE_ENTERING &&
            other->CurrentPosition == CurrentPosition && other->JustMovedToOutside) {
            row = TPM::GetNextRowOrder(row);
            break;
        }
    JustMovedToOutside = true;
    const float seconds = MM->Params.TICK_TIME * tickmultiplier * MM->Params.TICK_TIME_PERC_USED_FOR_MOV;
    MM->Out()->MoveOutside(Id, row, CurrentPosition.Slot <= 3, seconds, MM->Params.MOVEMENT_EASE);
    MM->Timers().Kill(MoveId);
    MM->After(
        seconds, [] {}, MoveId);
}

// Tries the outcomes in order and stops at the first that applies: the forced stun, a bounce
// straight on, a push off the track, a sidestep on a coin toss, and last a stun of 2.
void SlidingEntity::BounceOrStun(int fromRow, int fromSlot, int forceStun) {
    JamStateAtTick& jam = MM->Jam;
    Effects::StopFxsAnimResetSpeedAndStun(*this, true, false);
    AccruedSpeed = 0;
    if (forceStun > 0) {
        Stun(forceStun, true);
        return;
    }
    const Direction d = TPM::GetDirection({fromRow, fromSlot}, CurrentPosition);
    // The bounce needs a neighbouring cell in the push direction that is recorded and empty;
    // without one the next outcomes are tried.
    if (const AIT::DirectedCellState* c = GetStateOrNull(d); c && c->Cell.Empty()) {
        Effects::BounceOrStunEffect(*this);
        MoveTo({c->Cell.LocationAndInhabitant.Row, c->Cell.LocationAndInhabitant.Slot}, false, 1, nullptr);
        return;
    }
    // A push off the track needs an edge slot (5 outside, 1 inside), nobody already going out on
    // that side and nobody going to or sitting in the box.
    if (!jam.SomeoneGoingOrSittingInBox) {
        const bool outer = fromSlot == 5 && !jam.SomeoneGoingOutExternal;
        const bool inner = fromSlot == 1 && !jam.SomeoneGoingOutInternal;
        if (outer || inner) {
            // The flag and the skater who set it are recorded together. The flag blocks further
            // exits on that side, and Perform reads it before calling a foul.
            if (outer)
                jam.SomeoneGoingOutExternal = true, jam.GoingOutExternalBy = this;
            else
                jam.SomeoneGoingOutInternal = true, jam.GoingOutInternalBy = this;
            StateInMatch = InMatchState::RE_ENTERING;
            if (IsJammer() && IsHome()) MM->Out()->GlobalMessage("OUT_OF_BOUNDS", {}, true);
            MoveToOutside(CurrentPosition.Row, 1);
            return;
        }
    }
    // The coin is tossed only when all the outcomes above failed. Heads takes the first empty side
    // or back cell in CellsState order, never a forward one.
    if (MM->Rolls().Coin()) {
        for (int i = 0; i < CellsCount; ++i) {
            const AIT::DirectedCellState& c = CellsState[static_cast<std::size_t>(i)];
            const bool sideOrBack = c.Towards == Direction::INTERNAL || c.Towards == Direction::EXTERNAL ||
                                    c.Towards == Direction::BACKWARDS ||
                                    c.Towards == Direction::BACKWARDS_INTERNAL ||
                                    c.Towards == Direction::BACKWARDS_EXTERNAL;
            if (!sideOrBack || !c.Cell.Empty()) continue;
            Effects::BounceOrStunEffect(*this);
            AccruedSpeed = 0;
            MoveTo({c.Cell.LocationAndInhabitant.Row, c.Cell.LocationAndInhabitant.Slot}, false, 1, nullptr);
            return;
        }
    }
    // Reached on tails, or on heads with no empty cell at the side or behind.
    Stun(2, true);
}

void SlidingEntity::TurnTowardsIntention(RS cell) {
    SkaterLookAt(cell, MM->Params.TICK_TIME);
    // The direction is taken from the cell she stands on now, so call this before moving her.
    LookingAt = TPM::GetDirection(CurrentPosition, cell);
}

void SlidingEntity::TurnTowardsIntention(Direction direction, float tickmultiplier) {
    Effects::Show(*this, Fx::LookAround);
    SkaterLookAt(TPM::CellTowards(CurrentPosition, direction), MM->Params.TICK_TIME * tickmultiplier);
}

// The turn takes between half of rotTime and all of it, with the spread drawn from Looks because
// it only affects the picture. Three or more rotation steps away from her last move double the
// time: 1 second gives 0.5 to 1 for a small turn and 1 to 2 for a large one.
void SlidingEntity::SkaterLookAt(RS to, float rotTime) {
    if (latestDirection && TPM::GetRotations(*latestDirection, TPM::GetDirection(CurrentPosition, to)) >= 3)
        rotTime *= 2;
    StartTwist(to);
    rotTime /= 2;
    const float extra = MM->Looks().Range(0.0f, rotTime);
    // A new turn replaces one still running, under an id of its own, so the move timer is not
    // disturbed.
    MM->Timers().Kill(RotationId);
    MM->After(
        rotTime + extra, [] {}, RotationId);
    MM->Out()->Turn(Id, to, rotTime + extra);
}

void SlidingEntity::StartTwist(RS to) {
    // The twist follows the figure's facing in the scene, which only the scene knows; the turn
    // call carries what it needs.
    (void)to;
}

RS SlidingEntity::InnerSlot() const {
    return {CurrentPosition.Row, TPM::GetMoreInternalSlot(CurrentPosition.Slot)};
}
RS SlidingEntity::OuterSlot() const {
    return {CurrentPosition.Row, TPM::GetMoreExternalSlot(CurrentPosition.Slot)};
}

// Prefers the inner side and tries the outer one second; with both taken she stays where she is
// and does not turn.
void SlidingEntity::MoveToTheFreeSideOfIfPossible(const SlidingEntity& lookingAt) {
    RS target = lookingAt.InnerSlot();
    if (!JamHelper::IsSlotFree(MM->Jam, target)) {
        target = lookingAt.OuterSlot();
        if (!JamHelper::IsSlotFree(MM->Jam, target)) return;
    }
    TurnTowardsIntention(target);
    MoveTo(target, false, 1, nullptr);
}

void SlidingEntity::Fly(std::function<void()> callback) {
    Effects::StopFxsAnimResetSpeedAndStun(*this, true, true);
    Effects::Flying(*this);
    // A fixed 3 seconds, not scaled by TICK_TIME. It is not started under MoveId, so a later move
    // does not drop the callback.
    MM->After(3, std::move(callback));
}

// Unlike Fly it starts no timer, so nothing is called when the fall ends.
void SlidingEntity::Fall() {
    Effects::StopFxsAnimResetSpeedAndStun(*this, true, true);
    ShowPlayer();
    Effects::Falling(*this);
}

} // namespace SF
