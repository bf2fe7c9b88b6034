// The match scene's root: it owns the one simulation of the scene (a MatchManager), steps it
// from the frame loop, and fills the simulation's presentation with the scene's parts. It is also
// the shell's view of the match (MatchManagerServices): the jam state, the settings screen's pause
// and the lost controller.
//
// Its set-up runs in the first frame in which the story is set up (the match's first-frame set-up
// on the story's side): the training flag, the league's two sides, the match quest when the story
// has none, the free cards of QUEST_MATCH_AI, the simulation itself, and the title cover whose
// close starts the match day (InfosManager::StartMatch). A match that cannot be played (no
// adversary, a roster the simulation refuses) says why on screen and offers the way out.
//
// The scene reaches the simulation only through its orders (Submit): the presentation's calls
// arrive while the simulation steps, and whatever they want changed waits for the next step.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/Hooks.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchLeague.h"

namespace SF {

class MatchLoopPhase;
class ScenePresentation;

class MatchRoot final : public MatchManagerServices {
  public:
    MatchRoot();
    ~MatchRoot() override;
    static MatchRoot* I();

    // The simulation, once set up.
    MatchManager* MM() const { return mm_.get(); }
    const MatchSides* Sides() const { return sides_ ? &*sides_ : nullptr; }
    bool IsSetUp() const { return setUp_; }
    // Why the match cannot be played; empty when it can.
    const std::string& Failure() const { return failure_; }
    // Milliseconds the simulation's step took in the last frame (0 before the set-up).
    double SimulationMs() const;
    // An order for the simulation's next step (nothing before the set-up).
    void Submit(const Order& order);

    // Tests: the tuning values of the next match instead of config/match_params.json.
    static std::optional<MatchParams>& NextParams();

    // ---- the shell's view
    JamState CurrentJamState() const override;
    void PauseJam() override;
    void RestoreJam() override;
    void ControllerDisconnected() override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SetUp();
    bool BuildSimulation();
    void GiveFreeCards();

    std::unique_ptr<ScenePresentation> out_;
    std::optional<MatchSides> sides_;
    std::unique_ptr<MatchManager> mm_;
    std::unique_ptr<MatchLoopPhase> phase_;
    std::string failure_;
    bool setUp_ = false;
    bool duplicate_ = false;
};

} // namespace SF
