// See MatchLoopPhase.h.
#include "match/sim/MatchLoopPhase.h"

#include <chrono>

#include "engine/Loop.h"
#include "engine/Time.h"
#include "match/sim/MatchManager.h"

namespace SF {

MatchLoopPhase::MatchLoopPhase(MatchManager& match)
    : pass_(Engine::AddSchedulerPass([this, &match] {
          const auto start = std::chrono::steady_clock::now();
          match.Step(Engine::MainClock().ScaledDelta());
          lastStepMs_ =
              std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      })) {}

MatchLoopPhase::~MatchLoopPhase() {
    // The registered pass holds references to this object and to the match, so it has to go before
    // either does; the match must therefore outlive this object.
    Engine::RemoveSchedulerPass(pass_);
}

} // namespace SF
