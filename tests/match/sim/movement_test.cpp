// Moving on the grid: the jammer's speed build-up and the extra rows it buys, the sidestep around
// the other jammer, a hit victim's bounce, push-off and stun, moving off a shared cell, and the
// move timers.
#include "SimFixture.h"

namespace SimTest {
namespace {

using D = AIT::Direction;
using InMatchState = SlidingEntityState::InMatchState;

class MovementTest : public SimFixture {};

TEST_F(MovementTest, SpeedBuildsOnStraightMovesAndIsCapped) {
    struct Case {
        D last;
        RS to;
        float before, after;
    } cases[] = {
        {D::FORWARD, {21, 3}, 0, 0.5f},             // the same direction
        {D::FORWARD_INTERNAL, {21, 3}, 0.5f, 0.7f}, // the same normalised direction
        {D::FORWARD, {20, 2}, 1.0f, 0},             // sideways resets
        {D::FORWARD, {21, 3}, 2.8f, 3.0f},          // capped (and then pushed one row on)
    };
    for (const Case& c : cases) {
        Make();
        Place(HJ(), 20, 3);
        HJ().latestDirection = c.last;
        HJ().AccruedSpeed = c.before;
        HJ().MoveTo(c.to, false, 1, nullptr);
        EXPECT_FLOAT_EQ(HJ().AccruedSpeed, c.after);
        EXPECT_EQ(*HJ().latestDirection, TPM::GetDirection({20, 3}, c.to));
    }
}

TEST_F(MovementTest, HighSpeedBuysExtraRows) {
    struct Case {
        float speedBefore; // the move adds 0.5
        int speeding;
        bool secondRowFree;
        int landsRow;
    } cases[] = {
        {2.1f, 3, true, 23},  // speeding at 2.6, both rows free: two rows beyond
        {2.1f, 3, false, 22}, // only the first free: one row beyond
        {1.4f, 0, true, 22},  // not speeding at 1.9: one row beyond
        {1.3f, 0, true, 21},  // exactly 1.8: no extra row
    };
    for (const Case& c : cases) {
        Make();
        Place(HJ(), 20, 3);
        Place(AJ(), 60, 1); // not ahead in her slot: no sidestep
        if (!c.secondRowFree) Place(HB(0), 23, 3);
        HJ().latestDirection = D::FORWARD;
        HJ().AccruedSpeed = c.speedBefore;
        HJ().remainingSpeedingTicks = c.speeding;
        HJ().TicksFromLastSped = 0;
        HJ().MoveTo({21, 3}, false, 1, nullptr);
        EXPECT_EQ(HJ().CurrentPosition, (RS{c.landsRow, 3})) << c.speedBefore;
        EXPECT_TRUE(JamHelper::OccupantOf(mm->Jam, c.landsRow, 3) == &HJ()); // claim and record agree
    }
}

TEST_F(MovementTest, AnExtendedMoveSidestepsTheOtherJammerAhead) {
    for (double coin : {0.9, 0.1}) {
        rolls = ScriptedDice{coin};
        Make(true);
        Place(HJ(), 20, 3);
        Place(AJ(), 25, 3);
        HJ().latestDirection = D::FORWARD;
        HJ().AccruedSpeed = 1.5f;
        HJ().MoveTo({21, 3}, false, 1, nullptr);
        EXPECT_EQ(HJ().CurrentPosition, (RS{22, coin > 0.5 ? 4 : 2}));
    }
}

TEST_F(MovementTest, MovesOntoTakenCellsAreDroppedAndTheSameCellIsNoMove) {
    Make();
    Place(HB(0), 20, 3);
    Place(AB(0), 21, 3);
    HB(0).MoveTo({21, 3}, false, 1, nullptr);
    EXPECT_EQ(HB(0).CurrentPosition, (RS{20, 3}));
    const int moves = out.Count(EventLog::Call::Move);
    HB(0).MoveTo({20, 3}, false, 1, nullptr);
    EXPECT_EQ(out.Count(EventLog::Call::Move), moves);
}

TEST_F(MovementTest, LeavingASharedCellKeepsTheOtherClaim) {
    Make();
    Place(HB(0), 20, 3);
    HB(1).MoveTo({20, 3}, true, 1, nullptr); // the parade and the re-entry may share a cell
    HB(1).MoveTo({21, 3}, false, 1, nullptr);
    EXPECT_FALSE(JamHelper::IsSlotFree(mm->Jam, 20, 3));
    EXPECT_EQ(JamHelper::OccupantOf(mm->Jam, 20, 3), &HB(0));
    AB(0).MoveTo({20, 3}, false, 1, nullptr); // a third one cannot move in
    EXPECT_NE(AB(0).CurrentPosition, (RS{20, 3}));
}

TEST_F(MovementTest, BounceOrStunBranches) {
    struct Case {
        const char* name;
        int slot;
        int forceStun;
        bool hitDirectionFree;
        bool flagSet, boxBusy;
        std::vector<double> draws;
        InMatchState state;
        int stun;
        bool moved;
    } cases[] = {
        {"forced stun", 3, 3, true, false, false, {}, InMatchState::FREE_MOVEMENT, 3, false},
        {"bounce on", 3, -1, true, false, false, {}, InMatchState::FREE_MOVEMENT, 2, true},
        {"push-off outer", 5, -1, false, false, false, {}, InMatchState::RE_ENTERING, 0, false},
        {"push-off inner", 1, -1, false, false, false, {}, InMatchState::RE_ENTERING, 0, false},
        {"side taken: coin bounce", 5, -1, false, true, false, {0.9}, InMatchState::FREE_MOVEMENT, 2, true},
        {"box busy: coin stun", 1, -1, false, false, true, {0.1}, InMatchState::FREE_MOVEMENT, 2, false},
    };
    for (const Case& c : cases) {
        rolls = ScriptedDice{};
        for (double d : c.draws)
            rolls.Push(d);
        Make(true);
        Blocker& v = AB(0);
        Place(v, 40, c.slot);
        if (!c.hitDirectionFree) Place(HB(1), 41, c.slot);
        mm->Jam.SomeoneGoingOutExternal = mm->Jam.SomeoneGoingOutInternal = c.flagSet;
        mm->Jam.SomeoneGoingOrSittingInBox = c.boxBusy;
        Look(v);
        v.BounceOrStun(40, c.slot, c.forceStun);
        EXPECT_EQ(v.StateInMatch, c.state) << c.name;
        EXPECT_EQ(v.RemainingStunnedTicks, c.stun) << c.name;
        EXPECT_EQ(v.CurrentPosition != (RS{40, c.slot}), c.moved) << c.name;
        if (c.state == InMatchState::RE_ENTERING) {
            EXPECT_EQ(c.slot == 5 ? mm->Jam.GoingOutExternalBy : mm->Jam.GoingOutInternalBy, &v) << c.name;
        }
    }
}

TEST_F(MovementTest, TwoPushedOutOnOneCellGoToDifferentRows) {
    Make();
    Place(AB(0), 40, 5);
    Place(AB(1), 40, 4);
    AB(1).StateInMatch = InMatchState::RE_ENTERING;
    AB(1).CurrentPosition = {40, 5};
    AB(1).JustMovedToOutside = true;
    AB(0).MoveToOutside(40, 1);
    EXPECT_EQ(out.Lines("MoveOutside 5 R41 outer"), 1);
}

TEST_F(MovementTest, ANewMoveReplacesTheRunningOneAndItsCallback) {
    Make();
    Place(HB(0), 20, 3);
    int first = 0, second = 0;
    HB(0).MoveTo({21, 3}, false, 1, [&] { ++first; });
    HB(0).MoveTo({22, 3}, false, 1, [&] { ++second; });
    Settle();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(mm->Timers().IsTweening(HB(0).MoveId));
}

} // namespace
} // namespace SimTest
