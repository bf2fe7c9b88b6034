// The A* search both grid families share.
//
// No closed set and no per-step cost: a node is queued again whenever its cost-so-far strictly
// improves, and among free cells the search is led by the straight-line distance alone. Blocked
// cells (cost 1 or more) are skipped, except the goal when includeBlockedEnd is set.
//
// Two guards the grids rely on: the neighbours a caller offers are bounded (existing tiles, or
// points inside the virtual grid), so an unreachable goal ends the search once the bounded region
// is exhausted; and a step never lowers the cost (a negative cost or multiplier counts as 0), so
// no cycle can improve for ever.
//
// The search state lives in a store: hash maps for the tile grid (MapAStarStore), dense arrays for
// the bounded virtual grid (its own store), with the same answers.
#pragma once

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/grid/PriorityQueue.h"

namespace BW {

struct AStarOptions {
    bool includeBlockedEnd = false;
    bool ignoreCosts = false;
    float costToDistanceMultiplier = 1;
};

// Store: bool Has(n), float CostSoFar(n), void Set(n, cost, from).
// neighbours(node, visit) calls visit(n) for each enterable neighbour in order; cost(n) is the
// node's own cost; distance(a, b) the straight-line distance.
template <class Node, class Store, class Neighbours, class Cost, class Distance>
void AStarSearch(Node start, Node goal, const AStarOptions& options, Store& store, Neighbours&& neighbours,
                 Cost&& cost, Distance&& distance) {
    PriorityQueue<Node> frontier;
    store.Set(start, 0.0f, start);
    frontier.Enqueue(start, 0);
    while (frontier.Count() > 0) {
        const Node current = frontier.Dequeue();
        if (current == goal) break;
        const float currentCost = store.CostSoFar(current);
        neighbours(current, [&](const Node& next) {
            const float c = options.ignoreCosts ? 0.0f : static_cast<float>(cost(next));
            if (c >= 1 && !(options.includeBlockedEnd && next == goal)) return;
            const float step = std::max(0.0f, c * options.costToDistanceMultiplier);
            const float newCost = currentCost + step;
            if (!store.Has(next) || newCost < store.CostSoFar(next)) {
                store.Set(next, newCost, current);
                frontier.Enqueue(next, static_cast<double>(newCost + distance(next, goal)));
            }
        });
    }
}

template <class Node, class Hash> struct MapAStarStore {
    std::unordered_map<Node, Node, Hash> cameFrom;
    std::unordered_map<Node, float, Hash> costSoFar;

    bool Has(const Node& n) const { return costSoFar.find(n) != costSoFar.end(); }
    float CostSoFar(const Node& n) const { return costSoFar.at(n); }
    void Set(const Node& n, float cost, const Node& from) {
        costSoFar.insert_or_assign(n, cost);
        cameFrom.insert_or_assign(n, from);
    }
};

// The path from start to goal: `previous(n)` gives n's came-from, or nothing. Just the goal when
// the goal was not reached; onMissing(n) is told which node's step was missing.
template <class Node, class Previous, class OnMissing>
std::vector<Node> AStarWalkBack(Node start, Node goal, std::size_t linkCount, Previous&& previous,
                                OnMissing&& onMissing) {
    std::vector<Node> path{goal};
    // The came-from links form a tree; the bound only guards against a hand-made map with a loop.
    for (std::size_t guard = 0; !(path.back() == start) && guard <= linkCount; ++guard) {
        const std::optional<Node> before = previous(path.back());
        if (!before) {
            onMissing(path.back());
            break;
        }
        path.push_back(*before);
    }
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace BW
