// Path-finding through the house, one place per step, over the links of the place list: a search
// led by the distance to the goal that prefers open doors and keeps away from the fire escapes
// and the kitchen garden. The house's set-up fills it; a character asks for a whole path before
// every walk.
//
// Entering a place costs (its extra cost, + 0.2 when its door is not OPEN) x 100; every cost is
// below 1, so every discovered place is passable: closed and locked doors are gone round when
// there is a way round, never excluded (the walk itself stops at them). There is no closed set:
// a place is queued again when a cheaper way to it turns up, and among equal priorities the one
// queued first comes out first. The per-call maps are fixed arrays over the place names, so a
// search allocates only its queue.
//
//   FullPath(at, towards)   start, the places between, goal; [start] when start is goal; [goal]
//                           alone when no chain of discovered links reaches it
#pragma once

#include <array>
#include <map>
#include <vector>

#include "world/WorldLocation.h"

namespace SF {

class WorldGrid {
  public:
    static constexpr std::size_t kNames = 64; // above the largest place name value

    // A predecessor per place (null: none), indexed by the place name's value.
    using CameFrom = std::array<WorldLocation*, kNames>;

    // The places to search and the extra costs of the four detours; called by every set-up of
    // the house.
    static void Setup(WorldLocations& locations);
    static WorldLocations* Locations();
    static const std::map<WorldLocationName, float>& CostPerPoint();

    static std::vector<WorldLocation*> FullPath(WorldLocation& at, WorldLocation& towards);
    static CameFrom AStar(WorldLocation& start, WorldLocation& goal, bool includeBlockedEnd,
                          bool ignoreCosts);
    static std::vector<WorldLocation*> AStarFindPath(WorldLocation& start, WorldLocation& goal,
                                                     const CameFrom& cameFrom);
    // The places one step away, in the order AlongZ, North, East, West, South, each once, the
    // undiscovered ones left out. Returns how many it wrote.
    static int Neighbors(const WorldLocation& point, std::array<WorldLocation*, 5>& out);
    // Adds the place named `where` unless it is undiscovered or already there.
    static void AddIfVisibleAndOpen(WorldLocationName where, std::array<WorldLocation*, 5>& set, int& count);

    // The cost of entering `n` (before the x 100).
    static float Cost(const WorldLocation& n, bool ignoreCosts);

  private:
    static WorldLocations*& locations_();
    static std::map<WorldLocationName, float>& costs_();
};

} // namespace SF
