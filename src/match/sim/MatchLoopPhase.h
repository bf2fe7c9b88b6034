// Steps a match from the frame loop: while it lives, the loop's scheduler phase runs one Step of
// the match per frame, by the frame's scaled time (so a game paused by the time scale pauses the
// bout too). The match scene owns one beside its MatchManager; headless programs step the match
// themselves instead.
#pragma once

namespace SF {

class MatchManager;

class MatchLoopPhase {
  public:
    explicit MatchLoopPhase(MatchManager& match);
    ~MatchLoopPhase();
    MatchLoopPhase(const MatchLoopPhase&) = delete;
    MatchLoopPhase& operator=(const MatchLoopPhase&) = delete;

    // Wall-clock milliseconds of the last frame's step (the benchmark's share of the simulation).
    double LastStepMs() const { return lastStepMs_; }

  private:
    int pass_ = 0;
    double lastStepMs_ = 0;
};

} // namespace SF
