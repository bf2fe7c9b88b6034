// Track arithmetic: rows that wrap, slots that clamp, distances, directions and steps.
#include "match/sim/TPM.h"

#include <cstdlib>

#include "match/sim/JamState.h"
#include "match/sim/Pack.h"
#include "match/sim/SlidingEntity.h"

namespace SF {

using AIT::Direction;

// Answers questions about cells on a closed track and keeps no state of its own; occupancy comes
// from the jam passed in. Row comparisons have to allow for the lap's end, so the code compares
// forward distances in both directions or measures the gap against HALF_LAP. StepTowards offers
// candidate cells and StepTowardsAFreeOne picks among them, while GetRelativeState builds the
// per-cell view that SlidingEntityState::ComputeStateAroundMe collects.
const char* AIT::ToString(Direction d) {
    switch (d) {
    case Direction::FORWARD:
        return "FORWARD";
    case Direction::FORWARD_INTERNAL:
        return "FORWARD_INTERNAL";
    case Direction::FORWARD_EXTERNAL:
        return "FORWARD_EXTERNAL";
    case Direction::INTERNAL:
        return "INTERNAL";
    case Direction::EXTERNAL:
        return "EXTERNAL";
    case Direction::BACKWARDS_INTERNAL:
        return "BACKWARDS_INTERNAL";
    case Direction::BACKWARDS_EXTERNAL:
        return "BACKWARDS_EXTERNAL";
    case Direction::BACKWARDS:
        return "BACKWARDS";
    }
    return "?";
}

const char* AIT::ToString(SuccessAction a) {
    switch (a) {
    case SuccessAction::TRANSFER:
        return "TRANSFER";
    case SuccessAction::HIT_TO_BOUNCE:
        return "HIT_TO_BOUNCE";
    case SuccessAction::JOIN_WITH:
        return "JOIN_WITH";
    }
    return "?";
}

int TPM::GetMinimalPathBetweenRows(int row1, int row2) {
    const int a = GetDistanceForwardBetweenRows(row1, row2);
    const int b = GetDistanceForwardBetweenRows(row2, row1);
    return a < b ? a : b;
}

// A gap of half a lap or more means the pair straddles the lap's end, so the higher number is then
// the one behind. Equal rows give false, which the fight-zone tests rely on.
bool TPM::IsBefore(int row1, int row2) {
    const int d = std::abs(row1 - row2);
    return d < HALF_LAP ? row1 < row2 : row1 > row2;
}

// Looks forward only, and equal rows give false. The second test covers the lap's end: from row
// TOTAL_ROWS - 1 to row 1 takes 2 steps, since TOTAL_ROWS - 1 + 2 just reaches 1 + TOTAL_ROWS.
bool TPM::ReachableInAtMostSteps(int behindRow, int leadRow, int atMost) {
    return (behindRow < leadRow && behindRow + atMost >= leadRow) ||
           (leadRow < behindRow && behindRow + atMost >= leadRow + TOTAL_ROWS);
}

float TPM::Distance(RS from, RS to) {
    const int rows = GetMinimalPathBetweenRows(from.Row, to.Row);
    const int slots = std::abs(from.Slot - to.Slot);
    // Slots count in full on the same row but half otherwise: 2 slots aside is 2, a diagonal
    // neighbour is 1.5, and 2 rows with 2 slots is 3.
    if (rows == 0) return static_cast<float>(slots);
    return static_cast<float>(rows) + 0.5f * static_cast<float>(slots);
}

Direction TPM::GetDirection(RS from, RS to) {
    if (from.Row == to.Row) {
        if (to.Slot > from.Slot) return Direction::EXTERNAL;
        if (to.Slot < from.Slot) return Direction::INTERNAL;
        return Direction::FORWARD;
    }
    // Only a target 1 to 3 rows ahead is forward. One 4 rows ahead gets a BACKWARDS heading, just
    // like one behind, so this suits near cells.
    if (ReachableInAtMostSteps(from.Row, to.Row, 3)) {
        if (to.Slot == from.Slot) return Direction::FORWARD;
        return to.Slot > from.Slot ? Direction::FORWARD_EXTERNAL : Direction::FORWARD_INTERNAL;
    }
    if (to.Slot == from.Slot) return Direction::BACKWARDS;
    return to.Slot > from.Slot ? Direction::BACKWARDS_EXTERNAL : Direction::BACKWARDS_INTERNAL;
}

namespace {
// Compass octant of each heading, FORWARD north, clockwise.
int Octant(Direction d) {
    switch (d) {
    case Direction::FORWARD:
        return 0;
    case Direction::FORWARD_EXTERNAL:
        return 1;
    case Direction::EXTERNAL:
        return 2;
    case Direction::BACKWARDS_EXTERNAL:
        return 3;
    case Direction::BACKWARDS:
        return 4;
    case Direction::BACKWARDS_INTERNAL:
        return 5;
    case Direction::INTERNAL:
        return 6;
    case Direction::FORWARD_INTERNAL:
        return 7;
    }
    return 0;
}
} // namespace

// Counts eighth turns the shorter way round, 0 to 4: FORWARD at 0 and FORWARD_INTERNAL at 7 differ
// by 7, which becomes 1.
int TPM::GetRotations(Direction from, Direction to) {
    const int d = std::abs(Octant(from) - Octant(to));
    return d > 4 ? 8 - d : d;
}

Direction TPM::GetNormalizedDirection(Direction d) {
    switch (d) {
    case Direction::INTERNAL:
    case Direction::EXTERNAL:
        return d;
    case Direction::BACKWARDS_INTERNAL:
    case Direction::BACKWARDS_EXTERNAL:
    case Direction::BACKWARDS:
        return Direction::BACKWARDS;
    default:
        return Direction::FORWARD;
    }
}

RS TPM::CellTowards(RS from, Direction d) {
    const int next = GetNextRowOrder(from.Row), prev = GetPreviousRowOrder(from.Row);
    const int in = GetMoreInternalSlot(from.Slot), out = GetMoreExternalSlot(from.Slot);
    switch (d) {
    case Direction::FORWARD:
        return {next, from.Slot};
    case Direction::FORWARD_INTERNAL:
        return {next, in};
    case Direction::FORWARD_EXTERNAL:
        return {next, out};
    case Direction::INTERNAL:
        return {from.Row, in};
    case Direction::EXTERNAL:
        return {from.Row, out};
    case Direction::BACKWARDS_INTERNAL:
        return {prev, in};
    case Direction::BACKWARDS_EXTERNAL:
        return {prev, out};
    case Direction::BACKWARDS:
        return {prev, from.Slot};
    }
    return from;
}

// Moves at most one row and one slot. The first cell is the best one, and the others keep its row
// but flank the starting slot, so one can repeat the first: from row 4, slot 2 towards row 6, slot
// 4 the cells are (5,3), (5,1) and (5,3).
std::array<RS, 3> TPM::StepTowards(int row, int slot, int targetRow, int targetSlot) {
    int r = row;
    if (row != targetRow) r = IsBefore(row, targetRow) ? GetNextRowOrder(row) : GetPreviousRowOrder(row);
    int s = slot;
    if (slot < targetSlot)
        s = GetMoreExternalSlot(slot);
    else if (slot > targetSlot)
        s = GetMoreInternalSlot(slot);
    return {RS{r, s}, RS{r, GetMoreInternalSlot(slot)}, RS{r, GetMoreExternalSlot(slot)}};
}

RS TPM::StepTowardsAFreeOne(const JamStateAtTick& jam, int row, int slot, int targetRow, int targetSlot) {
    for (const RS& c : StepTowards(row, slot, targetRow, targetSlot))
        if (JamHelper::IsSlotFree(jam, c.Row, c.Slot)) return c;
    // A default RS stands for no free cell, so callers must check for it before moving.
    return {};
}

// Writes from the front of out and returns how many entries are valid: 8 for a middle slot, 5 at
// an edge.
int TPM::GetSurroundingSlots(int row, int slot, std::array<RS, 8>& out) {
    int n = 0;
    const int next = GetNextRowOrder(row), prev = GetPreviousRowOrder(row);
    out[n++] = {next, slot};
    out[n++] = {prev, slot};
    if (slot < 1 || slot > SLOTS) return n;
    for (int side : {slot - 1, slot + 1}) {
        if (side < 1 || side > SLOTS) continue;
        out[n++] = {row, side};
        out[n++] = {next, side};
        out[n++] = {prev, side};
    }
    return n;
}

// Finds the middle of the two outermost rows, not an average: 3, 4 and 8 span 5 rows, half of that
// rounded up is 3 steps, and the result is 6. The rows should span less than half a lap, or behind
// and ahead lose their meaning.
int TPM::GetMiddlePos(std::span<const int> rows) {
    if (rows.empty()) return 0;
    // The rearmost is a row no other row is behind of ("i before j" when the forward distance from
    // i to j is the shorter one); the foremost, the one no other row is ahead of. Equal rows tie.
    auto comesBefore = [](int i, int j) {
        return GetDistanceForwardBetweenRows(i, j) < GetDistanceForwardBetweenRows(j, i);
    };
    int first = rows[0], last = rows[0];
    for (int r : rows) {
        if (comesBefore(r, first)) first = r;
        if (comesBefore(last, r)) last = r;
    }
    const int d = GetDistanceForwardBetweenRows(first, last);
    int result = first;
    for (int k = 0; k < (d + 1) / 2; ++k)
        result = GetNextRowOrder(result);
    return result;
}

AIT::CellState TPM::GetRelativeState(const JamStateAtTick& jam, int row, int slot,
                                     const SlidingEntityState& asking) {
    AIT::CellState c;
    c.LocationAndInhabitant = {row, slot, jam.SlotInhabitant(row, slot)};
    if (JamHelper::IsSlotFree(jam, row, slot)) {
        // A free cell has no inhabitant, even where a referee's recorded cell is this one.
        c.LocationAndInhabitant.Inhabitant = nullptr;
        c.SpatialState = AIT::RelativeCellSpatialState::EMPTY;
        c.TeamState = AIT::RelativeCellTeamState::FREE;
        return c;
    }
    c.SpatialState = AIT::RelativeCellSpatialState::OCCUPIED;
    const SlidingEntity* who = c.LocationAndInhabitant.Inhabitant;
    // The recorded inhabitant can be null although the cell is taken, so the occupant is looked
    // up; it sets TeamState only, and LocationAndInhabitant keeps its null.
    if (!who) who = JamHelper::OccupantOf(jam, row, slot);
    if (who) {
        const bool friendly = who->TheTeam == asking.TheTeam;
        // An occupant that is not a jammer counts as a blocker, whatever its role.
        if (who->IsJammer())
            c.TeamState = friendly ? AIT::RelativeCellTeamState::OCCUPIED_FRIENDLY_JAMMER
                                   : AIT::RelativeCellTeamState::OCCUPIED_ENEMY_JAMMER;
        else
            c.TeamState = friendly ? AIT::RelativeCellTeamState::OCCUPIED_FRIENDLY_BLOCKER
                                   : AIT::RelativeCellTeamState::OCCUPIED_ENEMY_BLOCKER;
    }
    return c;
}

} // namespace SF
