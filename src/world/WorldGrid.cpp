/*
 * Searches the linked places with A* and then reads the path back from the predecessors it
 * recorded. Setup stores the place list and the extra costs, which all searches share, so it has
 * to run first; until then no place has neighbours. The list is kept as a pointer and must outlive
 * the searches. FullPath ties the two halves together: AStar fills the predecessor map, and
 * AStarFindPath follows it from the goal.
 */
#include "world/WorldGrid.h"

#include <algorithm>

#include "framework/grid/PriorityQueue.h"

namespace SF {

// Hands out a reference to the pointer itself, so Setup can replace it through this call.
WorldLocations*& WorldGrid::locations_() {
    static WorldLocations* locations = nullptr;
    return locations;
}

std::map<WorldLocationName, float>& WorldGrid::costs_() {
    static std::map<WorldLocationName, float> costs;
    return costs;
}

void WorldGrid::Setup(WorldLocations& locations) {
    locations_() = &locations;
    costs_() = {{WorldLocationName::HOUSE_ZIDEVIZE_FIRE, 0.1f},
                {WorldLocationName::HOUSE_ZAZE_FIRE, 0.1f},
                {WorldLocationName::HOUSE_DUVODO_FIRE, 0.1f},
                {WorldLocationName::HOUSE_KITCHEN_GARDEN, 0.1f}};
}

WorldLocations* WorldGrid::Locations() {
    return locations_();
}

const std::map<WorldLocationName, float>& WorldGrid::CostPerPoint() {
    return costs_();
}

void WorldGrid::AddIfVisibleAndOpen(WorldLocationName where, std::array<WorldLocation*, 5>& set, int& count) {
    WorldLocations* locations = locations_();
    if (!locations) return;
    // Links were checked against the list when it was read, so the name is always there.
    WorldLocation& location = locations->GetLocationByName(where);
    if (location.Undiscovered) return;
    // Two links of one place may lead to the same neighbour, so the entries so far are compared by
    // address. At most five links are offered, so the array cannot overflow.
    for (int i = 0; i < count; ++i)
        if (set[static_cast<std::size_t>(i)] == &location) return;
    set[static_cast<std::size_t>(count++)] = &location;
}

int WorldGrid::Neighbors(const WorldLocation& point, std::array<WorldLocation*, 5>& out) {
    int count = 0;
    // The order of the links matters: it is the order of queueing, which decides between places of
    // equal priority.
    for (WorldLocationName link : {point.AlongZ, point.North, point.East, point.West, point.South})
        if (link != WorldLocationName::NONE) AddIfVisibleAndOpen(link, out, count);
    return count;
}

float WorldGrid::Cost(const WorldLocation& n, bool ignoreCosts) {
    if (ignoreCosts) return 0;
    const auto& costs = costs_();
    const auto it = costs.find(n.Name);
    const float base = it != costs.end() ? it->second : 0.0f;
    // A fire escape whose door is not open costs 0.1 + 0.2 = 0.3, which AStar counts as 30; an
    // open place outside the table costs nothing.
    return n.LockState == LocationLockState::OPEN ? base : base + 0.2f;
}

WorldGrid::CameFrom WorldGrid::AStar(WorldLocation& start, WorldLocation& goal, bool includeBlockedEnd,
                                     bool ignoreCosts) {
    CameFrom cameFrom{};
    std::array<double, kNames> costSoFar{};
    std::array<bool, kNames> reached{};
    auto slot = [](const WorldLocation& l) { return static_cast<std::size_t>(l.Name); };

    BW::PriorityQueue<WorldLocation*> frontier;
    frontier.Reserve(32);
    frontier.Enqueue(&start, 0);
    // The start is its own predecessor, which tells it apart from places never reached, whose
    // entry is null.
    cameFrom[slot(start)] = &start;
    reached[slot(start)] = true;
    costSoFar[slot(start)] = 0;

    std::array<WorldLocation*, 5> next{};
    while (!frontier.Empty()) {
        WorldLocation* current = frontier.Dequeue();
        // The search ends when the goal leaves the queue, not when it is first seen, so a cheaper
        // way found meanwhile can still replace its predecessor.
        if (current == &goal) break;
        const int count = Neighbors(*current, next);
        for (int i = 0; i < count; ++i) {
            WorldLocation& n = *next[static_cast<std::size_t>(i)];
            const float c = Cost(n, ignoreCosts);
            if (!((&n == &goal && includeBlockedEnd) || c < 1)) continue;
            // c x 100 in single precision, then widened, as the costs always were.
            const float step = c * 100.0f;
            const double newCost = costSoFar[slot(*current)] + static_cast<double>(step);
            if (!reached[slot(n)] || newCost < costSoFar[slot(n)]) {
                reached[slot(n)] = true;
                costSoFar[slot(n)] = newCost;
                // The priority is the sum of entry costs so far plus the distance left to the
                // goal; the distance already walked is not counted.
                frontier.Enqueue(&n, newCost + static_cast<double>(n.Distance(goal)));
                cameFrom[slot(n)] = current;
            }
        }
    }
    return cameFrom;
}

std::vector<WorldLocation*> WorldGrid::AStarFindPath(WorldLocation& start, WorldLocation& goal,
                                                     const CameFrom& cameFrom) {
    std::vector<WorldLocation*> path;
    WorldLocation* x = &goal;
    // A chain is never longer than the list; the bound only guards against a broken map.
    for (std::size_t guard = 0; guard <= kNames; ++guard) {
        path.push_back(x);
        // This test comes before the lookup, because the start's entry points to itself and would
        // otherwise be followed until the bound.
        if (x == &start) break;
        WorldLocation* from = cameFrom[static_cast<std::size_t>(x->Name)];
        if (!from) break;
        x = from;
    }
    // The places were collected from the goal backwards.
    std::reverse(path.begin(), path.end());
    return path;
}

std::vector<WorldLocation*> WorldGrid::FullPath(WorldLocation& at, WorldLocation& towards) {
    return AStarFindPath(at, towards, AStar(at, towards, false, false));
}

} // namespace SF
