// The match debug panel of development builds: a toggled overlay on the right of the match
// screen with both teams' state, every skater's successful and failed actions, the AI smartness
// and the jam length, the selected skater's reasoning (or the animations she was last given) and
// the latest lines of the match log; and the controls that step the bout by hand (ticks only by
// single authorised steps, one tick), switch TICK_TIME between its configured and its debug
// length, and change the AI smartness.
//
// The controls reach the simulation as orders, like the player's, so a bout stepped by hand
// replays from its order log. While the panel is shown the teams and the figures write their
// reasoning texts (their DebugAI), and only then.
//
// The themed match log `L`: a line of a theme is logged (and listed on the panel) when the
// theme's level filter is 0 (every level) or the line's own level; the default filter -1 logs
// nothing. The simulation's development lines arrive through Log.
//
// The "MATCH DEBUG" tab under the story debug tab, or the G key, show and hide the panel; its
// controls make a focus ring and Cancel hides it. In a Production build there is no panel and
// every operation here does nothing.
//
// Behaviour here; the panel is built in MatchDebugLayout.cpp.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/SpriteButton.h"
#include "engine/GameObject.h"
#include "engine/render/Text.h"
#include "match/sim/MatchPresentation.h"

namespace SF {

class MatchManager;
class SlidingEntity;

class MatchDebugManager final : public Engine::Component {
  public:
    enum class PlayersDebugMode : std::uint8_t { ACTIONS = 0, ANIMATION_TRIGGERS = 1 };
    enum class DebugTheme : std::uint8_t {
        CPU = 0,
        PLAYER_ACTIONS = 1,
        LOOK_TOWARDS = 2,
        DODGE_GUARD_HIT = 3
    };
    static constexpr std::size_t kLogLines = 3, kHistory = 10;

    static MatchDebugManager* I();

    // ---- parts (the layout sets them)
    Engine::Ref<SpriteButton> DebugOpenClose;
    Engine::Ref<Engine::GameObject> DebugRoot;
    Engine::Ref<Engine::WorldText> HomeTeamData, AwayTeamData, PlayerName, AISmartness, JamTiming, PDMText,
        TickByHandText;
    std::vector<Engine::Ref<Engine::WorldText>> Stats, PlayerInfo, LogLines;

    // ---- state
    PlayersDebugMode currentPDM = PlayersDebugMode::ACTIONS;
    bool ShowTickDebug = false;
    int player = -1; // the selected figure's id; -1 none
    // The level filter of each theme, in DebugTheme's order; -1 logs nothing.
    std::array<int, 4> Filters{-1, -1, -1, -1};

    // ---- controls
    void ShowHideDebug();
    void ModifyAI(int delta);
    // 0 home jammer, 1 home pivot, 2..4 the home blockers FIRST..THIRD, 5..9 the same away; any
    // other number keeps the selection.
    void SelectPlayer(int n);
    void SelectNext(int step); // the next (or previous) of the ten, wrapping
    void SlowDown();
    void TickByHand();
    void DoTick();
    void SwitchDebugMode();
    // Once per tick (and after a selection): the texts, while the panel is shown.
    void DebugUpdate();

    // ---- the match log
    static void L(DebugTheme theme, std::string_view message, int level, std::string_view caller);
    // A development line of the simulation (its theme "AI" or "MOVE"), and the effects it showed.
    static void Log(std::string_view theme, std::string_view sender, std::string_view text);
    static void Effect(Fx fx, int who);
    const std::deque<std::string>& LogShown() const { return log_; }

    // The figure SelectPlayer(n) picks, or null.
    static SlidingEntity* PlayerFor(MatchManager& mm, int n);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static bool InProduction();
    void ShowLog();
    std::deque<std::string> log_;
    std::array<std::deque<std::string>, 11> reasoning_, animations_;
    int selectedIndex_ = 0;
};

// Builds the tab and the panel (hidden) under `parent`; nothing in a Production build.
void BuildMatchDebugPanel(Engine::GameObject& parent);

} // namespace SF
