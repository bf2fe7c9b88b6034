// The track: an oval of 85 rows (1..85 in the skating direction, row 85 followed by row 1), each
// with 5 slots across (1 inside, 5 outside). TPM holds the row arithmetic that the whole
// simulation uses; the arena's row objects belong to the match scene, so only the logical grid
// lives here.
//
// Every "next", "previous", "inner" and "outer" goes through these functions: rows wrap and slots
// clamp, so no rule can name a row 0 or 86 or a slot 0 or 6.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "match/sim/AIT.h"

namespace SF {

class SlidingEntityState;
class JamStateAtTick;

struct TPM {
    static constexpr int TOTAL_ROWS = 85;
    static constexpr int SLOTS = 5;
    // Half a lap (85 / 2 in integer division): the "behind" test takes the short way round.
    static constexpr int HALF_LAP = TOTAL_ROWS / 2;

    // A track position; (-1, -1) until a skater is first placed.
    struct RS {
        int Row = -1;
        int Slot = -1;
        constexpr RS() = default;
        constexpr RS(int row, int slot) : Row(row), Slot(slot) {}
        friend constexpr bool operator==(RS, RS) = default;
        constexpr int Hash() const { return Slot + Row * 100; }
        bool Placed() const { return Row >= 1 && Row <= TOTAL_ROWS && Slot >= 1 && Slot <= SLOTS; }
    };

    static int GetNextRowOrder(int row) { return row >= TOTAL_ROWS ? 1 : row + 1; }
    // Any row <= 1 (row 0 is the sentinel of "no row yet") gives 85.
    static int GetPreviousRowOrder(int row) { return row <= 1 ? TOTAL_ROWS : row - 1; }
    static int GetDistanceForwardBetweenRows(int row1, int row2) {
        return row2 < row1 ? row2 + TOTAL_ROWS - row1 : row2 - row1;
    }
    static int GetMinimalPathBetweenRows(int row1, int row2);
    // row1 is behind row2: row2 is reached skating forward less than half a lap. Never for equal rows.
    static bool IsBefore(int row1, int row2);
    static bool ReachableInAtMostSteps(int behindRow, int leadRow, int atMost);
    static int GetMoreExternalSlot(int slot) { return slot >= SLOTS ? SLOTS : (slot < 1 ? 1 : slot + 1); }
    static int GetMoreInternalSlot(int slot) { return slot <= 1 ? 1 : (slot > SLOTS ? SLOTS : slot - 1); }

    // Rows plus half a slot per slot across; slots alone within one row.
    static float Distance(RS from, RS to);
    static AIT::Direction GetDirection(RS from, RS to);
    // 45-degree steps between two headings (0..4).
    static int GetRotations(AIT::Direction from, AIT::Direction to);
    static AIT::Direction GetNormalizedDirection(AIT::Direction d);
    // The cell one step in a direction from a cell (rows wrap, slots clamp).
    static RS CellTowards(RS from, AIT::Direction d);

    // Three candidate next cells towards a target (entries may repeat).
    static std::array<RS, 3> StepTowards(int row, int slot, int targetRow, int targetSlot);
    // The first candidate the jam reports free, or (-1, -1).
    static RS StepTowardsAFreeOne(const JamStateAtTick& jam, int row, int slot, int targetRow,
                                  int targetSlot);
    // The neighbouring cells in the documented order; returns how many were written (at most 8).
    static int GetSurroundingSlots(int row, int slot, std::array<RS, 8>& out);
    // The middle row of a group: the rearmost advanced by half the group's length. The rearmost is
    // found by a linear scan (a sort with the cyclic "comes before" relation would be undefined for
    // a group spread over more than half a lap); for a group within half a lap it is the same row.
    static int GetMiddlePos(std::span<const int> rows);
    // What `asking` sees in a cell.
    static AIT::CellState GetRelativeState(const JamStateAtTick& jam, int row, int slot,
                                           const SlidingEntityState& asking);
    static AIT::CellState GetRelativeState(const JamStateAtTick& jam, RS rs,
                                           const SlidingEntityState& asking) {
        return GetRelativeState(jam, rs.Row, rs.Slot, asking);
    }
};

using RS = TPM::RS;

} // namespace SF
