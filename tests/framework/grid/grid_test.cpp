/*
 * Checks the grid's building blocks from the bottom up: the queue that orders an A* search, the
 * integer points, the rasterised lines, and then searches over a whole grid. The grid tests build
 * one component through a fixture helper, change its public fields and call the static path
 * search, which takes no grid argument and relies on the instance in VirtualGrid::I. A failed
 * search still returns a path, holding the goal alone, so the tests compare whole paths or their
 * first point, not just emptiness. Fixtures derive from FrameworkTest where a test needs engine
 * objects or the captured log.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/FrameworkTest.h"
#include "framework/grid/GridLines.h"
#include "framework/grid/Point.h"
#include "framework/grid/PriorityQueue.h"
#include "framework/grid/VirtualGrid.h"

namespace {

using BW::Point;
using BW::VirtualGrid;
using Path = std::vector<Point>;

TEST(PriorityQueueTest, EarliestOfEqualPrioritiesFirst) {
    VirtualGrid::PriorityQueue<std::string> queue;
    queue.Enqueue("first", 2);
    queue.Enqueue("second", 1);
    queue.Enqueue("third", 1);
    // NaN compares false with every number, so a plain less-than could leave it anywhere in the
    // queue; it has to come out last, even after priority 2.
    queue.Enqueue("nan", std::nan(""));
    ASSERT_EQ(queue.Count(), 4);
    EXPECT_EQ(queue.Dequeue(), "second");
    EXPECT_EQ(queue.Dequeue(), "third");
    EXPECT_EQ(queue.Dequeue(), "first");
    EXPECT_EQ(queue.Dequeue(), "nan");
    EXPECT_EQ(queue.Count(), 0);
}

// Since 37 % 7 is 2, the priorities run 0, 2, 4, 6, 1, 3, 5 and repeat. With one removal for every
// three insertions the queue keeps growing and holds many equal entries at once.
TEST(PriorityQueueTest, MatchesALinearScanOnManyTies) {
    BW::PriorityQueue<int> queue;
    std::vector<std::pair<double, int>> list;
    for (int i = 0; i < 200; ++i) {
        const double p = (i * 37) % 7;
        queue.Enqueue(i, p);
        list.emplace_back(p, i);
        if (i % 3 == 2) {
            auto best = list.begin();
            // The strict comparison keeps the first of equal entries, and erasing from the vector
            // leaves the rest in insertion order, so the scan models first in, first out among
            // ties.
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->first < best->first) best = it;
            EXPECT_EQ(queue.Dequeue(), best->second);
            list.erase(best);
        }
    }
}

TEST(PointTest, TextHashAndDistances) {
    EXPECT_EQ(Point(3, -2).ToString(), "3 -2");
    EXPECT_EQ(Point::FromString("3 -2"), Point(3, -2));
    EXPECT_EQ(Point(Engine::Vec2{2.9f, -1.9f}), Point(2, -1)) << "truncated toward zero";
    EXPECT_EQ(Point(3, 4).GetHashCode(), 7);
    EXPECT_EQ(Point(0, 0).Distance({3, 4}), 5.0f);
    // The sum of the axis distances, 3 + 2, not the straight line.
    EXPECT_EQ(Point(1, 1).DeltaXY({-2, 3}), 5);
    EXPECT_EQ(Point(1, 2) + Point::North, Point(1, 3));
    EXPECT_EQ(Point::Infinity.X, 2147483647);
}

class PointParseTest : public Testing::FrameworkTest {};

// Exactly two integers are accepted: a third number makes the text invalid instead of being
// ignored.
TEST_F(PointParseTest, MalformedTextGivesNothing) {
    for (const char* text : {"3", "a b", "3 x", "", "1 2 3"})
        EXPECT_EQ(Point::FromString(text), std::nullopt) << text;
    EXPECT_TRUE(LoggedWarning("is not two integers"));
}

// Points come out in rising order of the longer axis, whichever end is passed first. From (3, 0)
// to (0, 1) the list starts at (0, 1), the second argument, so a caller cannot take front() as its
// own start.
TEST(LinesTest, BresenhamRunsFromTheSmallerMajorCoordinate) {
    EXPECT_EQ(BW::GetPointsOnLine(3, 0, 0, 1), (Path{{0, 1}, {1, 1}, {2, 0}, {3, 0}}));
    EXPECT_EQ(BW::GetPointsOnLine(0, 1, 3, 0), BW::GetPointsOnLine(3, 0, 0, 1));
    EXPECT_EQ(BW::GetPointsOnLine(0, 0, 0, 0), (Path{{0, 0}}));
    EXPECT_EQ(BW::GetPointsOnLine(0, 3, 0, 0), (Path{{0, 0}, {0, 1}, {0, 2}, {0, 3}})) << "steep";
    EXPECT_EQ(BW::GetPointsOnLine(0, 0, 2, 2), (Path{{0, 0}, {1, 1}, {2, 2}}));
}

class LongLineTest : public Testing::FrameworkTest {};

TEST_F(LongLineTest, AnAbsurdLineIsRefused) {
    // The span covers 2^32 columns, more than an int can count. The lower end is a subtraction
    // because 2147483648 does not fit an int literal.
    EXPECT_TRUE(BW::GetPointsOnLine(-2147483647 - 1, 0, 2147483647, 0).empty());
    EXPECT_TRUE(LoggedError("GetPointsOnLine"));
}

// A row is bounded by the x values the two lines have in it: 0 and 4 in row 2, both included. Row
// 7 has no points, so both bounds are 0 and x 2 lies outside.
TEST(LinesTest, BetweenTwoLines) {
    const Path left = BW::GetPointsOnLine(0, 0, 0, 4);
    const Path right = BW::GetPointsOnLine(4, 0, 4, 4);
    EXPECT_TRUE(BW::IsPointBetweenLines({2, 2}, left, right, false));
    EXPECT_TRUE(BW::IsPointBetweenLines({4, 2}, left, right, false));
    EXPECT_FALSE(BW::IsPointBetweenLines({5, 2}, left, right, false));
    EXPECT_FALSE(BW::IsPointBetweenLines({2, 7}, left, right, false)) << "rows without points bound at x 0";
    EXPECT_TRUE(BW::IsPointBetweenLines({0, 7}, left, right, false));
    EXPECT_TRUE(BW::IsPointBetweenLines({0, 4}, left, right, true));
}

class VirtualGridTest : public Testing::FrameworkTest {
  protected:
    // The argument is the index of the middle cell on both axes: 2 gives 2 * 2 + 1 = 5 cells a
    // side, or 4 with leftLower. The fields are set after AddComponent, so the grid has to read
    // them when used, not when created.
    VirtualGrid* MakeGrid(int central, bool leftLower = false) {
        auto* object = Engine::GameObject::Create("Grid");
        auto* grid = object->AddComponent<VirtualGrid>();
        grid->CentralGridX = grid->CentralGridY = central;
        grid->IsLeftLowerNotCentered = leftLower;
        return grid;
    }
    // A diagonal step has a DeltaXY of 2 and fails here.
    static bool Adjacent(Point a, Point b) { return a.DeltaXY(b) == 1; }
};

TEST_F(VirtualGridTest, ExtentsAndPicking) {
    VirtualGrid* grid = MakeGrid(2);
    struct Case {
        bool leftLower;
        int x;
        bool in;
    };
    for (const Case& c : std::vector<Case>{{false, -1, false},
                                           {false, 0, true},
                                           {false, 4, true},
                                           {false, 5, false},
                                           {true, 3, true},
                                           {true, 4, false}}) {
        grid->IsLeftLowerNotCentered = c.leftLower;
        EXPECT_EQ(grid->IsPointInGrid({c.x, 0}), c.in) << c.x << " left-lower " << c.leftLower;
    }
    grid->IsLeftLowerNotCentered = false;
    EXPECT_EQ(grid->AllPoints().size(), 25u);

    grid->transform().localPosition = {10, 0, 0};
    grid->transform().localScale = {2, 2, 1};
    // The column is 2 + round((x - 10) / 2), from the centre cell, the grid's x and its scale. For
    // x 13 that is 1.5, rounded to 2, so column 4.
    struct Pick {
        float x;
        int column;
    };
    // Half a tile (1 unit at scale 2) to either side rounds to the even neighbour.
    for (const Pick& p : std::vector<Pick>{{10, 2}, {11, 2}, {13, 4}, {9, 2}, {7, 0}, {11.01f, 3}})
        EXPECT_EQ(grid->FindPointAtPosition({p.x, 0, 0}).X, p.column) << p.x;
    EXPECT_EQ(grid->FindPositionAtPoint(4, 2), (Engine::Vec3{14, 0, 0}));
    grid->TileSideSize = 0;
    EXPECT_EQ(grid->FindPointAtPosition({13, 0, 0}).X, 2) << "a zero tile size falls back to the centre";
}

TEST_F(VirtualGridTest, PathGoesAroundABlockedCentre) {
    VirtualGrid* grid = MakeGrid(1);
    grid->SetCost({1, 1}, 1);
    const Path path = VirtualGrid::AStarPath({0, 0}, {2, 2}, false, false);
    // Four axis steps join the corners, so five points. Two routes round the centre are equally
    // short, and the test does not pin which one is taken.
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(path.front(), Point(0, 0));
    EXPECT_EQ(path.back(), Point(2, 2));
    EXPECT_EQ(std::count(path.begin(), path.end(), Point(1, 1)), 0);
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_TRUE(Adjacent(path[i - 1], path[i]));

    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {0, 0}, false, false), (Path{{0, 0}})) << "start equal to goal";
    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {2, 2}, false, true).size(), 5u)
        << "still five steps, centre allowed";
}

// The first flag lets the search enter a blocked goal, the second ignores costs altogether. Costs
// of 1 and 5 block a cell here, 0.5 does not.
TEST_F(VirtualGridTest, BlockedGoalCheapCellsAndIgnoredCosts) {
    VirtualGrid* grid = MakeGrid(1);
    grid->SetCost({2, 0}, 1);
    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {2, 0}, false, false), (Path{{2, 0}}))
        << "unreached: the goal alone";
    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {2, 0}, true, false).front(), Point(0, 0));

    // A 3 x 1 corridor whose middle costs 0.5 is still walked through.
    grid->CostPerPoint.clear();
    // A central row of 0 makes the height 1, so there is no way round the middle cell.
    grid->CentralGridY = 0;
    grid->SetCost({1, 0}, 0.5f);
    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {2, 0}, false, false), (Path{{0, 0}, {1, 0}, {2, 0}}));
    grid->SetCost({1, 0}, 5);
    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {2, 0}, false, false), (Path{{2, 0}}));
    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {2, 0}, false, true), (Path{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(VirtualGridTest, UnreachableGoalsEndTheSearch) {
    VirtualGrid* grid = MakeGrid(10);
    grid->ShowWarnings = true;
    for (int y = 0; y < grid->Height(); ++y)
        grid->SetCost({15, y}, 1); // a wall across the grid
    const Path walled = VirtualGrid::AStarPath({0, 0}, {20, 20}, false, false);
    EXPECT_EQ(walled, (Path{{20, 20}}));
    EXPECT_TRUE(Logged("step not found in path 20 20", Engine::LogType::Info));
    // The wall in column 15 leaves columns 0 to 14 of 21 rows, 315 entries with the start
    // included. Neighbors also returns cells off the grid, so the search itself has to drop them.
    const auto cameFrom = grid->AStar({0, 0}, {20, 20}, false, false);
    EXPECT_EQ(cameFrom.size(), 15u * 21u) << "every cell left of the wall, nothing beyond the grid";

    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {-5, 3}, false, false), (Path{{-5, 3}}))
        << "a goal off the grid";
    grid->CostPerPoint.clear();
    EXPECT_EQ(VirtualGrid::AStarPath({-1, 0}, {1, 0}, false, false), (Path{{-1, 0}, {0, 0}, {1, 0}}))
        << "a start just off the grid walks in";
    EXPECT_EQ(VirtualGrid::AStarPath(Point::Infinity, {1, 0}, false, false), (Path{{1, 0}}))
        << "far off: no way in";
    grid->EnableDiagonals = true;
    grid->CostToDistanceMultiplier = -3;
    grid->CostPerPoint.clear();
    grid->SetCost({5, 5}, 0.5f);
    EXPECT_EQ(VirtualGrid::AStarPath({0, 0}, {3, 3}, false, false).size(), 4u)
        << "a negative multiplier cannot loop";
}

// Even a 1 x 1 grid reports all four neighbours, so callers must filter them. The order can matter
// too, because the queue serves equal priorities in insertion order.
TEST_F(VirtualGridTest, NeighboursAreUnboundedAndOrdered) {
    VirtualGrid* grid = MakeGrid(0);
    EXPECT_EQ(grid->Neighbors({0, 0}), (Path{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}));
    grid->EnableDiagonals = true;
    EXPECT_EQ(grid->Neighbors({0, 0}).size(), 8u);
    EXPECT_EQ(grid->Neighbors({0, 0})[4], Point(1, 1));
}

// No frame passes here: the second component is already dead when MakeGrid returns, and the first
// stays in I.
TEST_F(VirtualGridTest, ASecondGridDestroysItself) {
    VirtualGrid* first = MakeGrid(1);
    VirtualGrid* second = MakeGrid(1);
    EXPECT_TRUE(first->IsAlive());
    EXPECT_FALSE(second->IsAlive());
    EXPECT_EQ(VirtualGrid::I.Get(), first);
    EXPECT_TRUE(Logged("Multiple VirtualGrid instances - one destroyed", Engine::LogType::Info));
}

} // namespace
