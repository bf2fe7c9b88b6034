// The coach's after-jam advice: a card shown after each jam but the last (never after a jam the
// team played on its own, never once the player switched it off), with six diagnoses made from
// what happened in the jam. Each reads "good job" or "to improve" against thresholds of
// config/jam_feedback.json.
//
// The counters come from three places: the controls' refresh ten times a second (could the jammer
// run, could the team's manoeuvre meet the enemy jammer), the strategy screen (energy-use
// changes), and the simulation (side jumps, hits on the jammer, the early end; JamState's
// Feedback). "Never show again" is the setting "DoNotShowJamFeedback", saved at once.
//
//   JamFeedbackCounters, JamFeedbackThresholds, Diagnose   the rules (no scene needed)
//   JamFeedbackManager                                     the card (JamFeedbackLayout.cpp)
#pragma once

#include <array>
#include <string>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace SF {

class InfosManager;
class MatchManager;

struct JamFeedbackCounters {
    enum class Diagnosis : int { NOT_AVAILABLE = 0, AVAILABLE_NOT_USED = 1, USED = 2 };

    int BombsAvailableAtStart = 0;
    int CardsAvailableAtStart = 0;
    int BombsAvailableAtEnd = 0;
    int CardsAvailableAtEnd = 0;
    int EnemyJammerPassedFormationAttemptPossible = 0;
    int EnemyJammerPassedBlockerInFormationTicks = 0;
    int NumberOfEnergyChangesBlockers = 0;
    int NumberOfEnergyChangesJammer = 0;
    int RunningPossibleTicks = 0;
    int RunningAvailableNotUsedTicks = 0;
    int HitsReceivedNotInGuard = 0;
    int JumpUsedInBlock = 0;
    int JumpUsedWrongly = 0;
    Diagnosis WinningJamNoEarlyEndDone = Diagnosis::NOT_AVAILABLE;
};

struct JamFeedbackThresholds {
    float MinPercOfFormationDoneIsGood = 0.3f;
    int HowManyEnergyChangesAreGoodBlockers = 1;
    int HowManyEnergyChangesAreGoodJammers = 1;
    float MinPercOfRunningDoneIsGood = 0.5f;
    float HowManyHitsReceivedMaximum = 3;
    float HowManyGoodJumpsMinimum = 1;
    float HowManyBadJumpsMaximum = 1;
};

namespace JamFeedback {

// The six diagnoses in the card's order; their title keys.
inline constexpr std::array<const char*, 6> kTitles = {"CHANGED_ENERGY",      "RUN_WHEN_YOU_CAN",
                                                       "USE_FORMATIONS",      "USE_BOMBS_AND_CARDS",
                                                       "USE_JUMPS_AND_GUARD", "USE_EARLY_END"};
// Good job (true) or to improve, per diagnosis. A ratio with nothing to divide by reads "improve".
std::array<bool, 6> Diagnose(const JamFeedbackCounters& c, const JamFeedbackThresholds& t);
// config/jam_feedback.json; the defaults above (logged) when it cannot be read.
JamFeedbackThresholds LoadThresholds();

} // namespace JamFeedback

class JamFeedbackManager final : public Engine::Component {
  public:
    static JamFeedbackManager* I();
    // The card follows this jam: it is on, the jam was not the match's last (nor lost by
    // exhaustion) and the team did not play it on its own.
    static bool Offered(const MatchManager& mm);

    bool DoNotShowThis = false;
    bool DoDebug = false;
    JamFeedbackCounters Counters;
    JamFeedbackThresholds Thresholds;

    // ---- the jam
    // The counters start again; the bombs and cards the coach holds now are the jam's start.
    void SetupAtJamStart(const MatchManager& mm);
    // The controls' refresh: the jammer could run (`speedUpOffered`: the speed-up was on offer).
    void CountRefresh(const MatchManager& mm, bool speedUpOffered);
    void CountEnergyChange(bool jammer);
    void EarlyEndAvailable();
    // The counters at the jam's end, the simulation's own included.
    JamFeedbackCounters AtJamEnd(const MatchManager& mm) const;

    // ---- the card
    // Fills and shows the card; its buttons close it (and advance the flow).
    void Show(InfosManager& flow);
    void PrintFeedback();
    void CloseFeedback();
    void NeverAgainFeedback();
    bool Shown() const;
    // The last card's verdicts, in kTitles order.
    const std::array<bool, 6>& Verdicts() const { return verdicts_; }

    // ---- parts (set by the layout)
    struct Row {
        Engine::Ref<Engine::WorldText> Title, Description;
        Engine::Ref<Engine::SpriteRenderer> Result, Card;
    };
    Engine::Ref<Engine::GameObject> Card;
    Engine::Ref<Engine::WorldText> Title, ShrinkSuggest, ForgetThis, CloseLabel;
    std::array<Row, 6> Rows;
    Engine::Ref<SpriteButton> CloseButton, ForgetButton;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    std::array<bool, 6> verdicts_{};
};

// The card under `parent`, hidden (JamFeedbackLayout.cpp).
JamFeedbackManager& BuildJamFeedback(Engine::GameObject& parent);

} // namespace SF
