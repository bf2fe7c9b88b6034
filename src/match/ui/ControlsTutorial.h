// The controls tutorial: in the player's first match (and whenever the settings ask to relearn
// the controls) the first jam stops six ticks after its start and a short tour of the jammer
// panel runs. The player is asked to press, in turn, hit, dodge, the strategy button, run and
// side jump; a correct press shows the action on the home jammer and moves on, a wrong one shows
// what that other button does and asks again. A closing text waits for one more press, and the
// jam goes on from the tick it stopped at.
//
//   NONE -> HIT -> DODGE -> STRATEGY -> STRATEGY_DISPLAY -> (any press) RUN -> JUMP
//        -> (2 s after the jump) END -> (any press) CLOSING -> NONE
//
// The jam is held paused by the tour itself (a pause of its own, so the settings or the in-match
// settings opened and closed meanwhile never let it run, and never leave it stuck). While the
// tour runs the jammer panel's orders come here instead of reaching the simulation; the
// demonstrations on the jammer go to the simulation as orders (the hit's one spends its energy).
//
// Behaviour here; the panel is built in ControlsTutorialLayout.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/render/Text.h"

namespace SF {

class AutoPlayer;
class MatchControls;
class SpriteButton;

class ControlsTutorial final : public Engine::Component {
  public:
    enum class TestingButton : std::uint8_t {
        NONE = 0,
        HIT = 1,
        DODGE = 2,
        STRATEGY = 3,
        STRATEGY_DISPLAY = 4,
        RUN = 5,
        JUMP = 6,
        END = 7,
        CLOSING = 8
    };
    // The jammer panel's focus ring holds its buttons in this order.
    enum Entry : int { kHitEntry = 0, kDodgeEntry = 1, kStrategyEntry = 2, kRunEntry = 3, kJumpEntry = 4 };

    static ControlsTutorial* I();

    // ---- parts (the layout sets them)
    Engine::Ref<Engine::GameObject> ControlsFeedbackPanel, ControlsMessageBack, ControlsStrategyFeedback;
    Engine::Ref<Engine::WorldText> ControlsFeedback;
    Engine::Ref<Engine::WorldText> ControlsStrategyTitleFeedback, ControlsStrategyEnergyFeedback,
        ControlsStrategySpecialFeedback;
    // The markers over the buttons under test, in the order hit, dodge, strategy, run, jump.
    Engine::Ref<Engine::GameObject> TestingButtonsPanel;
    std::array<Engine::Ref<Engine::GameObject>, 5> TestingButtons;

    // ---- state
    TestingButton NowTesting = TestingButton::NONE;
    // Tours that reached their end in this run (the built-in player's step).
    static inline int ToursCompleted = 0;
    // Development and tests: never switch the tutorial on for a first match.
    static inline bool DebugNoIntro = false;

    // Whether the next match shows the tour: its first match, or the settings' relearn request
    // (consumed here).
    static bool WantedFor(bool firstMatch);

    // ---- the tour
    // The single entry: NONE starts a tour (the simulation's call), any other value is a press.
    void ShowAndChange(TestingButton tested);
    bool IsTesting() const { return NowTesting != TestingButton::NONE; }
    // A press of the jammer panel while the tour runs: its cost shown and the press handed to the
    // tour. False when no tour runs (the order goes to the simulation as usual).
    static bool TakesPress(MatchControls& controls, TestingButton pressed, const SpriteButton* button,
                           int cost);
    static bool Testing();
    // The request of the current state and, 1 s later, the focus on its button.
    void UpdateLabelsAccordingToNowTesting();
    void CloseAllTesting();

    // The built-in player: presses what the tour asks for. True when it pressed something.
    static bool AutoPress(AutoPlayer& player);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void EndTour();
    void ShowMarker(int entry);
    void Focus(int entry);
    void After(float seconds, void (*fn)(ControlsTutorial&));
    void Demonstrate(TestingButton pressed);
    void SetFeedback(const std::string& key);
};

// Builds the tour's panel and the markers over the jammer buttons of `controls` (hidden).
ControlsTutorial& BuildControlsTutorial(Engine::GameObject& parent, MatchControls& controls);

} // namespace SF
