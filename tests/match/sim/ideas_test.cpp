// Ideas and their values: the view of the neighbouring cells, the memory's discount on moves
// (never on hits), ties broken by the shuffle, speed kept only by a forward run, and the jammer's
// and the team AI's searches.
#include "SimFixture.h"

#include "match/sim/SlidingEntityAI.h"

namespace SimTest {
namespace {

using D = AIT::Direction;
using BW::TT::FinNum;

class IdeasTest : public SimFixture {};

// A cell on the row behind or ahead counts even when the row number wraps: from row 85 the forward
// cell lies in row 1. Slot 1 is the inner edge, so its internal cells are missing from the list,
// and slot 5 lacks the external ones.
TEST_F(IdeasTest, TheViewHasFiveCellsAtAnEdgeAndEightElsewhereInAFixedOrder) {
    Make();
    struct Case {
        int slot;
        std::vector<D> order;
    } cases[] = {
        {1, {D::FORWARD, D::FORWARD_EXTERNAL, D::EXTERNAL, D::BACKWARDS, D::BACKWARDS_EXTERNAL}},
        {3,
         {D::FORWARD, D::FORWARD_INTERNAL, D::INTERNAL, D::FORWARD_EXTERNAL, D::EXTERNAL, D::BACKWARDS,
          D::BACKWARDS_INTERNAL, D::BACKWARDS_EXTERNAL}},
        {5, {D::FORWARD, D::FORWARD_INTERNAL, D::INTERNAL, D::BACKWARDS, D::BACKWARDS_INTERNAL}},
    };
    // Each skater is placed before Look, as the list checked below depends on where she stands.
    // CellsCount is asserted first so that the loop reads just the entries filled for this slot.
    for (const Case& c : cases) {
        Place(HB(0), 85, c.slot);
        Look(HB(0));
        ASSERT_EQ(HB(0).CellsCount, static_cast<int>(c.order.size()));
        for (std::size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(HB(0).CellsState[i].Towards, c.order[i]);
        EXPECT_EQ(HB(0).GetStateOrNull(D::FORWARD)->Cell.LocationAndInhabitant.Row, 1); // across the start
    }
}

TEST_F(IdeasTest, TiesAreShuffledAndTheBestValueWins) {
    for (double draw : {0.0, 1.0}) {
        // Starting from empty dice in each pass lets Draws() count this pass alone.
        shuffles = ScriptedDice{};
        Make(true);
        Place(HB(0), 20, 3);
        SlidingEntityAI::AddTransfer("A", 2.1f, FinNum::Zero, 21, 3, 0, HB(0), false);
        SlidingEntityAI::AddTransfer("B", 2.1f, FinNum::Zero, 21, 2, 0, HB(0), false);
        SlidingEntityAI::AddTransfer("C", 2.0f, FinNum::Zero, 21, 4, 0, HB(0), false);
        shuffles.Push(draw); // Fisher-Yates over the two tied ideas: one draw
        SlidingEntityAI::AttemptIdea(HB(0));
        ASSERT_EQ(mm->Jam.performances.size(), 1u);
        // With A and B tied at 2.1, a draw of 0.0 brings B to the front and 1.0 leaves A there. C
        // at 2.0 takes no part: three ideas in the shuffle would have cost two draws.
        EXPECT_EQ(mm->Jam.performances[0].Success.Theme, draw == 0.0 ? "B" : "A");
        EXPECT_EQ(shuffles.Draws(), 1);
    }
}

// Both ideas aim at the remembered cell (12, 3). The move falls from 2.0 to 1.1, while the hit
// keeps its full 3.0.
TEST_F(IdeasTest, MovesAreWorthLessTowardsRememberedCellsHitsAreNot) {
    Make();
    Place(HB(0), 13, 3);
    HB(0).RecentLocations.AddEpisode({12, 3});
    HB(0).RecentLocations.AddEpisode({13, 3});
    SlidingEntityAI::AddTransfer("back", 2.0f, FinNum::Zero, 12, 3, 0, HB(0), true);
    SlidingEntityAI::AddHitToBounceAndStun("hit", AJ(), 3, FinNum::Two, 12, 3, 4, HB(0), false, -1);
    EXPECT_FLOAT_EQ(HB(0).Ideas[0].Value, 1.1f);
    EXPECT_FLOAT_EQ(HB(0).Ideas[1].Value, 3.0f);
}

// From (20, 3) the speed of 2 survives just the plain move to (21, 3). The third case goes to that
// same cell with the back flag set and still drops to 0, so the row alone does not decide.
TEST_F(IdeasTest, OnlyAForwardRunKeepsTheSpeed) {
    struct Case {
        int row, slot;
        bool back;
        float speedAfter;
    } cases[] = {{21, 3, false, 2}, {20, 4, false, 0}, {21, 3, true, 0}, {19, 3, false, 0}};
    for (const Case& c : cases) {
        Make();
        Place(HJ(), 20, 3);
        HJ().AccruedSpeed = 2;
        SlidingEntityAI::AddTransfer("move", 1, FinNum::Zero, c.row, c.slot, 0, HJ(), c.back);
        SlidingEntityAI::AttemptIdea(HJ());
        EXPECT_FLOAT_EQ(HJ().AccruedSpeed, c.speedAfter) << c.row << "," << c.slot;
    }
}

TEST_F(IdeasTest, TheAwayJammerPrefersAHitOnSomeoneAbleToAct) {
    Make(true);
    Place(AJ(), 20, 3);
    Place(HB(0), 21, 3);
    Look(AJ());
    JammerAI::CreateIdeas(AJ());
    // The -1 makes a missing idea fail the checks below, as both expected values are positive.
    float hit = -1, forward = -1;
    for (const AIT::Idea& i : AJ().Ideas) {
        if (i.Theme == "HIT TO BOUNCE AND STUN") hit = i.Value;
        if (i.Theme == "FORWARD_INTERNAL") forward = i.Value;
    }
    EXPECT_FLOAT_EQ(hit, 3);
    EXPECT_FLOAT_EQ(forward, 2.0f);
    HB(0).RemainingStunnedTicks = 2; // she cannot act: no target
    // Ideas are rebuilt by each call: had the first list been kept, its hit would still be found
    // here. The victim's stun is also noticed without another Look.
    JammerAI::CreateIdeas(AJ());
    for (const AIT::Idea& i : AJ().Ideas)
        EXPECT_NE(i.Theme, "HIT TO BOUNCE AND STUN");
}

// She starts in row 20, so the landing row is 22. With (22, 1) occupied she lands in slot 2, and
// the price of the jump is taken while the idea is created, not when it is performed. The special
// state is cleared in the same call, so one order gives one jump.
TEST_F(IdeasTest, ASideJumpLandsTwoRowsAheadAndFliesOnTheFreeSide) {
    Make();
    Place(HJ(), 20, 1);
    Place(AB(0), 22, 1); // (r2, 1) taken
    HJ().CurrentSpecialState = Jammer::SpecialState::SIDE_JUMPING;
    HJ().SpecialStartedAtTick = 20;
    Look(HJ());
    const float before = HJ().Energy;
    JammerAI::CreateIdeas(HJ());
    const AIT::Idea& jump = HJ().Ideas.back();
    EXPECT_EQ(jump.Theme, "SIDE JUMPING SIDE");
    EXPECT_EQ((RS{jump.Row, jump.Slot}), (RS{22, 2}));
    EXPECT_EQ(HJ().SideFlyState, Jammer::SideJumpingState::INTERNAL);
    EXPECT_FLOAT_EQ(before - HJ().Energy, static_cast<float>(mm->Params.JumpCost));
    EXPECT_EQ(HJ().CurrentSpecialState, Jammer::SpecialState::NONE);
}

TEST_F(IdeasTest, LaneSearchesOfTheTeamAI) {
    Make();
    for (int s = 1; s <= 5; ++s)
        Place(*mm->AllTeamInPlay()[static_cast<std::size_t>(s - 1)], 11, s);
    // A result of 1 does not prove that lane 1 is free, since a full row gives the same answer.
    EXPECT_EQ(SlidingEntityAI::FindOptimalLaneForward(mm->Jam, {10, 3}), 1); // all taken: the first
    // The five skaters must leave row 11 first, or every lane would still be taken.
    Park();
    Place(HB(0), 11, 3);
    EXPECT_EQ(SlidingEntityAI::FindOptimalLaneForward(mm->Jam, {10, 3}),
              2); // free with a free row behind, nearest
    Place(HB(1), 10, 4);
    // HB(1) blocks slot 4, so a step towards slot 5 is given up and the answer is her own slot 3.
    // Towards slot 1 the neighbour, slot 2, is free.
    EXPECT_EQ(SlidingEntityAI::CandidateSidewaysTowards(mm->Jam, {10, 3}, 5), 3);
    EXPECT_EQ(SlidingEntityAI::CandidateSidewaysTowards(mm->Jam, {10, 3}, 1), 2);
}

} // namespace
} // namespace SimTest
