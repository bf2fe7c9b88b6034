// The pack: its core row, the chain of blockers at most four rows apart, first-met ties, box
// sitters inside it, and a pack that forms again after it emptied.
#include "SimFixture.h"

namespace SimTest {
namespace {

using InMatchState = SlidingEntityState::InMatchState;

class PackTest : public SimFixture {
  protected:
    void SetUp() override { Make(); }
    // Home blockers at the given rows (slot 2), away blockers far away and out of the pack.
    void HomeRows(std::array<int, 4> rows) {
        for (int i = 0; i < 4; ++i)
            Place(HB(i), rows[static_cast<std::size_t>(i)], 2);
        for (int i = 0; i < 4; ++i) {
            Place(AB(i), 60 + 2 * i, 4);
            AB(i).inPack = false;
        }
    }
    std::vector<int> InPackRows() {
        std::vector<int> r;
        for (Blocker* b : mm->Jam.blockersInPack)
            r.push_back(b->CurrentPosition.Row);
        return r;
    }
};

TEST_F(PackTest, CoreIsTheFullestRowAndTheChainStopsAtAGapOfFive) {
    HomeRows({10, 10, 14, 18});
    Place(AB(0), 23, 3); // five rows after 18: out of reach
    AB(0).inPack = true;
    JamHelper::UpdateBlockersInPack(mm->Jam);
    EXPECT_EQ(InPackRows(), (std::vector<int>{10, 10, 14, 18}));
    EXPECT_FALSE(AB(0).inPack);
}

TEST_F(PackTest, ATieGoesToTheRowMetFirst) {
    HomeRows({10, 14, 18, 23});
    JamHelper::UpdateBlockersInPack(mm->Jam);
    EXPECT_EQ(InPackRows(), (std::vector<int>{10, 14, 18}));
    HomeRows({23, 14, 18, 10});
    JamHelper::UpdateBlockersInPack(mm->Jam);
    EXPECT_EQ(InPackRows(), (std::vector<int>{23}));
}

TEST_F(PackTest, ABoxSitterInsideThePackIsListedAndOffTrackCellsAreFree) {
    HomeRows({10, 11, 12, 12});
    Place(HB(3), 12, 4);
    HB(3).StateInMatch = InMatchState::WAITING_IN_BOX; // her recorded row is a row of the pack
    JamHelper::UpdateBlockersInPack(mm->Jam);
    EXPECT_EQ(InPackRows().size(), 4u);
    EXPECT_TRUE(JamHelper::IsSlotFree(mm->Jam, 12, 4)); // her claim does not hold the cell
    EXPECT_FALSE(JamHelper::IsSlotFree(mm->Jam, 12, 2));
    // At an edge the neighbour "outwards" is her own cell, which she holds.
    Place(HB(0), 10, 5);
    EXPECT_FALSE(JamHelper::IsSlotFree(mm->Jam, RS{10, 5}, AIT::Direction::EXTERNAL));
}

TEST_F(PackTest, AnEmptiedPackFormsAgainAroundTheBlockersInFreeMovement) {
    HomeRows({10, 11, 12, 40});
    for (int i = 0; i < 4; ++i)
        HB(i).inPack = false; // nobody both in the pack and in play
    JamHelper::UpdateBlockersInPack(mm->Jam);
    EXPECT_EQ(InPackRows(), (std::vector<int>{10, 11, 12}));
    EXPECT_TRUE(HB(0).inPack);
}

} // namespace
} // namespace SimTest
