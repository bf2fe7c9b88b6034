// See MatchAutoPlayer.h.
#include "match/ui/MatchAutoPlayer.h"

#include <array>

#include "app/Hooks.h"
#include "app/scenes/AutoPlayer.h"
#include "app/settings/SettingsConfig.h"
#include "app/transitions/TransitionManager.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/EntranceParade.h"
#include "match/ui/InfosManager.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchRoot.h"

namespace SF::MatchAutoPlayer {

namespace {

// The orders the rule picks from; the blockers' orders are on the other panel.
struct OrderButton {
    const char* button;
    bool blockers;
};
constexpr std::array<OrderButton, 9> kOrders = {{{"", false},
                                                 {"SpeedUp", false},
                                                 {"Dodge", false},
                                                 {"SideJump", false},
                                                 {"Hit", false},
                                                 {"RealTimeWall", true},
                                                 {"RealTimeScatter", true},
                                                 {"RealTimeBack", true},
                                                 {"RealTimeBomb", true}}};
// The tick of the first jam from which the card is played.
constexpr int kCardAtTick = 24;

struct State {
    int played = 0;
    int feedbackClosed = 0; // the coach's advice cards closed in this run
    Engine::ObjectId flow;  // the InfosManager the state below belongs to
    bool counted = false;   // this match day's end was counted
    int lastTick = -1;      // the last tick an order was decided at
    int lastJam = -1;
    const char* pendingBlocker = nullptr;
    int pendingSince = 0;
    int card = 0; // 0 not yet, 1 screen asked, 2 card picked, 3 played
};

State& St() {
    static State s;
    return s;
}

std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

bool InScene(const char* name) {
    return Engine::Scenes::ActiveSceneName() == name;
}

const char* OwnedCard() {
    if (MatchControlsConfig::HasEnergyBonus()) return "CardEnergyBonus";
    if (MatchControlsConfig::HasMagicMilk()) return "CardMagicMilk";
    if (MatchControlsConfig::HasFriendlyReferee()) return "CardFriendlyReferee";
    if (MatchControlsConfig::HasSoftRivals()) return "CardSoftRivals";
    if (MatchControlsConfig::HasInvincible30()) return "CardInvincible30";
    return nullptr;
}

// The strategy screen is up: play the card, or close a screen that opened by itself.
void OnStrategyScreen(AutoPlayer& player, State& s) {
    if (player.ClickFirst({"ModalClose"})) return;
    if (s.card == 1) {
        const char* card = OwnedCard();
        if (!card) {
            s.card = 3;
        } else if (player.ClickFirst({card})) {
            s.card = 2;
            return;
        }
    }
    if (s.card == 2 && player.ClickFirst({"StrategyGo"})) {
        s.card = 3;
        return;
    }
    player.ClickFirst({"StrategyClose"});
}

void InJam(AutoPlayer& player, State& s, const MatchManager& mm, MatchControls& controls) {
    const int tick = mm.Jam.TICK_NUMBER;
    const int jam = mm.NumberOfJamsCompleted;
    if (s.pendingBlocker) {
        if (player.ClickFirst({s.pendingBlocker}) || tick - s.pendingSince > 4) {
            s.pendingBlocker = nullptr;
            return;
        }
        return;
    }
    if (controls.BlockersPanelShown()) {
        player.ClickFirst({"SwitchInBlockerSet"});
        return;
    }
    if (tick == s.lastTick && jam == s.lastJam) return;
    s.lastTick = tick;
    s.lastJam = jam;
    if (s.card == 0 && jam == 0 && tick >= kCardAtTick && OwnedCard()) {
        if (player.ClickFirst({"LatestStrategy"})) s.card = 1;
        return;
    }
    const int order = OrderAt(Engine::Random::MasterSeed(), jam, tick);
    if (order <= 0) return;
    const OrderButton& o = kOrders[static_cast<std::size_t>(order)];
    if (!o.blockers) {
        player.ClickFirst({o.button});
        return;
    }
    if (player.ClickFirst({"SwitchInJammerSet"})) {
        s.pendingBlocker = o.button;
        s.pendingSince = tick;
    }
}

} // namespace

int OrderAt(std::uint32_t seed, int jam, int tick) {
    if (tick <= 0) return 0;
    const std::uint32_t r =
        Mix(seed ^ Mix(static_cast<std::uint32_t>(jam) * 7919u + static_cast<std::uint32_t>(tick)));
    // Now and then nothing; speed-ups and dodges most often, a blockers' order now and then.
    constexpr std::array<int, 14> kPick = {0, 0, 1, 1, 1, 2, 2, 3, 4, 4, 5, 6, 7, 8};
    return kPick[r % kPick.size()];
}

int MatchDaysPlayed() {
    return St().played;
}

void CountMatchDayPlayed() {
    ++St().played;
}

// The state belongs to one match day: a new flow starts it afresh. Its end is counted once.
static State* Notice() {
    State& s = St();
    InfosManager* flow = InfosManager::I();
    if (!flow) return nullptr;
    if (!(flow->InstanceId() == s.flow)) {
        const int played = s.played, closed = s.feedbackClosed;
        s = State{};
        s.played = played;
        s.feedbackClosed = closed;
        s.flow = flow->InstanceId();
    }
    if (flow->Left() && !s.counted) {
        s.counted = true;
        CountMatchDayPlayed();
    }
    return &s;
}

void Play(AutoPlayer& player) {
    State* noticed = Notice();
    if (!noticed) return;
    State& s = *noticed;
    InfosManager* flow = InfosManager::I();
    if (flow->Left()) return;
    MatchControls* controls = MatchControls::I();
    if (controls && controls->StrategyOpen()) {
        OnStrategyScreen(player, s);
        return;
    }
    if (ControlsTutorial::AutoPress(player)) return;
    MatchRoot* root = MatchRoot::I();
    const MatchManager* mm = root ? root->MM() : nullptr;
    if (mm && controls && mm->Jam.State == MatchManagerServices::JamState::RUNNING_NORMAL) {
        InJam(player, s, *mm, *controls);
        return;
    }
    if (player.ClickFirst({"JamFeedbackClose"})) {
        ++s.feedbackClosed;
        return;
    }
    if (player.ClickFirst(
            {"QuestCompletedClose", "QuestIntroClose", "TutorialNext", "StandingsClose", "FailureBack"}))
        return;
    if (flow->CanAdvance()) player.ClickFirst({"IntroOkButton"});
}

void Register() {
    // Once per set of hooks (tests empty them between cases).
    if (Hooks().AutoPlayScenes.count("Match")) return;
    Hooks().AutoPlayScenes["Match"] = [](AutoPlayer& player) { Play(player); };
    // A match day is three jams of two minutes and their pages: minutes of game time.
    AutoPlayStep played{"played a match day",
                        [] {
                            Notice();
                            return MatchDaysPlayed() > 0;
                        },
                        nullptr, 900};
    // The advice card after a jam, closed (a player who switched it off in an earlier run has none).
    AutoPlayStep feedback{"closed the coach's advice after a jam",
                          [] {
                              return St().feedbackClosed > 0 ||
                                     (MatchDaysPlayed() > 0 &&
                                      SettingsConfig::Statics().DoNotShowJamFeedback);
                          },
                          nullptr, 900};
    AutoPlayStep back{"back in the story after the match", [] {
                          const TransitionManager* t = TransitionManager::I();
                          return MatchDaysPlayed() > 0 && !InScene("Match") && t && !t->Transitioning;
                      }};
    // No act of its own: each scene's player (the house's, the theatre's, the match's) acts.
    // Until the house and the theatre bring players of their own, the shell's placeholders of the
    // story's scenes are pressed through (emplace: a layer's own player stays).
    for (const char* scene : {"World", "Theatre", "CutScenes"})
        Hooks().AutoPlayScenes.emplace(scene, [scene](AutoPlayer& player) {
            player.ClickFirst({"QuestCompletedClose", "QuestIntroClose", "GoOnButton",
                               scene == std::string("Theatre") ? "ToWorldButton" : "GoOnButton"});
        });
    EntranceParade::AddAutoPlaySteps(Hooks().AutoPlayRoad);
    Hooks().AutoPlayRoad.push_back(std::move(feedback));
    Hooks().AutoPlayRoad.push_back(std::move(played));
    Hooks().AutoPlayRoad.push_back(std::move(back));
}

void ResetForTests() {
    St() = State{};
    EntranceParade::ParadesWatched = 0;
    ControlsTutorial::ToursCompleted = 0;
}

} // namespace SF::MatchAutoPlayer
