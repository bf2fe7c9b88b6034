// Path-finding through the house: which way a character walks between two places, with the
// detour costs, closed and locked doors, undiscovered places and goals that cannot be reached.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "story/StoryTypes.h"

namespace {

using namespace Testing;

// Joins the place names with " > ", so a failed comparison prints both routes in a readable form.
// The separator is added only once something stands in `out`, and an empty path gives an empty
// string.
std::string Text(const std::vector<L>& path) {
    std::string out;
    for (L l : path)
        out += (out.empty() ? "" : " > ") + std::string(SF::WorldLocationNameText(l));
    return out;
}

// One row of the table: a start, a goal, an optional change to a freshly built house and the route
// expected through it.
struct PathCase {
    const char* what;
    L from, to;
    // Runs after both Setup calls, so whatever it sets must still count when the search runs.
    // nullptr leaves the house as built.
    std::function<void(SF::WorldLocations&)> change;
    // Holds both ends, start first. A single place has two meanings: the start was already the
    // goal, or no way exists and the goal stands alone. The length by itself does not tell a
    // caller that the goal can be reached.
    std::vector<L> path;
};

TEST(WorldGridPaths, TheWayThroughTheSmallHouse) {
    const PathCase cases[] = {
        {"start is goal", L::HOUSE_KITCHEN, L::HOUSE_KITCHEN, nullptr, {L::HOUSE_KITCHEN}},
        {"across the ground floor",
         L::HOUSE_LIVING,
         L::HOUSE_KITCHEN,
         nullptr,
         {L::HOUSE_LIVING, L::HOUSE_GROUND, L::HOUSE_KITCHEN}},
        {"the stairs, not the garden and the fire escape, as long but dearer",
         L::HOUSE_KITCHEN,
         L::HOUSE_DUVODO,
         nullptr,
         {L::HOUSE_KITCHEN, L::HOUSE_GROUND, L::HOUSE_FIRST_FLOOR_CORRIDOR, L::HOUSE_DUVODO}},
        {"a locked corridor is still the only way up to the balcony",
         L::HOUSE_LIVING,
         L::HOUSE_VIDO_BALCONY,
         [](SF::WorldLocations& w) {
             w.GetLocationByName(L::HOUSE_FIRST_FLOOR_CORRIDOR).LockState = Lock::LOCKED;
             w.GetLocationByName(L::HOUSE_DUVODO).LockState = Lock::LOCKED;
         },
         {L::HOUSE_LIVING, L::HOUSE_GROUND, L::HOUSE_FIRST_FLOOR_CORRIDOR, L::HOUSE_VIDO,
          L::HOUSE_VIDO_BALCONY}},
        {"an undiscovered corridor is never a way, so the fire escape is",
         L::HOUSE_KITCHEN,
         L::HOUSE_DUVODO,
         [](SF::WorldLocations& w) {
             // Undiscovered shuts a place out of the search altogether, while a lock only makes it
             // dearer. That is why this case turns to the garden and the one above still goes
             // through the locked corridor.
             w.GetLocationByName(L::HOUSE_FIRST_FLOOR_CORRIDOR).Undiscovered = true;
         },
         {L::HOUSE_KITCHEN, L::HOUSE_KITCHEN_GARDEN, L::HOUSE_DUVODO_FIRE, L::HOUSE_DUVODO}},
        {"out to the street by the front door, not by the garden gate",
         L::HOUSE_KITCHEN,
         L::TOWN_PASSING,
         nullptr,
         {L::HOUSE_KITCHEN, L::HOUSE_GROUND, L::HOUSE_OUTSIDE, L::TOWN_PASSING}},
        {"no way at all: the goal alone",
         L::HOUSE_BASEMENT,
         L::HOUSE_VIDO_BALCONY,
         [](SF::WorldLocations& w) { w.GetLocationByName(L::HOUSE_VIDO).Undiscovered = true; },
         {L::HOUSE_VIDO_BALCONY}},
    };
    for (const PathCase& c : cases) {
        // Each case gets its own house, since a change would otherwise leak into the next one.
        // WorldGrid is used through static calls, so it has to be given the new house before
        // FullPath is asked about it.
        auto house = SmallHouse();
        SF::WorldGrid::Setup(*house);
        house->Setup();
        // The test for an empty function is needed: calling an empty std::function throws
        // std::bad_function_call.
        if (c.change) c.change(*house);
        const auto path =
            SF::WorldGrid::FullPath(house->GetLocationByName(c.from), house->GetLocationByName(c.to));
        EXPECT_EQ(Text(Names(path)), Text(c.path)) << c.what;
    }
}

// A -- B -- C in a row, and round the top A, D, E, C.
std::unique_ptr<SF::WorldLocations> Ring(Lock middle) {
    // The columns after the size are north, east, south, west, AlongZ and the lock. From A to C
    // the straight way takes two steps and the way round four, so only the cost of B's door can
    // make the longer one win.
    auto w = MakeLocations({
        {L::HOUSE_OUTSIDE, Size::ROOM, L::HOUSE_KITCHEN, L::HOUSE_GROUND}, // A
        {L::HOUSE_GROUND, Size::ROOM, L::NONE, L::HOUSE_LIVING, L::NONE, L::HOUSE_OUTSIDE, L::NONE,
         middle},                                                                            // B
        {L::HOUSE_LIVING, Size::ROOM, L::HOUSE_ATTIC, L::NONE, L::NONE, L::HOUSE_GROUND},    // C
        {L::HOUSE_KITCHEN, Size::ROOM, L::NONE, L::HOUSE_BASEMENT, L::HOUSE_OUTSIDE},        // D
        {L::HOUSE_BASEMENT, Size::ROOM, L::NONE, L::HOUSE_ATTIC, L::NONE, L::HOUSE_KITCHEN}, // E
        {L::HOUSE_ATTIC, Size::ROOM, L::NONE, L::NONE, L::HOUSE_LIVING, L::HOUSE_BASEMENT},  // above C
    });
    return w;
}

TEST(WorldGridPaths, AClosedDoorIsGoneRoundWhenThereIsAnOpenWayAndUsedWhenThereIsNone) {
    // Three kinds of door that are not open must all turn the walker away alike. The ring is
    // rebuilt for each because the lock is fixed when it is made.
    for (const Lock lock : {Lock::UNLOCKED_CLOSED, Lock::LOCKED, Lock::HIDDEN}) {
        auto w = Ring(lock);
        SF::WorldGrid::Setup(*w);
        w->Setup();
        const auto path = SF::WorldGrid::FullPath(w->GetLocationByName(L::HOUSE_OUTSIDE),
                                                  w->GetLocationByName(L::HOUSE_LIVING));
        EXPECT_EQ(Text(Names(path)), Text({L::HOUSE_OUTSIDE, L::HOUSE_KITCHEN, L::HOUSE_BASEMENT,
                                           L::HOUSE_ATTIC, L::HOUSE_LIVING}))
            << static_cast<int>(lock);
    }
    // The counterpart: with B open nothing speaks for the detour, and the two-step way wins.
    auto w = Ring(Lock::OPEN);
    SF::WorldGrid::Setup(*w);
    w->Setup();
    const auto straight = SF::WorldGrid::FullPath(w->GetLocationByName(L::HOUSE_OUTSIDE),
                                                  w->GetLocationByName(L::HOUSE_LIVING));
    EXPECT_EQ(Text(Names(straight)), Text({L::HOUSE_OUTSIDE, L::HOUSE_GROUND, L::HOUSE_LIVING}));

    auto closedOnly = Ring(Lock::UNLOCKED_CLOSED);
    // Taking D out breaks the way round. The closed door at B is then the only way left and is
    // used, which shows that a closed door is a cost and not a wall.
    closedOnly->GetLocationByName(L::HOUSE_KITCHEN).Undiscovered = true;
    SF::WorldGrid::Setup(*closedOnly);
    closedOnly->Setup();
    const auto through = SF::WorldGrid::FullPath(closedOnly->GetLocationByName(L::HOUSE_OUTSIDE),
                                                 closedOnly->GetLocationByName(L::HOUSE_LIVING));
    EXPECT_EQ(Text(Names(through)), Text({L::HOUSE_OUTSIDE, L::HOUSE_GROUND, L::HOUSE_LIVING}));
}

TEST(WorldGridPaths, TwoRoutesOfEqualLengthGoRoundTheFireEscape) {
    // From the start two equal ways lead to the goal, one through HOUSE_ZAZE_FIRE.
    for (const bool fireEast : {true, false}) {
        // The fire escape changes sides between the two runs. East is queued before west, so with
        // the fire escape in the east the kitchen must win although it comes second: cost decides
        // here, not order.
        const L east = fireEast ? L::HOUSE_ZAZE_FIRE : L::HOUSE_KITCHEN;
        const L west = fireEast ? L::HOUSE_KITCHEN : L::HOUSE_ZAZE_FIRE;
        auto w = MakeLocations({
            {L::HOUSE_OUTSIDE, Size::ROOM, L::NONE, east, L::NONE, west},
            {east, Size::ROOM, L::HOUSE_LIVING},
            {west, Size::ROOM, L::HOUSE_LIVING},
            {L::HOUSE_LIVING, Size::ROOM},
        });
        // Coordinates by hand: the goal straight north, the two ways at the same distance.
        w->GetLocationByName(east).X = 1;
        w->GetLocationByName(west).X = -1;
        w->GetLocationByName(L::HOUSE_LIVING).Y = 1;
        // Set by hand because w->Setup() is not called in this test. With the ways at x = 1 and x
        // = -1 and the goal at y = 1, both are equally far from it.
        w->locationsComputed = true;
        SF::WorldGrid::Setup(*w);
        const auto path = SF::WorldGrid::FullPath(w->GetLocationByName(L::HOUSE_OUTSIDE),
                                                  w->GetLocationByName(L::HOUSE_LIVING));
        EXPECT_EQ(Text(Names(path)), Text({L::HOUSE_OUTSIDE, L::HOUSE_KITCHEN, L::HOUSE_LIVING})) << fireEast;
    }
}

TEST(WorldGridPaths, AmongEqualPrioritiesThePlaceQueuedFirstIsExpandedFirst) {
    // A square: east and west of the start lead up to the goal by ways of the same cost and
    // distance. East is queued first (neighbours come AlongZ, North, East, West, South), so the
    // way goes east.
    auto w = MakeLocations({
        {L::HOUSE_OUTSIDE, Size::ROOM, L::NONE, L::HOUSE_KITCHEN, L::NONE, L::HOUSE_LIVING},
        {L::HOUSE_KITCHEN, Size::ROOM, L::HOUSE_BASEMENT},
        {L::HOUSE_LIVING, Size::ROOM, L::HOUSE_ATTIC},
        {L::HOUSE_BASEMENT, Size::ROOM, L::NONE, L::NONE, L::NONE, L::HOUSE_GROUND},
        {L::HOUSE_ATTIC, Size::ROOM, L::NONE, L::HOUSE_GROUND},
        {L::HOUSE_GROUND, Size::ROOM},
    });
    w->Setup();
    // The goal sits between the two upper corners.
    auto& goal = w->GetLocationByName(L::HOUSE_GROUND);
    // Placed after w->Setup(), so that these values are the ones the search sees. Both routes then
    // stay level and only the queue order can decide.
    goal.X = 0;
    goal.Y = 1;
    SF::WorldGrid::Setup(*w);
    const auto path = SF::WorldGrid::FullPath(w->GetLocationByName(L::HOUSE_OUTSIDE), goal);
    EXPECT_EQ(Text(Names(path)),
              Text({L::HOUSE_OUTSIDE, L::HOUSE_KITCHEN, L::HOUSE_BASEMENT, L::HOUSE_GROUND}));
}

TEST(WorldGridPaths, NeighboursComeAlongZNorthEastWestSouthEachOnceWithoutUndiscoveredOnes) {
    // Five links give three neighbours: HOUSE_LIVING lies both east and west but counts once, and
    // HOUSE_BASEMENT in the south is undiscovered.
    auto w = MakeLocations({
        {L::HOUSE_GROUND, Size::CORRIDOR, L::HOUSE_ATTIC, L::HOUSE_LIVING, L::HOUSE_BASEMENT, L::HOUSE_LIVING,
         L::HOUSE_KITCHEN},
        {L::HOUSE_ATTIC, Size::ROOM},
        {L::HOUSE_LIVING, Size::ROOM},
        {L::HOUSE_BASEMENT, Size::ROOM, L::NONE, L::NONE, L::NONE, L::NONE, L::NONE, Lock::OPEN, true},
        {L::HOUSE_KITCHEN, Size::ROOM},
    });
    SF::WorldGrid::Setup(*w);
    std::array<SF::WorldLocation*, 5> out{};
    const int n = SF::WorldGrid::Neighbors(w->GetLocationByName(L::HOUSE_GROUND), out);
    // ASSERT and not EXPECT, because with fewer neighbours the entries read below would still be
    // null pointers.
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out[0]->Name, L::HOUSE_KITCHEN);
    EXPECT_EQ(out[1]->Name, L::HOUSE_ATTIC);
    EXPECT_EQ(out[2]->Name, L::HOUSE_LIVING);
}

TEST(WorldGridPaths, EnteringCostsTheDetourAndTwentyMoreBehindADoorThatIsNotOpen) {
    auto w = SmallHouse();
    SF::WorldGrid::Setup(*w);
    auto& garden = w->GetLocationByName(L::HOUSE_KITCHEN_GARDEN);
    auto& kitchen = w->GetLocationByName(L::HOUSE_KITCHEN);
    EXPECT_FLOAT_EQ(SF::WorldGrid::Cost(garden, false), 0.1f);
    EXPECT_FLOAT_EQ(SF::WorldGrid::Cost(kitchen, false), 0.0f);
    garden.LockState = Lock::HIDDEN;
    // The garden's own 0.1 plus 0.2 for a door that is not open; HIDDEN counts as such.
    EXPECT_FLOAT_EQ(SF::WorldGrid::Cost(garden, false), 0.3f);
    // Passing true waives both parts, the detour as well as the door, even though the garden is
    // still hidden.
    EXPECT_FLOAT_EQ(SF::WorldGrid::Cost(garden, true), 0.0f);
    EXPECT_EQ(SF::WorldGrid::CostPerPoint().size(), 4u);
}

} // namespace
