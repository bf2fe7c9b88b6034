// The side AI of every running tick and the manoeuvres' target rows.
#include "match/sim/TeamAI.h"

#include <array>

#include "match/sim/MatchManager.h"
#include "match/sim/Team.h"
#include "match/sim/TeamData.h"

namespace SF {

// Sizes up a side each tick and picks target rows for its wall and scatter.
// Team::ClearMovedAndCreateSuggestions runs the four Compute methods in a fixed order, because
// each leaves its result on the Team for a later one: the middle row feeds the jammer test, and
// that test and the ahead/behind count feed the choice of formation and mood. Blockers who are not
// in game and pack are left out of the rows and counts. With no blocker in play the last middle
// row stays in force.
void TeamAI::ComputeInBlockGravityCentre(Team& team) {
    std::array<int, 4> rows{};
    std::size_t n = 0;
    for (const Blocker* b : team.Blockers)
        if (b->IsInGameAndPack()) rows[n++] = b->CurrentPosition.Row;
    if (n > 0) team.InBlockGravityCentre = TPM::GetMiddlePos(std::span<const int>(rows.data(), n));
}

void TeamAI::ComputeEnemyJammerClose(Team& team) {
    const int jammerRow = team.EnemyJammer->CurrentPosition.Row;
    const int d = TPM::GetMinimalPathBetweenRows(jammerRow, team.InBlockGravityCentre);
    // The zone reaches further back than forward: 3 rows either way, but up to 6 for a jammer
    // coming from behind. With the centre on row 2, a jammer on row 82 is 5 rows behind across the
    // wrap and counts as close; one on row 7, 5 rows ahead, does not.
    team.EnemyJammerClose = d < 4 || (TPM::IsBefore(jammerRow, team.InBlockGravityCentre) && d < 7);
}

void TeamAI::ComputeWeAreBehind(Team& team) {
    int behind = 0, notBehind = 0;
    const Team& other = team.GetAdversary();
    for (const Blocker* own : team.Blockers) {
        if (!own->IsInGameAndPack()) continue;
        for (const Blocker* theirs : other.Blockers) {
            if (!theirs->IsInGameAndPack()) continue;
            // Compares up to 16 pairs. IsBefore is false for equal rows, so level pairs count as
            // notBehind, and a tie or an empty pack leaves the flag false.
            if (TPM::IsBefore(theirs->CurrentPosition.Row, own->CurrentPosition.Row))
                ++behind;
            else
                ++notBehind;
        }
    }
    team.WeAreBehind = notBehind < behind;
}

void TeamAI::ComputeAndUpdateWaitingStrategyAndFormation(Team& team) {
    MatchManager& mm = *team.MM;
    const int t = mm.Jam.TICK_NUMBER;
    const Team& other = team.GetAdversary();
    const Jammer& ej = *team.EnemyJammer;
    const Jammer& own = *team.TheJammer;
    // Either jammer can engage the side: the enemy's near our blockers, or our own near theirs,
    // the latter read from the other team's flag. While engaged, no formation switch and no new
    // brawl starts; a running brawl only counts down.
    const bool engaged = (ej.IsInGame() && !ej.OutOfTrackOrTransient() && team.EnemyJammerClose &&
                          ej.RemainingStunnedTicks == 0) ||
                         (own.IsInGame() && !own.OutOfTrackOrTransient() && other.EnemyJammerClose &&
                          own.RemainingStunnedTicks == 0);
    enum class Action {
        NOTHING,
        ADOPT_FORMATION,
        ENABLE_BRAWL,
        KEEP_BRAWL,
        STOP_BRAWL
    } action = Action::NOTHING;
    auto keepOrStop = [&] {
        // Tested before KEEP_BRAWL decrements, so a roll of 5 gives five keeping ticks after the
        // enabling one and stops on the sixth, unless a formation switch ends the mood sooner.
        return team.BrawlingMoodRemaingTicks <= 0 ? Action::STOP_BRAWL : Action::KEEP_BRAWL;
    };
    if (engaged) {
        if (team.BrawlingMood) action = keepOrStop();
    } else if (t - team.CurrentFormationAdoptedAtTick > 100) {
        // Takes precedence over the brawl branches. JamSetup stamps 0, so the first switch can
        // come at tick 101.
        action = Action::ADOPT_FORMATION;
    } else if (team.WeAreBehind) {
        if (team.BrawlingMood)
            action = keepOrStop();
        else if (t - team.LastBrawlingMoodAtTick > team.Data->BrawlingMoodFrequency)
            action = Action::ENABLE_BRAWL;
    } else if (team.BrawlingMood) {
        action = keepOrStop();
    }
    switch (action) {
    case Action::NOTHING:
        break;
    case Action::ADOPT_FORMATION:
        team.CurrentFormation = team.CurrentFormation == Team::Formation::PIVOT_TRIANGLE
                                    ? Team::Formation::DIAMOND
                                    : Team::Formation::PIVOT_TRIANGLE;
        team.CurrentFormationAdoptedAtTick = t;
        team.BrawlingMood = false;
        break;
    case Action::ENABLE_BRAWL:
        team.LastBrawlingMoodAtTick = t;
        team.BrawlingMoodRemaingTicks = mm.Rolls().Range(5, 10);
        team.BrawlingMood = true;
        break;
    case Action::KEEP_BRAWL:
        // Restamped on every brawling tick, so the pause before the next brawl runs from the end
        // of this one, not its start.
        team.LastBrawlingMoodAtTick = t;
        --team.BrawlingMoodRemaingTicks;
        break;
    case Action::STOP_BRAWL:
        team.BrawlingMoodRemaingTicks = 0;
        team.LastBrawlingMoodAtTick = t;
        team.BrawlingMood = false;
        break;
    }
}

int TeamAI::FindWallPosition(const Team& team) {
    int rear = -1, front = -1;
    for (const Blocker* b : team.Blockers) {
        if (!b->IsInGameAndPack()) continue;
        const int row = b->CurrentPosition.Row;
        if (rear < 0 || TPM::IsBefore(row, rear)) rear = row;
        if (front < 0 || TPM::IsBefore(front, row)) front = row;
    }
    // Nobody in play: both ends fall back to the last known centre, or to the pivot's row if none
    // was ever computed. The distances then tie and the wall goes one row ahead.
    if (rear < 0)
        rear = front =
            team.InBlockGravityCentre > 0 ? team.InBlockGravityCentre : team.GetPivot().CurrentPosition.Row;
    const int centre = team.InBlockGravityCentre;
    // The wall forms just outside whichever end lies nearer the centre, and a tie goes to the
    // front. For rear 10, front 15 and centre 12, the distances 2 and 3 give row 9. Both slots are
    // 0, so only rows count.
    return TPM::Distance({rear, 0}, {centre, 0}) < TPM::Distance({front, 0}, {centre, 0})
               ? TPM::GetPreviousRowOrder(rear)
               : TPM::GetNextRowOrder(front);
}

void TeamAI::SetScatterPosition(Team& team) {
    for (Blocker* b : team.Blockers) {
        if (!b->IsInGameAndPack()) continue;
        bool anyBehind = false, anyAhead = false;
        for (const Blocker* o : team.Blockers) {
            if (o == b || !o->IsInGameAndPack()) continue;
            if (TPM::IsBefore(o->CurrentPosition.Row, b->CurrentPosition.Row)) anyBehind = true;
            if (TPM::IsBefore(b->CurrentPosition.Row, o->CurrentPosition.Row)) anyAhead = true;
        }
        // Blockers sharing the rearmost row all step back, and a lone blocker does too, since this
        // test comes first. Rows 84, 1, 1, 3 become 83, 1, 1, 4.
        if (!anyBehind)
            b->ScatterRow = TPM::GetPreviousRowOrder(b->CurrentPosition.Row);
        else if (!anyAhead)
            b->ScatterRow = TPM::GetNextRowOrder(b->CurrentPosition.Row);
        else
            b->ScatterRow = b->CurrentPosition.Row;
        b->ScatterSlot = b->CurrentPosition.Slot < 3 ? 1 : 5;
    }
}

} // namespace SF
