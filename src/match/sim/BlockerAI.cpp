// The blocker: her jam set-up and per-tick update (which ends the team's manoeuvres), her rule
// set (rejoin, manoeuvre, free lane, close up, the enemy jammer's lane, hits, brawls, formation)
// and the two formations.
#include <limits>

#include "match/sim/Effects.h"
#include "match/sim/MatchManager.h"
#include "match/sim/Pack.h"
#include "match/sim/SlidingEntityAI.h"

namespace SF {

using AIT::Direction;
using BW::TT::FinNum;
using InMatchState = SlidingEntityState::InMatchState;
using Special = Team::SpecialState;

// Puts the blocker back in the pack and in free movement whatever the previous jam left behind.
// The tick marks and the pending re-entry go back to zero or false, so nothing timed in the last
// jam carries into this one.
void Blocker::JamSetup() {
    StatsAndStaminaStartNewJam();
    StateInMatch = InMatchState::FREE_MOVEMENT;
    ShowPlayer();
    TickImmunityBoundary = 0;
    LastDoneSpinningAtTick = 0;
    ReenterPending = false;
    inPack = true;
    Effects::BlockerJamSetup(*this);
}

// Takes away both sources of extra speed, the accrued amount and the speeding ticks still to run,
// before the visual part, so a stunned blocker does not resume a spurt when she recovers.
void Blocker::StunEffect(float duration, bool canFall) {
    AccruedSpeed = 0;
    SetRemainingSpeedingTicks(0);
    Effects::BlockerStunEffect(*this, duration, canFall);
}

void Blocker::WallEffect() {
    Effects::Show(*this, Fx::WallEffect);
}

// Runs for each blocker but ends manoeuvres on the shared team state: the first blocker to find
// the limit passed sets NONE, and the ones updated after her find nothing left to end. The limits
// compare with >, so a manoeuvre still holds on the tick where the elapsed time equals its limit.
void Blocker::UpdateDecayableState() {
    CommonDecayableUpdate();
    if (OutOfTrackOrTransient()) Effects::Show(*this, Fx::OutOfTrackVfx);
    Effects::DefaultToSkating(*this);
    Team& team = *TheTeam;
    const int t = Tick();
    const MatchParams& p = MM->Params;
    switch (team.CurrentSpecialState) {
    case Special::SCATTER:
        if (t - team.LastDoneScatterAtTick > p.SPECIAL_SCATTER_MAX) team.CurrentSpecialState = Special::NONE;
        break;
    // The start tick is not fixed: CreateIdeas moves it back while blockers are ahead of the rival
    // pivot, so this limit can be reached in fewer real ticks than SPECIAL_BEHIND_DURATION.
    case Special::GET_BEHIND:
        if (t - team.LastDoneGetBehindAtTick > p.SPECIAL_BEHIND_DURATION)
            team.CurrentSpecialState = Special::NONE;
        break;
    case Special::WALL: {
        // The row was chosen when the wall was ordered and stays the same throughout. Only rows
        // are compared here; the slots are left to CreateIdeas.
        const int row = team.SpecialStateReferenceRow;
        const bool allThere =
            team.GetFirst().CurrentPosition.Row == row && team.GetSecond().CurrentPosition.Row == row &&
            team.GetThird().CurrentPosition.Row == row && team.GetPivot().CurrentPosition.Row == row;
        // A complete row counts as achieved only before the cutoff. A wall completed later is kept
        // until SPECIAL_WALL_MAX runs out.
        const bool achieved = allThere && t - team.SpecialWallStartedAtTick < p.SPECIAL_WALL_ACHIEVED_CUTOFF;
        // The effect waits until the fourth tick of the wall and shows once per blocker. The flag
        // has to be cleared when a new wall is ordered, as CPU::CPUPlayer does, or the next wall
        // would show none.
        if (t - team.SpecialWallStartedAtTick > 3 && !ShownWallEffect) {
            ShownWallEffect = true;
            WallEffect();
        }
        if (achieved || t - team.SpecialWallStartedAtTick > p.SPECIAL_WALL_MAX)
            team.CurrentSpecialState = Special::NONE;
        break;
    }
    case Special::NONE:
    case Special::OPEN_UP:
        break;
    }
}

// Ideas must be rebuilt before the attempt, since they name cells and skaters as they stand at
// this tick. A blocker who cannot reason now does neither.
void Blocker::CreatePerformance() {
    if (CanReasonThisTick()) {
        BlockerAI::CreateIdeas(*this);
        SlidingEntityAI::AttemptIdea(*this);
    }
}

// ---- rule set

namespace {

// Null means either that there is no cell in that direction or that it is not empty; callers treat
// both as "cannot go there".
const AIT::DirectedCellState* EmptyCell(const Blocker& b, Direction d) {
    const AIT::DirectedCellState* c = b.GetStateOrNull(d);
    return c && c->Cell.Empty() ? c : nullptr;
}

// Adds a move of zero difficulty into a neighbouring cell. The caller has already checked that the
// cell is empty; nothing is tested again here.
void Transfer(Blocker& b, std::string_view theme, float value, const AIT::DirectedCellState& c, float cost,
              bool back) {
    SlidingEntityAI::AddTransfer(theme, value, FinNum::Zero, c.Cell.LocationAndInhabitant.Row,
                                 c.Cell.LocationAndInhabitant.Slot, cost, b, back);
}

// The row of the last in-pack blocker of the side, in array order; 0 when none is in the pack.
int LastInPackRow(const Team& team) {
    int row = 0;
    // There is no break, so each later blocker in the pack overwrites the row: with the first and
    // third in the pack, the third one's row is returned.
    for (const Blocker* x : team.Blockers)
        if (x->inPack) row = x->CurrentPosition.Row;
    return row;
}

// Tells "nobody in the pack" apart from a row, which the 0 of LastInPackRow cannot do by itself.
bool HasLastInPack(const Team& team) {
    for (const Blocker* x : team.Blockers)
        if (x->inPack) return true;
    return false;
}

} // namespace

// Collects candidates without moving anyone. The sections do not exclude each other, so their
// values set the priority: rejoining 5, manoeuvres 4, clearing the own jammer's lane and hitting
// the enemy jammer 3, brawling 2.5 or 2, and lane changes, closing up and formation at 2 or below.
// A new idea needs a value that fits this scale. Besides the ideas, it changes the team's
// get-behind clock and its list of aimed slots.
void BlockerAI::CreateIdeas(Blocker& b) {
    b.Ideas.clear();
    MatchManager& mm = *b.MM;
    const JamStateAtTick& jam = mm.Jam;
    Team& team = *b.TheTeam;
    const Team& adversary = team.GetAdversary();
    Jammer& ej = *team.EnemyJammer;
    const int r = b.CurrentPosition.Row, s = b.CurrentPosition.Slot;
    const bool enemyClose = ej.CanActNow() && team.EnemyJammerClose;
    // The flag is read from the adversary because her "enemy jammer" is this team's own jammer.
    const bool ownClose = team.TheJammer->CanActNow() && adversary.EnemyJammerClose;
    // Applies to the away side only, and rules out both the hit on the jammer and the brawl below.
    const bool soft = !b.IsHome() && jam.SoftRivals;

    // 1. Rejoin the pack.
    if (!b.inPack) {
        // Team-mates come first as the point to return to; the rivals' row serves only when no
        // team-mate is in the pack. A blocker before that row looks forward only, and any other
        // looks backwards only, so a taken cell gives no rejoin idea rather than a step the wrong
        // way.
        const int reference = HasLastInPack(team) ? LastInPackRow(team) : LastInPackRow(adversary);
        if (TPM::IsBefore(r, reference)) {
            if (const auto* c = EmptyCell(b, Direction::FORWARD))
                Transfer(b, "REJOIN FORWARD", 5, *c, 0, true);
        } else if (const auto* c = EmptyCell(b, Direction::BACKWARDS)) {
            Transfer(b, "REJOIN BACKWARDS", 5, *c, 0, true);
        }
    }

    // 2. The team's manoeuvre.
    switch (team.CurrentSpecialState) {
    case Special::SCATTER:
        // Once on her scatter cell she gets no idea from the manoeuvre, and the sections below may
        // move her again.
        if (!(r == b.ScatterRow && s == b.ScatterSlot))
            SlidingEntityAI::StepTowardsIdea("SCATTER", 4, b, r, s, {b.ScatterRow, b.ScatterSlot});
        break;
    case Special::GET_BEHIND:
        if (b.inPack) {
            const auto* fwd = b.GetStateOrNull(Direction::FORWARD);
            // The default is the same slot one row on. When a skater stands there, the inner
            // diagonal is tried before the outer one.
            RS target{TPM::GetNextRowOrder(r), s};
            if (fwd && fwd->Cell.Occupied()) {
                const auto* fi = b.GetStateOrNull(Direction::FORWARD_INTERNAL);
                const auto* fe = b.GetStateOrNull(Direction::FORWARD_EXTERNAL);
                if (fi && fi->Cell.Empty())
                    target = {fi->Cell.LocationAndInhabitant.Row, fi->Cell.LocationAndInhabitant.Slot};
                else if (fe && fe->Cell.Empty())
                    target = {fe->Cell.LocationAndInhabitant.Row, fe->Cell.LocationAndInhabitant.Slot};
            }
            SlidingEntityAI::AddTransfer("GOING BEHIND", 4, FinNum::Zero, target.Row, target.Slot, 0, b,
                                         false);
            // Adds one to the elapsed time that UpdateDecayableState measures, for each blocker
            // already ahead of the rival pivot. With three of them ahead in a tick, the manoeuvre
            // ages by three ticks on top of the clock's own one.
            if (b.IsAheadOf(adversary.GetPivot())) --team.LastDoneGetBehindAtTick;
        }
        break;
    case Special::WALL: {
        const int ejSlot = ej.CurrentPosition.Slot;
        // Without a jammer in slots 1 to 5 there is no lane to block, so no wall idea is added.
        if (ejSlot < 1 || ejSlot > 5) break;
        // Four blockers cover four of the five slots, and the window follows the jammer: slots 1
        // to 4 for a jammer in 1 to 3, slots 2 to 5 for one in 4 or 5. With her in slot 4, FIRST
        // takes 2, SECOND 3, PIVOT 4 and THIRD 5. It is worked out afresh each time, so the wall
        // shifts when she changes side.
        const int first = ejSlot >= 4 ? 2 : 1;
        int slot = first;
        switch (b.MyRole) {
        case Blocker::Role::FIRST:
            slot = first;
            break;
        case Blocker::Role::SECOND:
            slot = first + 1;
            break;
        case Blocker::Role::PIVOT:
            slot = first + 2;
            break;
        case Blocker::Role::THIRD:
            slot = first + 3;
            break;
        }
        const RS wall{team.SpecialStateReferenceRow, slot};
        if (!wall.Placed()) break;
        // A blocker already in place gets a move to her own cell at value 4, so that holding the
        // wall outranks the lower ideas that would pull her away.
        if (b.CurrentPosition == wall)
            SlidingEntityAI::AddTransfer("BUILDING WALL", 4, FinNum::Zero, r, s, 0, b, true);
        else
            SlidingEntityAI::StepTowardsIdea("BUILDING WALL", 4, b, r, s, wall);
        break;
    }
    case Special::NONE:
    case Special::OPEN_UP:
        break;
    }

    // 3. Make room for the own jammer right behind.
    if (const auto* back = b.GetStateOrNull(Direction::BACKWARDS);
        back && back->Cell.Occupied() && back->Cell.LocationAndInhabitant.Inhabitant == team.TheJammer &&
        team.TheJammer->StateInMatch == InMatchState::FREE_MOVEMENT) {
        // The diagonals come first because they leave the jammer's slot altogether; straight ahead
        // opens just one cell. The first empty one is taken, so at most one such idea is added.
        for (Direction d : {Direction::FORWARD_EXTERNAL, Direction::FORWARD_INTERNAL, Direction::FORWARD})
            if (const auto* c = EmptyCell(b, d)) {
                Transfer(b, "free lane for my jammer", 3, *c, 0, true);
                break;
            }
    }

    // 4. Close up on the team (one time in five when behind its centre).
    if (TPM::IsBefore(r, team.InBlockGravityCentre) && mm.Rolls().Range(0, 5) > 3)
        if (const auto* c = EmptyCell(b, Direction::FORWARD))
            Transfer(b, "CLOSER TO TEAM CENTRE", 0.6f, *c, 0, true);

    // 5. Into the enemy jammer's lane, when a team-mate in the pack shares this slot.
    if (enemyClose && ej.CurrentPosition.Slot != s) {
        // She may leave her slot only if another blocker in the pack still covers it; otherwise
        // the change of lane would open a gap.
        bool mateHere = false;
        for (const Blocker* x : team.Blockers)
            if (x != &b && x->IsInGameAndPack() && x->CurrentPosition.Slot == s) mateHere = true;
        if (mateHere) {
            // Inwards means towards the lower slot numbers.
            const bool inwards = ej.CurrentPosition.Slot < s;
            const auto* first =
                EmptyCell(b, inwards ? Direction::FORWARD_INTERNAL : Direction::FORWARD_EXTERNAL);
            const auto* second = EmptyCell(b, inwards ? Direction::INTERNAL : Direction::EXTERNAL);
            const AIT::DirectedCellState* chosen = first ? first : second;
            if (chosen) {
                // Moving up a row while changing lane is worth more than a pure sidestep, and
                // inwards 0.2 more than outwards. A blocker in slot 4 with the jammer in slot 2
                // gets 2.0 for an empty inner forward cell, or 1.0 if only the inner side cell is
                // empty.
                const float value = first ? (inwards ? 2.0f : 1.8f) : (inwards ? 1.0f : 0.8f);
                Transfer(b, "towards enemy jammer slot", value, *chosen, 10, true);
                // The bound keeps the write inside the fixed list. When it is full the slot goes
                // unrecorded, but the idea above stands.
                if (team.TowardsSlotAimedCount < static_cast<int>(team.TowardsSlotAimedAlready.size()))
                    team.TowardsSlotAimedAlready[static_cast<std::size_t>(team.TowardsSlotAimedCount++)] =
                        chosen->Cell.LocationAndInhabitant.Slot;
            }
        }
    }

    // 6. Hit the enemy jammer.
    if (enemyClose && !soft && b.Energy > 0)
        for (int i = 0; i < b.CellsCount; ++i) {
            const AIT::CellState& c = b.CellsState[static_cast<std::size_t>(i)].Cell;
            // Being close is not enough: the jammer must be in one of the cells around this
            // blocker for a hit to be possible.
            if (c.Occupied() && c.LocationAndInhabitant.Inhabitant == &ej) {
                SlidingEntityAI::AddHitToBounceAndStun("HitToBounceAndStun", ej, 3, FinNum::Two,
                                                       c.LocationAndInhabitant.Row,
                                                       c.LocationAndInhabitant.Slot, 4, b, false, -1);
                break;
            }
        }

    // 7. Brawl.
    if (!enemyClose && !ownClose && team.BrawlingMood && !soft && team.WeAreBehind) {
        // Records whether a rival within reach was found; walking towards one is considered only
        // when there is none.
        bool hit = false;
        for (int i = 0; i < b.CellsCount && !hit; ++i) {
            const AIT::CellState& c = b.CellsState[static_cast<std::size_t>(i)].Cell;
            SlidingEntity* who = c.LocationAndInhabitant.Inhabitant;
            // Skips empty cells and team-mates. The first rival in cell order is taken, whichever
            // role she has.
            if (!c.Occupied() || !who || who->TheTeam == b.TheTeam) continue;
            SlidingEntityAI::AddHitToBounceAndStun("HitToBounceAndStun", *who, 2.5f, FinNum::Two,
                                                   c.LocationAndInhabitant.Row, c.LocationAndInhabitant.Slot,
                                                   4, b, false, -1);
            hit = true;
        }
        if (!hit) {
            const Blocker* nearest = nullptr;
            // Starting at the largest float lets the first eligible rival win; at equal distances
            // the earlier one is kept.
            float best = std::numeric_limits<float>::max();
            for (const Blocker* x : adversary.Blockers) {
                if (!x->IsInGameAndPack()) continue;
                const float d = TPM::Distance(b.CurrentPosition, x->CurrentPosition);
                if (d < best) best = d, nearest = x;
            }
            if (nearest) {
                const RS step = TPM::StepTowardsAFreeOne(jam, r, s, nearest->CurrentPosition.Row,
                                                         nearest->CurrentPosition.Slot);
                // The search may find no free cell to step into, and then no idea is added.
                if (step.Placed())
                    SlidingEntityAI::AddTransfer("go towards enemyTeamBlocker", 2, FinNum::Zero, step.Row,
                                                 step.Slot, 1, b, false);
            }
        }
    }

    // 8. Formation.
    if (team.InFormation())
        Effects::Show(b, Fx::FoundMate);
    else
        BlockerFormationAI::StepTowardsRecoverFormation(b, enemyClose, ownClose);
}

// ---- formations

bool BlockerFormationAI::CheckTriangle(const Team& team) {
    // Looser than the places AlignToTriangle aims for: THIRD and PIVOT need only be in rows that
    // FIRST is before, not exactly one and two rows on.
    const RS f = team.GetFirst().CurrentPosition, s2 = team.GetSecond().CurrentPosition,
             t3 = team.GetThird().CurrentPosition, p = team.GetPivot().CurrentPosition;
    return f.Slot == 2 && s2.Slot == 4 && s2.Row == f.Row && t3.Slot == 3 && TPM::IsBefore(f.Row, t3.Row) &&
           (p.Slot == 1 || p.Slot == 5) && TPM::IsBefore(f.Row, p.Row);
}

bool BlockerFormationAI::CheckDiamond(const Team& team) {
    // Every place is measured from FIRST and must match exactly: she is in slot 3, SECOND and
    // THIRD are in slots 2 and 4 of the next row, PIVOT in slot 3 of the row after.
    const RS f = team.GetFirst().CurrentPosition;
    const int r1 = TPM::GetNextRowOrder(f.Row), r2 = TPM::GetNextRowOrder(r1);
    return f.Slot == 3 && team.GetSecond().CurrentPosition == RS{r1, 2} &&
           team.GetThird().CurrentPosition == RS{r1, 4} && team.GetPivot().CurrentPosition == RS{r2, 3};
}

// FIRST is the anchor of both formations, so while she is out of the pack or not moving freely
// nobody is asked to align. The value starts at 0.8, or 0.4 with the enemy jammer close, and loses
// 0.2 when the own jammer is close, which makes 0.2 with both.
void BlockerFormationAI::StepTowardsRecoverFormation(Blocker& b, bool enemyJammerCloseAndEffective,
                                                     bool ourJammerCloseAndEffective) {
    const Blocker& first = b.TheTeam->GetFirst();
    if (!first.inPack || first.StateInMatch != InMatchState::FREE_MOVEMENT) return;
    float value = enemyJammerCloseAndEffective ? 0.4f : 0.8f;
    if (ourJammerCloseAndEffective) value -= 0.2f;
    if (b.TheTeam->CurrentFormation == Team::Formation::DIAMOND)
        AlignToDiamond(b, value);
    else
        AlignToTriangle(b, value);
}

void BlockerFormationAI::AlignToTriangle(Blocker& b, float value) {
    const Team& team = *b.TheTeam;
    const int R = team.GetFirst().CurrentPosition.Row;
    const int R1 = TPM::GetNextRowOrder(R), R2 = TPM::GetNextRowOrder(R1);
    const RS at = b.CurrentPosition;
    RS target;
    switch (b.MyRole) {
    case Blocker::Role::FIRST:
        // The row R is her own, so only her slot can be wrong.
        if (at.Slot == 2) return;
        target = {R, 2};
        break;
    case Blocker::Role::SECOND:
        if (at == RS{R, 4}) return;
        target = {R, 4};
        break;
    case Blocker::Role::THIRD:
        if (at == RS{R1, 3}) return;
        target = {R1, 3};
        break;
    case Blocker::Role::PIVOT: {
        // Either edge will do, so a pivot who has reached one stays there even if the enemy jammer
        // changes side.
        if (at.Row == R2 && (at.Slot == 1 || at.Slot == 5)) return;
        const int ejSlot = team.EnemyJammer->CurrentPosition.Slot;
        // She drifts one slot at a time towards the jammer's side: from slot 3 with the jammer in
        // 4 she aims at slot 4, then 5. A jammer outside slots 1 to 5 leaves her slot as it is.
        int slot = at.Slot;
        if (ejSlot >= 4 && at.Slot < 5)
            slot = at.Slot + 1;
        else if (ejSlot >= 1 && ejSlot <= 3 && at.Slot > 1)
            slot = at.Slot - 1;
        target = {R2, slot};
        break;
    }
    }
    SlidingEntityAI::StepTowardsIdea("RECOVER FORMATION", value, b, at.Row, at.Slot, target);
}

void BlockerFormationAI::AlignToDiamond(Blocker& b, float value) {
    const int R = b.TheTeam->GetFirst().CurrentPosition.Row;
    const int R1 = TPM::GetNextRowOrder(R), R2 = TPM::GetNextRowOrder(R1);
    const RS at = b.CurrentPosition;
    RS target;
    switch (b.MyRole) {
    case Blocker::Role::FIRST:
        if (at.Slot == 3) return;
        target = {R, 3};
        break;
    case Blocker::Role::SECOND:
        target = {R1, 2};
        break;
    case Blocker::Role::THIRD:
        target = {R1, 4};
        break;
    case Blocker::Role::PIVOT:
        target = {R2, 3};
        break;
    }
    // SECOND, THIRD and PIVOT have no test of their own above; this one keeps them from getting an
    // idea to step to where they already are.
    if (at == target) return;
    SlidingEntityAI::StepTowardsIdea("RECOVER FORMATION DIAMOND", value, b, at.Row, at.Slot, target);
}

} // namespace SF
