// The simulation's value types for the skaters' reasoning: directions, what a cell holds as seen
// by a skater, ideas (candidate actions with values) and performables (an attempted idea and its
// outcome). Shared by the track, the jam rules and every rule set.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "framework/toolkit/TTRandom.h"

namespace SF {

class SlidingEntity;

namespace AIT {

enum class Direction : std::uint8_t {
    FORWARD = 0,
    FORWARD_INTERNAL = 1,
    FORWARD_EXTERNAL = 2,
    INTERNAL = 3,
    EXTERNAL = 4,
    BACKWARDS_INTERNAL = 5,
    BACKWARDS_EXTERNAL = 6,
    BACKWARDS = 7,
};

enum class RelativeCellSpatialState : std::uint8_t { NULL_ = 0, OUT = 1, OCCUPIED = 2, EMPTY = 3 };
enum class RelativeCellTeamState : std::uint8_t {
    NULL_ = 0,
    FREE = 1,
    OCCUPIED_ENEMY_BLOCKER = 2,
    OCCUPIED_ENEMY_JAMMER = 3,
    OCCUPIED_FRIENDLY_BLOCKER = 4,
    OCCUPIED_FRIENDLY_JAMMER = 5,
};
enum class SuccessAction : std::uint8_t { TRANSFER = 0, HIT_TO_BOUNCE = 1, JOIN_WITH = 2 };
enum class FailureAction : std::uint8_t { STILL = 0, GO_OUT = 1 };

const char* ToString(Direction d);
const char* ToString(SuccessAction a);

struct InhabitedCell {
    int Row = 0;
    int Slot = 0;
    SlidingEntity* Inhabitant = nullptr;
};

struct CellState {
    InhabitedCell LocationAndInhabitant;
    RelativeCellSpatialState SpatialState = RelativeCellSpatialState::NULL_;
    RelativeCellTeamState TeamState = RelativeCellTeamState::NULL_;
    bool Empty() const { return SpatialState == RelativeCellSpatialState::EMPTY; }
    bool Occupied() const { return SpatialState == RelativeCellSpatialState::OCCUPIED; }
};

struct DirectedCellState {
    CellState Cell;
    Direction Towards = Direction::FORWARD;
};

struct Idea {
    std::string_view Theme; // always a literal of the rule sets
    SlidingEntity* Performer = nullptr;
    SuccessAction Action = SuccessAction::TRANSFER;
    int Row = 0;
    int Slot = 0;
    bool LookBackwards = false;
    float EnergyCost = 0;
    float Value = 0;
    BW::TT::FinNum Difficulty = BW::TT::FinNum::Zero;
    SlidingEntity* Victim = nullptr;
    std::function<void()> CallbackOnSuccess; // no rule set sets one today; kept for orders that will
    bool HackedSuccess = false;
    int HackedStun = 0; // -1 or 0: none
};

struct Performable {
    bool IsSuccess = false;
    Idea Success;
    FailureAction Failure = FailureAction::STILL;
};

struct WeightedRS {
    int Row = 0;
    int Slot = 0;
    float Value = 0;
};

// The first entry with the highest value; (0, 0, 0) for none.
template <class Range> WeightedRS Best(const Range& list) {
    bool any = false;
    WeightedRS best{};
    for (const WeightedRS& w : list) {
        if (!any || w.Value > best.Value) best = w;
        any = true;
    }
    return best;
}

} // namespace AIT
} // namespace SF
