// The pack and the free-cell tests.
#include "match/sim/Pack.h"

#include <array>
#include <bitset>

#include "match/sim/JamState.h"
#include "match/sim/SlidingEntity.h"

namespace SF {

namespace {

// Follows the chain from `row` in one direction: every blocker on the track within the next four
// rows adds her row and the chain goes on from there. Rows already in the pack are not walked
// again: the rows reached are the same as walking them again, without the repeated work.
void CheckInhabitedRec(const JamStateAtTick& jam, int row, int direction,
                       std::bitset<TPM::TOTAL_ROWS + 1>& rows) {
    int r = row;
    for (int k = 1; k <= 4; ++k) {
        r = direction > 0 ? TPM::GetNextRowOrder(r) : TPM::GetPreviousRowOrder(r);
        for (const Blocker* b : jam.AllBlockers) {
            if (b->OutOfTrackOrTransient() || b->CurrentPosition.Row != r ||
                rows.test(static_cast<std::size_t>(r)))
                continue;
            rows.set(static_cast<std::size_t>(r));
            CheckInhabitedRec(jam, r, direction, rows);
        }
    }
}

// The row with the most blockers passing `counts`, the first met winning a tie; 0 for none.
template <class Pred> int CoreRow(const JamStateAtTick& jam, Pred counts) {
    std::array<int, TPM::TOTAL_ROWS + 1> perRow{};
    std::array<int, 8> order{};
    int met = 0;
    for (const Blocker* b : jam.AllBlockers) {
        if (!counts(*b) || !b->CurrentPosition.Placed()) continue;
        const auto r = static_cast<std::size_t>(b->CurrentPosition.Row);
        if (perRow[r]++ == 0) order[static_cast<std::size_t>(met++)] = static_cast<int>(r);
    }
    int core = 0, best = 0;
    for (int i = 0; i < met; ++i) {
        const int r = order[static_cast<std::size_t>(i)];
        if (perRow[static_cast<std::size_t>(r)] > best) best = perRow[static_cast<std::size_t>(r)], core = r;
    }
    return core;
}

} // namespace

void JamHelper::UpdateBlockersInPack(JamStateAtTick& jam) {
    int core = CoreRow(jam, [](const Blocker& b) { return b.IsInGameAndPack(); });
    // With nobody both in the pack and in free movement, the pack forms again around the blockers
    // in free movement; otherwise it could never form again for the rest of the match.
    if (core == 0) core = CoreRow(jam, [](const Blocker& b) { return b.IsInGame(); });
    jam.blockersInPack.clear();
    std::bitset<TPM::TOTAL_ROWS + 1> rows;
    if (core != 0) {
        rows.set(static_cast<std::size_t>(core));
        CheckInhabitedRec(jam, core, +1, rows);
        CheckInhabitedRec(jam, core, -1, rows);
    }
    for (Blocker* b : jam.AllBlockers) {
        const int r = b->CurrentPosition.Row;
        const bool in = core != 0 && r >= 1 && r <= TPM::TOTAL_ROWS && rows.test(static_cast<std::size_t>(r));
        if (in) {
            jam.blockersInPack.push_back(b);
            b->SetInPack();
        } else {
            b->SetNotInPack();
        }
    }
}

SlidingEntity* JamHelper::OccupantOf(const JamStateAtTick& jam, int row, int slot) {
    for (const AIT::InhabitedCell& c : jam.occupiedSlots)
        if (c.Row == row && c.Slot == slot && c.Inhabitant && !c.Inhabitant->OutOfTrackOrTransient())
            return c.Inhabitant;
    return nullptr;
}

bool JamHelper::IsSlotFree(const JamStateAtTick& jam, int row, int slot) {
    return OccupantOf(jam, row, slot) == nullptr;
}

bool JamHelper::IsSlotFree(const JamStateAtTick& jam, RS position, AIT::Direction direction) {
    return IsSlotFree(jam, TPM::CellTowards(position, direction));
}

} // namespace SF
