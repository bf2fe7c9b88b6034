// The blockers: formation targets across the start line, the pivot's drift, the wall's slots,
// the soft-rivals card, rejoining the pack, the enemy jammer's lane, and the end of manoeuvres.
#include "SimFixture.h"

#include "match/sim/SlidingEntityAI.h"
#include "match/sim/TeamAI.h"

namespace SimTest {
namespace {

using Special = Team::SpecialState;
// Roles index the Blockers array through HB and AB. The enum is unscoped so that a role passes as
// a plain int and mixes with the loops over 0 to 3.
enum { PIVOT = 0, FIRST = 1, SECOND = 2, THIRD = 3 };

class BlockerTest : public SimFixture {
  protected:
    // Null means she had no such idea, which is how the tests see that she is content where she
    // stands. The pointer leads into her own Ideas, so read it before she thinks again.
    const AIT::Idea* Idea(Blocker& b, std::string_view theme) {
        for (const AIT::Idea& i : b.Ideas)
            if (i.Theme == theme) return &i;
        return nullptr;
    }
    RS Target(Blocker& b, std::string_view theme) {
        const AIT::Idea* i = Idea(b, theme);
        return i ? RS{i->Row, i->Slot} : RS{};
    }
    // Looking comes first because the ideas are built from what she last saw; after moving a
    // figure, call this again.
    void Think(Blocker& b) {
        Look(b);
        BlockerAI::CreateIdeas(b);
    }
};

// Rows run from 1 to 85 and then start over. With FIRST on row 85, one row ahead is 86, that is
// row 1, and two rows ahead is row 2. FIRST herself isn't asked, since the others line up on her.
TEST_F(BlockerTest, TriangleTargetsWrapAcrossTheStartLine) {
    Make();
    Place(HB(FIRST), 85, 2);
    Place(HB(SECOND), 80, 4);
    Place(HB(THIRD), 83, 3);
    Place(HB(PIVOT), 3, 1);
    for (int r : {SECOND, THIRD, PIVOT})
        Think(HB(r));
    EXPECT_EQ(Target(HB(SECOND), "RECOVER FORMATION"), (RS{81, 4})); // a step towards (85, 4)
    EXPECT_EQ(Target(HB(THIRD), "RECOVER FORMATION"), (RS{84, 3}));  // towards (1, 3)
    EXPECT_EQ(Target(HB(PIVOT), "RECOVER FORMATION"), (RS{2, 1}));   // back to row 2 at its edge
}

TEST_F(BlockerTest, ThePivotDriftsToTheJammersEdgeAndEitherEdgeCountsAsInPlace) {
    Make();
    Place(HB(FIRST), 40, 2);
    Place(HB(PIVOT), 42, 1);
    Place(AJ(), 60, 5);
    Think(HB(PIVOT));
    EXPECT_EQ(Idea(HB(PIVOT), "RECOVER FORMATION"), nullptr); // slot 1 of row R+2: in place
    Place(HB(PIVOT), 42, 3);
    Place(AJ(), 60, 4);
    Think(HB(PIVOT));
    // Her row already fits (40 + 2), so only the slot changes, from 3 to 4, towards the jammer's
    // side.
    EXPECT_EQ(Target(HB(PIVOT), "RECOVER FORMATION"), (RS{42, 4}));
}

TEST_F(BlockerTest, WallSlotsFollowTheEnemyJammer) {
    struct Case {
        int jammerSlot;
        // From the lowest slot up the order is FIRST, SECOND, PIVOT, THIRD. The four fill
        // neighbouring slots and leave one edge open, the one away from the jammer: slot 1 when
        // she is in 4, slot 5 when she is in 2.
        std::array<int, 4> slots; // PIVOT, FIRST, SECOND, THIRD
    } cases[] = {{4, {4, 2, 3, 5}}, {2, {3, 1, 2, 4}}};
    for (const Case& c : cases) {
        Make();
        mm->Home.CurrentSpecialState = Special::WALL;
        mm->Home.SpecialStateReferenceRow = 50;
        Place(AJ(), 70, c.jammerSlot);
        for (int r = 0; r < 4; ++r) {
            Place(HB(r), 50, c.slots[static_cast<std::size_t>(r)]);
        }
        // A second loop, so that the whole wall stands before anyone looks around.
        for (int r = 0; r < 4; ++r) {
            Think(HB(r));
            EXPECT_EQ(Target(HB(r), "BUILDING WALL"), (RS{50, c.slots[static_cast<std::size_t>(r)]}))
                << r; // holds the line
        }
    }
}

TEST_F(BlockerTest, SoftRivalsStopsAwayHitsOnTheHomeJammer) {
    for (bool soft : {false, true}) {
        Make();
        mm->Jam.SoftRivals = soft;
        mm->Away.EnemyJammerClose = true;
        Place(AB(FIRST), 40, 3);
        Place(HJ(), 41, 3);
        Think(AB(FIRST));
        EXPECT_EQ(Idea(AB(FIRST), "HitToBounceAndStun") != nullptr, !soft);
    }
}

TEST_F(BlockerTest, RejoinTowardsTheOpponentsLastInPackBlocker) {
    Make();
    for (int r = 0; r < 4; ++r)
        HB(r).inPack = false;
    Place(HB(SECOND), 30, 3);
    Place(AB(THIRD), 40, 2); // the away side's last blocker in the pack (array order)
    Think(HB(SECOND));
    EXPECT_EQ(Target(HB(SECOND), "REJOIN FORWARD"), (RS{31, 3}));
    // The same blocker now stands behind: row 20 against 30 turns the step back to 29, where row
    // 40 gave 31. The slot stays 3 both times, though hers is 2.
    Place(AB(THIRD), 20, 2);
    Think(HB(SECOND));
    EXPECT_EQ(Target(HB(SECOND), "REJOIN BACKWARDS"), (RS{29, 3}));
}

TEST_F(BlockerTest, TwoInOneSlotMoveIntoTheEnemyJammersLane) {
    Make();
    mm->Home.EnemyJammerClose = true;
    Place(HB(FIRST), 40, 3);
    Place(HB(SECOND), 38, 3);
    Place(AJ(), 36, 1);
    for (int r : {FIRST, SECOND}) {
        Think(HB(r));
        const AIT::Idea* i = Idea(HB(r), "towards enemy jammer slot");
        ASSERT_NE(i, nullptr);
        EXPECT_FLOAT_EQ(i->Value, 2.0f);
        // One slot from 3 towards the jammer's 1, not the whole way.
        EXPECT_EQ(i->Slot, 2);
    }
}

TEST_F(BlockerTest, ManoeuvresEndOnTheirClocks) {
    Make(false, 30);
    mm->Home.CurrentSpecialState = Special::SCATTER;
    // Exactly the maximum has passed, which still counts as running; one tick more ends it.
    mm->Home.LastDoneScatterAtTick = 30 - mm->Params.SPECIAL_SCATTER_MAX;
    HB(0).UpdateDecayableState();
    EXPECT_EQ(mm->Home.CurrentSpecialState, Special::SCATTER);
    --mm->Home.LastDoneScatterAtTick;
    HB(0).UpdateDecayableState();
    EXPECT_EQ(mm->Home.CurrentSpecialState, Special::NONE);
    // A wall is achieved when all four stand on its row within the cut-off.
    mm->Home.CurrentSpecialState = Special::WALL;
    mm->Home.SpecialWallStartedAtTick = 25;
    mm->Home.SpecialStateReferenceRow = 50;
    for (int r = 0; r < 4; ++r)
        Place(HB(r), 50, r + 1);
    HB(0).UpdateDecayableState();
    EXPECT_EQ(mm->Home.CurrentSpecialState, Special::NONE);
    // Tells a wall that was achieved from one that merely ran out of time, as both leave the state
    // at NONE.
    EXPECT_TRUE(HB(0).ShownWallEffect);
}

TEST_F(BlockerTest, ScatterTargetsOfTheTeamAI) {
    Make();
    Place(HB(0), 10, 1);
    Place(HB(1), 11, 3);
    Place(HB(2), 12, 2);
    Remove(HB(3));
    // Removing her puts her beyond row 70, so she must also leave the pack, or she could count as
    // its front. The remaining three spread from rows 10, 11 and 12: the rear one steps back to 9,
    // the front one on to 13.
    HB(3).inPack = false;
    TeamAI::SetScatterPosition(mm->Home);
    EXPECT_EQ((RS{HB(0).ScatterRow, HB(0).ScatterSlot}), (RS{9, 1}));
    EXPECT_EQ((RS{HB(2).ScatterRow, HB(2).ScatterSlot}), (RS{13, 1}));
    EXPECT_EQ((RS{HB(1).ScatterRow, HB(1).ScatterSlot}), (RS{11, 5})); // in between: holds her row
}

} // namespace
} // namespace SimTest
