// The player's controls during a jam: the jammer panel (speed up, dodge, side jump, hit, and the
// strategy screen), the blockers panel (bomb, wall, get behind, scatter), the centre message line,
// the small energy rows beside them, and the strategy (pause) screen. Every button works with the
// pointer, with the focus ring (arrows and confirm) and with a key or pad button of its own, shown
// on the button.
//
//   MatchControlFields   the parts the layout sets (MatchControlsLayout.cpp, StrategyLayout.cpp)
//   MatchControlsConfig  centre messages, showing and hiding, panel switching, the early end, the
//                        card tests
//   MatchControls        the singleton: the button handlers and the polled refresh
//
// What each button does lives in MatchJammerButtonActions (the jammer's orders),
// MatchBlockerButtonActions (team orders and cards) and MCSS (the strategy screen). Orders reach
// the simulation through MatchRoot::Submit; the simulation judges them again (BAD_ORDER).
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"
#include "framework/input/InputCollectRaise.h"

namespace SF {

class MatchManager;

// One athlete's row of the strategy screen.
struct AthleteStrategyPanel {
    Engine::Ref<Engine::GameObject> Row;
    Engine::Ref<Engine::WorldText> Name;
    Engine::Ref<SpriteButton> Character; // her portrait; its picture shows her energy use
    Engine::Ref<Engine::SpriteRenderer> CharacterPicture;
    Engine::Ref<Engine::SpriteRenderer> EnergyFrame, EnergyFill;
    Engine::Ref<Engine::WorldText> EnergyTitle, EnergyPercent;
    Engine::Ref<SpriteButton> Low, Medium, High;
    Engine::Ref<Engine::WorldText> SpentInMatchLabel, SpentInMatch;
    // BatteryOne, BatteryTwo, BatteryThree (saving), LightningOne, LightningTwo, LightningThree.
    std::array<Engine::Ref<Engine::SpriteRenderer>, 6> Cells;
};

// One athlete's small row beside the real-time panels.
struct SpentEnergyRow {
    Engine::Ref<Engine::GameObject> Row;
    Engine::Ref<Engine::WorldText> Name;
    Engine::Ref<Engine::SpriteRenderer> Bar; // the remaining-energy bar
    float BarWidth = 1;
    std::array<Engine::Ref<Engine::SpriteRenderer>, 6> Cells;
};

// The selection area of the strategy screen.
struct SpecialSelectedArea {
    Engine::Ref<Engine::GameObject> Group;
    Engine::Ref<Engine::SpriteRenderer> Picture;
    Engine::Ref<Engine::WorldText> Title, Subtitle, Info;
};

class MatchControlFields : public Engine::Component {
  public:
    // ---- the whole real-time area
    Engine::Ref<Engine::GameObject> RealTimeGroup;
    Engine::Ref<Engine::WorldText> Message;
    Engine::Ref<Engine::GameObject> MessageCard;

    // ---- jammer panel
    Engine::Ref<Engine::GameObject> JammersRealTimeControls;
    Engine::Ref<BW::InputReactionConfig> RealTimeController;
    Engine::Ref<SpriteButton> SpeedUp, Dodge, SideJump, Hit, LatestStrategy, SwitchInJammerSet;
    Engine::Ref<Engine::GameObject> SpeedUpEnabled; // the needle; its parent is the dial
    Engine::Ref<Engine::WorldText> HitLabel, DodgeLabel, RunLabel, JumpLabel, StrategyLabel,
        SwitchJammerLabel, JammerSet;

    // ---- blockers panel
    Engine::Ref<Engine::GameObject> BlockersRealTimeControls;
    Engine::Ref<BW::InputReactionConfig> BlockerController;
    Engine::Ref<SpriteButton> RealTimeBombButton, RealTimeWallButton, RealTimeBackButton,
        RealTimeScatterButton, SwitchInBlockerSet;
    Engine::Ref<Engine::WorldText> BombLabel, WallLabel, BackLabel, ScatterLabel, SwitchBlockerLabel,
        BlockerSet, RealTimeBombCount;

    // ---- strategy screen
    Engine::Ref<Engine::GameObject> StrategyGroup;
    Engine::Ref<BW::InputReactionConfig> StrategyController;
    std::array<AthleteStrategyPanel, 5> Players;
    Engine::Ref<SpriteButton> FocusedJammerAtStart;
    Engine::Ref<Engine::WorldText> StrategyTitle, MatchElapsed, JamElapsed, EnergyLabel, SpecialActionsLabel;
    SpecialSelectedArea SpecialSelected;
    Engine::Ref<SpriteButton> SpecialSelectedButton, GoButton, CloseButton;
    Engine::Ref<Engine::GameObject> ModalMessage;
    Engine::Ref<Engine::WorldText> ModalMessageText;
    Engine::Ref<SpriteButton> ModalMessageClose;
    std::string ModalMessageContent; // set by other code before the screen opens

    // ---- team actions and cards of the strategy screen
    Engine::Ref<SpriteButton> Bomb, Wall, Scatter, GetBehind, EndJam;
    Engine::Ref<Engine::WorldText> BombCount;
    Engine::Ref<SpriteButton> EnergyBonus, FriendlyReferee, Invincible30, SoftRivals, MagicMilk;

    // ---- energy rows refreshed per tick
    std::array<SpentEnergyRow, 5> SpentEnergyLevel;

    // Labels written from their keys when the strategy screen opens.
    std::vector<Layout::KeyedLabel> KeyedLabels;

    // The cost label of a jammer button (its "-N" blinks after an order).
    Engine::WorldText* CostLabelOf(const SpriteButton* button) const;
    std::array<Engine::Ref<Engine::WorldText>, 4> CostLabels; // speed up, dodge, side jump, hit
};

class MatchControlsConfig : public MatchControlFields {
  public:
    // ---- centre messages
    void GlobalMessage(const std::string& text, bool clearBefore);
    // The display step, from the per-tick hook: shows the next waiting text when none is up.
    void ShowNextMessage();
    bool ShowingMessage() const { return showingMessage_; }
    std::size_t MessagesWaiting() const { return messages_.size(); }

    // ---- showing, switching
    void HideAllControls();
    void ShowCurrentControls();
    void SetupController();
    void SwitchToJammerPanel();
    void SwitchToBlockersPanel();
    bool JammerPanelShown() const;
    bool BlockersPanelShown() const;

    // ---- rules
    // The jam may be ended early now (side effect: the stop-jam notice, once per jam).
    static bool CanEndJam();
    // The coach holds the card (the story's world object, else the simulation's own set).
    static bool HasEnergyBonus();
    static bool HasFriendlyReferee();
    static bool HasInvincible30();
    static bool HasSoftRivals();
    static bool HasMagicMilk();
    static bool HasCard(int card);

    // ---- the card buttons of the strategy screen (select the card)
    void FriendlyRefereeAction();
    void MagicMilkAction();
    void DoSoftRivals();
    void DoInvincible30();
    void DoEnergyBonus();

  protected:
    std::deque<std::string> messages_;
    bool showingMessage_ = false;
    std::string lastEnqueued_;
    int messageGeneration_ = 0;
    bool switchingJ_ = false, switchingB_ = false;
};

class MatchControls final : public MatchControlsConfig {
  public:
    static MatchControls* I();

    // The action picked on the strategy screen, run 0.3 s after Go; with the button it came from.
    struct Action {
        std::function<void(MatchControls&)> run;
        const SpriteButton* button = nullptr;
        explicit operator bool() const { return static_cast<bool>(run); }
    };
    Action SpecialSelectedAction;
    bool openingOrClosing = false;

    // ---- real-time handlers
    void SpeedUpAction();
    void DodgeJammerAction();
    void SideJumpAction();
    void HitAction();
    void OpenStrategyAction();
    void BombAction(bool realTime);
    void WallAction(bool realTime);
    void ScatterAction(bool realTime);
    void GetBehindAction(bool realTime);
    void EndJamAction(bool realTime);

    // ---- strategy screen handlers
    void CloseStrategyAction();
    void PerformStrategyAction();
    void EnergyConsumptionLow(int i);
    void EnergyConsumptionMedium(int i);
    void EnergyConsumptionHigh(int i);
    void Highlight(int i);
    void ResetSelectedAction();
    void CloseModalMessage();
    static void ChangedEnergy(int i);

    // Every completed player action: the per-tick display at once, so a message just queued shows.
    static void ActionDone();
    static void BeforeButtonAction();
    // A button of the panels flashes (a side jump with no room, a refused hit).
    void FlashButton(int which);

    bool StrategyOpen() const;
    // Engine time of the last bomb thrown by the player (the 2 s lock).
    float lastBombAt = -1e9f;
    // The first match's high-usage warning is still to be given (once per match).
    bool ExhaustionWarningPending = false;
    // The bars that blinked in this jam, by athlete index (cleared at every jam set-up).
    std::array<bool, 5> LowEnergyWarned{};
    // A new jam: the per-jam flags start again.
    void SetupForJam();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void UpdateRealTimeControls();
    float lastURTC_ = -1e9f;
    std::string labelsIn_; // the language the labels were written in
    static inline Engine::Ref<MatchControls> instance_;
};

// The real-time panels, the centre line and the energy rows under `parent`; the strategy screen
// is added by BuildStrategyScreen (StrategyLayout.cpp).
MatchControls& BuildControls(Engine::GameObject& parent);
void BuildStrategyScreen(MatchControls& controls, Engine::GameObject& parent);

} // namespace SF
