// Track arithmetic across the wrap: rows, the half-lap "behind" rule, distances, directions,
// turns, steps and the middle of a group.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "match/sim/TPM.h"

namespace {

using SF::RS;
using SF::TPM;
using D = SF::AIT::Direction;

// The lap has 85 rows and row 1 follows row 85, while the 5 slots across don't wrap. A diagonal
// step at the edge shows both: from {85, 5} forwards and outwards the row goes to 1 and the slot
// stays 5.
TEST(TrackTest, RowsWrapAndSlotsClamp) {
    EXPECT_EQ(TPM::GetNextRowOrder(85), 1);
    EXPECT_EQ(TPM::GetPreviousRowOrder(1), 85);
    EXPECT_EQ(TPM::GetPreviousRowOrder(0), 85); // the "no row yet" sentinel never gives row 0 or -1
    EXPECT_EQ(TPM::GetMoreExternalSlot(5), 5);
    EXPECT_EQ(TPM::GetMoreInternalSlot(1), 1);
    EXPECT_EQ(TPM::GetMoreExternalSlot(0), 1); // out of range in, in range out
    EXPECT_EQ(TPM::GetMoreInternalSlot(6), 5);
    EXPECT_EQ(TPM::CellTowards({85, 5}, D::FORWARD_EXTERNAL), (RS{1, 5}));
    EXPECT_EQ(TPM::CellTowards({1, 1}, D::BACKWARDS_INTERNAL), (RS{85, 1}));
}

// Up to a difference of 41 the lower row is the one behind, and from 42 on the order is reversed:
// 10 is before 51, yet 52 is before 10. So 84 is before 2, which lies three rows on through 85 and
// 1. A row is not before itself.
TEST(TrackTest, BehindTakesTheShortWayRound) {
    struct Case {
        int a, b;
        bool before;
    } cases[] = {{84, 2, true},   {2, 84, false}, {10, 51, true},
                 {10, 52, false}, {52, 10, true}, {10, 10, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TPM::IsBefore(c.a, c.b), c.before) << c.a << " before " << c.b;
}

// A row counts 1. A slot counts 1 within the same row but 0.5 once the rows differ, so {5, 3} to
// {7, 5} is 2 + 2 * 0.5 = 3. From row 2 to 84 the short way is back over 1 and 85, also 3.
TEST(TrackTest, DistancesOfTheSelfTest) {
    struct Case {
        RS from, to;
        float d;
    } cases[] = {{{5, 3}, {6, 4}, 1.5f}, {{5, 3}, {5, 4}, 1}, {{5, 3}, {7, 4}, 2.5f}, {{5, 3}, {7, 5}, 3},
                 {{5, 3}, {5, 3}, 0},    {{5, 3}, {7, 3}, 2}, {{84, 3}, {1, 3}, 2},   {{2, 3}, {84, 3}, 3}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TPM::Distance(c.from, c.to), c.d);
}

TEST(TrackTest, DirectionsTurnsAndSteps) {
    EXPECT_EQ(TPM::GetDirection({10, 3}, {13, 3}), D::FORWARD);
    EXPECT_EQ(TPM::GetDirection({10, 3}, {14, 3}), D::BACKWARDS); // more than 3 rows ahead
    EXPECT_EQ(TPM::GetDirection({85, 2}, {1, 3}), D::FORWARD_EXTERNAL);
    EXPECT_EQ(TPM::GetDirection({10, 3}, {10, 3}), D::FORWARD);
    // Turns are counted in eighths round the ring of eight directions, the shorter way:
    // FORWARD_INTERNAL passes FORWARD to reach FORWARD_EXTERNAL, so 2. Opposite directions give
    // the largest count, 4.
    EXPECT_EQ(TPM::GetRotations(D::FORWARD_INTERNAL, D::FORWARD_EXTERNAL), 2);
    EXPECT_EQ(TPM::GetRotations(D::EXTERNAL, D::BACKWARDS_INTERNAL), 3);
    EXPECT_EQ(TPM::GetRotations(D::FORWARD, D::BACKWARDS_INTERNAL), 3);
    EXPECT_EQ(TPM::GetRotations(D::INTERNAL, D::EXTERNAL), 4);
    EXPECT_EQ(TPM::GetNormalizedDirection(D::BACKWARDS_EXTERNAL), D::BACKWARDS);
    EXPECT_EQ(TPM::GetNormalizedDirection(D::FORWARD_INTERNAL), D::FORWARD);
    EXPECT_EQ(TPM::GetNormalizedDirection(D::INTERNAL), D::INTERNAL);
    // The first cell is the step itself, here standing still. The other two match the inner and
    // outer neighbours of the starting slot in that cell's row, clamped: slot 5 gives 4 and 5.
    EXPECT_EQ(TPM::StepTowards(10, 5, 10, 5), (std::array<RS, 3>{RS{10, 5}, RS{10, 4}, RS{10, 5}}));
    EXPECT_EQ(TPM::StepTowards(85, 1, 2, 3), (std::array<RS, 3>{RS{1, 2}, RS{1, 1}, RS{1, 2}}));
}

TEST(TrackTest, SurroundingCellsAtTheEdges) {
    std::array<RS, 8> out{};
    // On the innermost slot the three inward neighbours drop out, 8 - 3 = 5. The count is asserted
    // first because the entries are read next.
    ASSERT_EQ(TPM::GetSurroundingSlots(1, 1, out), 5);
    EXPECT_EQ(out[0], (RS{2, 1}));
    EXPECT_EQ(out[1], (RS{85, 1}));
    EXPECT_EQ(out[2], (RS{1, 2}));
    EXPECT_EQ(TPM::GetSurroundingSlots(40, 3, out), 8);
    EXPECT_EQ(TPM::GetSurroundingSlots(40, 7, out), 2);
}

TEST(TrackTest, MiddleOfAGroup) {
    const std::vector<int> acrossTheStart{2, 84}, block{10, 11, 12, 13}, single{40};
    // The middle need not be a row of the group: 84, 85, 1, 2 has its centre between 85 and 1, and
    // the later row is taken, as 12 is for 10 to 13.
    EXPECT_EQ(TPM::GetMiddlePos(acrossTheStart), 1);
    EXPECT_EQ(TPM::GetMiddlePos(block), 12);
    EXPECT_EQ(TPM::GetMiddlePos(single), 40);
    EXPECT_EQ(TPM::GetMiddlePos(std::vector<int>{}), 0);
    // Spread over more than half a lap the "comes before" relation is cyclic: still a row, no crash.
    const std::vector<int> spread{1, 30, 58};
    // Here 1 is before 30 and 30 before 58, but 58 and 1 differ by 57, so 58 is before 1. No row
    // comes first, so only the range of the answer is checked.
    const int m = TPM::GetMiddlePos(spread);
    EXPECT_GE(m, 1);
    EXPECT_LE(m, 85);
}

} // namespace
