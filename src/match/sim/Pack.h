// The pack (the group of blockers skating together around the row where most blockers in play
// stand) and the free-cell tests. Recomputed once per tick after every skater claimed her cell.
#pragma once

#include "match/sim/AIT.h"
#include "match/sim/TPM.h"

namespace SF {

class JamStateAtTick;
class SlidingEntity;

struct JamHelper {
    static void UpdateBlockersInPack(JamStateAtTick& jam);
    // No skater on the track claims the cell.
    static bool IsSlotFree(const JamStateAtTick& jam, int row, int slot);
    static bool IsSlotFree(const JamStateAtTick& jam, RS rs) { return IsSlotFree(jam, rs.Row, rs.Slot); }
    // The neighbouring cell in that direction (at an edge the skater's own cell: not free).
    static bool IsSlotFree(const JamStateAtTick& jam, RS position, AIT::Direction direction);
    // The skater on the track whose claim is on the cell, or null.
    static SlidingEntity* OccupantOf(const JamStateAtTick& jam, int row, int slot);
};

} // namespace SF
