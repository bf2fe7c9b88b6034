// See MatchLoopPhase.h.
#include "match/sim/MatchLoopPhase.h"

#include "engine/Loop.h"
#include "engine/Time.h"
#include "match/sim/MatchManager.h"

namespace SF {

MatchLoopPhase::MatchLoopPhase(MatchManager& match)
    : pass_(Engine::AddSchedulerPass([&match] { match.Step(Engine::MainClock().ScaledDelta()); })) {}

MatchLoopPhase::~MatchLoopPhase() {
    Engine::RemoveSchedulerPass(pass_);
}

} // namespace SF
