// The entrance parade's placement: before every jam the ten skaters and the lead referee are put
// on the last stretch of the oval and skate forward, row by row, to their start cells (in the
// first jam of a first match one extra lap). Its draws decide the start cells, and its moves are
// ordinary moves on the grid, so it is simulation; the greetings and the camera are the scene's.
#pragma once

#include <array>
#include <functional>

#include "match/sim/TPM.h"

namespace SF {

class MatchManager;
class SlidingEntity;

class Parade {
  public:
    explicit Parade(MatchManager& mm) : mm_(mm) {}
    // Chooses the targets, places everybody and starts the steps; `callback` runs when the away
    // team's FIRST blocker has landed.
    void Enter(std::function<void()> callback);
    bool Running() const { return running_; }

    struct CirclingAthlete {
        SlidingEntity* a = nullptr;
        RS target;
        bool CompleteFirstLoop = false;
        bool CallbackOnLanded = false;
        bool landed = false;
    };
    const std::array<CirclingAthlete, 11>& Destinations() const { return destinations_; }

  private:
    void MoveGroup();
    void OneStepForward(std::size_t i);

    MatchManager& mm_;
    std::array<CirclingAthlete, 11> destinations_{};
    std::size_t count_ = 0;
    std::function<void()> callbackOnEntered_;
    bool running_ = false;
};

} // namespace SF
