// See MatchDebugManager.h. Sections: life | controls | the texts | the match log.
#include "match/ui/MatchDebugManager.h"

#include <cmath>

#include <fmt/format.h>

#include "app/root/SFManager.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/input/Input.h"
#include "framework/debug/Qologger.h"
#include "match/sim/MatchManager.h"
#include "match/ui/MatchRoot.h"

namespace SF {

namespace {

using JS = JamStateAtTick::JamState;

// A function-local static is created at first use, so it does not depend on the initialisation
// order of other globals. Awake fills it and OnDestroy empties it.
Engine::Ref<MatchDebugManager>& Instance() {
    static Engine::Ref<MatchDebugManager> instance;
    return instance;
}

// Null when there is no match root, so callers test the result before they touch the simulation.
MatchManager* MM() {
    return MatchRoot::I() ? MatchRoot::I()->MM() : nullptr;
}

// The panel's changes to the simulation pass through here as orders instead of being written
// directly, which is what keeps a replay faithful. Without a match root the order is dropped
// silently.
void Submit(Order::Kind kind, int value = 0) {
    if (MatchRoot* root = MatchRoot::I()) root->Submit({kind, -1, value});
}

void SetText(const Engine::Ref<Engine::WorldText>& text, const std::string& value) {
    if (Engine::WorldText* t = text.Get()) t->SetText(value);
}

// A block of text on its line labels, from its first line; the lines beyond them are cut.
void ShowLines(const std::vector<Engine::Ref<Engine::WorldText>>& labels, const std::string& text) {
    // Start is the index of the next unread character, and a value past the text's size means
    // nothing is left. For "a\nb" the first label takes "a" and start becomes 2, the second takes
    // "b" and start becomes 4, and further labels are set to an empty string. That clears what an
    // earlier, longer text left there.
    std::size_t start = 0;
    for (const auto& label : labels) {
        std::string line;
        if (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            line = text.substr(start, end - start);
            start = end + 1;
        }
        SetText(label, line);
    }
}

// The names are indexed by the enum's value, so a new theme needs its name here in the same
// position, and a further entry in Filters.
const char* ThemeName(MatchDebugManager::DebugTheme theme) {
    static constexpr const char* kNames[] = {"CPU", "PLAYER_ACTIONS", "LOOK_TOWARDS", "DODGE_GUARD_HIT"};
    return kNames[static_cast<std::size_t>(theme)];
}

// Appends first and then drops the oldest lines, so the deque ends with at most `most` lines,
// newest at the back.
void Keep(std::deque<std::string>& lines, std::string line, std::size_t most) {
    lines.push_back(std::move(line));
    while (lines.size() > most)
        lines.pop_front();
}

std::string TeamText(const Team& t) {
    return fmt::format("{} {}  AI {}  special {}  bombs {}", t.Data ? t.Data->Name : "?", t.Score,
                       static_cast<int>(t.AIState), static_cast<int>(t.CurrentSpecialState),
                       t.BombsAvailable);
}

} // namespace

// ---- life

MatchDebugManager* MatchDebugManager::I() {
    return Instance().Get();
}

// Either the build or the running game's own flag counts as production. The second can hold in a
// build that does contain the panel, which is why the operations test this at run time.
bool MatchDebugManager::InProduction() {
    return Engine::Platform::Production() || (SFManager::I() && SFManager::I()->Production);
}

void MatchDebugManager::Awake() {
    // The first instance keeps its place. A later one destroys its whole object, tab and panel
    // included, and returns before it can register itself.
    if (Instance() && Instance().Get() != this) {
        Engine::Log::Info("DebugManager DUPLICATED!");
        Engine::GameObject::Destroy(&gameObject());
        return;
    }
    Instance() = this;
    SetText(PlayerName, "");
}

void MatchDebugManager::OnDestroy() {
    // The check matters for a duplicate: when it is destroyed, it must not clear the registration
    // of the instance that stays.
    if (Instance().Get() == this) Instance() = {};
}

// Covers a panel that was built but runs with the production flag set: the tab and the panel are
// both switched off.
void MatchDebugManager::Start() {
    if (!InProduction()) return;
    if (SpriteButton* b = DebugOpenClose.Get()) b->gameObject().SetActive(false);
    if (Engine::GameObject* root = DebugRoot.Get()) root->SetActive(false);
}

void MatchDebugManager::Update() {
    if (InProduction()) return;
    if (Engine::TheInput().KeyDown(Engine::Key::G)) ShowHideDebug();
}

// ---- controls

void MatchDebugManager::ShowHideDebug() {
    if (InProduction()) return;
    Engine::GameObject* root = DebugRoot.Get();
    if (!root) return;
    // The panel object's own active flag is the source of truth, and ShowTickDebug is copied from
    // it afterwards. DebugUpdate and Effect read the copy.
    root->SetActive(!root->activeSelf());
    ShowTickDebug = root->activeSelf();
    // Tells the simulation to start or stop writing reasoning texts, so they cost nothing while
    // the panel is hidden.
    Submit(Order::Kind::DebugAI, ShowTickDebug ? 1 : 0);
    // Fills the labels at once instead of at the next tick. When the panel has just been hidden,
    // this returns immediately.
    DebugUpdate();
}

void MatchDebugManager::ModifyAI(int delta) {
    if (InProduction()) return;
    Submit(Order::Kind::ModifyAI, delta);
    // Adds delta to the parameter as it reads now, counting on the order not having been applied
    // yet: at 3, a press of +1 shows "AI 4". The next DebugUpdate overwrites this with the real
    // value.
    if (MatchManager* mm = MM()) SetText(AISmartness, fmt::format("AI {}", mm->Params.AI_SMARTNESS + delta));
}

// The tens-wide index splits into team and role: n = 7 is the away team since it is not below 5,
// and 7 % 5 = 2 picks GetFirst.
SlidingEntity* MatchDebugManager::PlayerFor(MatchManager& mm, int n) {
    if (n < 0 || n > 9) return nullptr;
    Team& t = n < 5 ? mm.Home : mm.Away;
    switch (n % 5) {
    case 0:
        return t.TheJammer;
    case 1:
        return &t.GetPivot();
    case 2:
        return &t.GetFirst();
    case 3:
        return &t.GetSecond();
    default:
        return &t.GetThird();
    }
}

void MatchDebugManager::SelectPlayer(int n) {
    if (InProduction()) return;
    MatchManager* mm = MM();
    if (!mm) return;
    // Cleared before the lookup because DebugUpdate may return early, and the previous skater's
    // lines would then stay on screen.
    SetText(PlayerName, "");
    ShowLines(PlayerInfo, "");
    if (SlidingEntity* s = PlayerFor(*mm, n)) {
        // Two different numbers are kept: the entity's id finds her histories and her object,
        // while the index is her place among the ten for SelectNext.
        player = s->Id;
        selectedIndex_ = n;
    }
    DebugUpdate();
}

void MatchDebugManager::SelectNext(int step) {
    // The remainder of a negative number is negative in C++, hence the second step: from 0, a step
    // of -1 gives -1, then 9. From 9, a step of 1 gives 10, then 0.
    SelectPlayer(((selectedIndex_ + step) % 10 + 10) % 10);
}

void MatchDebugManager::SlowDown() {
    if (!InProduction()) Submit(Order::Kind::SlowDown);
}

void MatchDebugManager::TickByHand() {
    if (InProduction()) return;
    MatchManager* mm = MM();
    if (!mm) return;
    const bool byHand = !mm->TickByHand;
    // The order carries the wanted state, not a request to toggle, and the label shows that same
    // state.
    Submit(Order::Kind::TickByHand, byHand ? 1 : 0);
    SetText(TickByHandText, byHand ? "TICK BY HAND: ON" : "TICK BY HAND: OFF");
}

void MatchDebugManager::DoTick() {
    if (!InProduction()) Submit(Order::Kind::OneTick);
}

void MatchDebugManager::SwitchDebugMode() {
    if (InProduction()) return;
    // Only the choice of history changes; the recorded reasoning and animations are both kept.
    currentPDM = currentPDM == PlayersDebugMode::ACTIONS ? PlayersDebugMode::ANIMATION_TRIGGERS
                                                         : PlayersDebugMode::ACTIONS;
    SetText(PDMText, currentPDM == PlayersDebugMode::ANIMATION_TRIGGERS ? "Mode Anim" : "Mode Act");
    DebugUpdate();
}

// ---- the texts

void MatchDebugManager::DebugUpdate() {
    if (InProduction() || !ShowTickDebug) return;
    MatchManager* mm = MM();
    // Outside a running jam the labels keep their last texts.
    if (!mm || mm->State != MatchManager::MatchState::RUNNING_DELEGATE_TO_JAM) return;
    std::string stats;
    auto side = [&stats](Team& t, const char* title) {
        stats += title;
        int s = 0, f = 0;
        for (const SlidingEntity* e : t.GetAllTeam()) {
            stats += fmt::format("{} +{}-{}\n", e->Name, e->SuccessfulActions, e->FailedActions);
            s += e->SuccessfulActions;
            f += e->FailedActions;
        }
        // The test avoids dividing by zero before anyone has acted. 100.0 makes the division
        // floating point, so 2 successes and 1 failure give 66.67, shown as 67%.
        const std::string ratio = s + f > 0
                                      ? fmt::format("{}%", static_cast<int>(std::lround(100.0 * s / (s + f))))
                                      : std::string("NaN");
        stats += fmt::format("TOT S{} F{} {}", s, f, ratio);
    };
    side(mm->Home, "-- Home --\n");
    side(mm->Away, "\n-- Away --\n");
    ShowLines(Stats, stats);
    SetText(AISmartness, fmt::format("AI {}", mm->Params.AI_SMARTNESS));
    // JamFiveSecs is read only where SKATEFABLE_PRODUCTION is not defined; with it defined, the
    // text says 60.
    bool fiveSecs = false;
#ifndef SKATEFABLE_PRODUCTION
    fiveSecs = mm->Params.JamFiveSecs;
#endif
    SetText(JamTiming, fmt::format("jam minute {} s   tick {:.2f} s   T# {}", fiveSecs ? 5 : 60,
                                   mm->Params.TICK_TIME, mm->Jam.TICK_NUMBER));
    SetText(HomeTeamData, TeamText(mm->Home));
    SetText(AwayTeamData, TeamText(mm->Away));
    // With nobody selected player is -1, which would become a huge index once cast, so the range
    // is tested before either history is read.
    if (player >= 0 && player < static_cast<int>(reasoning_.size()))
        if (const SlidingEntity* s = mm->ById(player)) {
            SetText(PlayerName, fmt::format("{} T# {}", s->Name, mm->Jam.TICK_NUMBER));
            if (Engine::WorldText* t = PlayerName.Get())
                t->color =
                    s->IsHome() ? Engine::Color{0.96f, 0.86f, 0.4f, 1} : Engine::Color{0.93f, 0.45f, 0.4f, 1};
            const auto& lines = currentPDM == PlayersDebugMode::ANIMATION_TRIGGERS
                                    ? animations_[static_cast<std::size_t>(player)]
                                    : reasoning_[static_cast<std::size_t>(player)];
            std::string info;
            for (const std::string& l : lines)
                info += l + "\n";
            ShowLines(PlayerInfo, info);
        }
    // Stands outside the selection block, so the log is refreshed even with no skater selected.
    ShowLog();
}

void MatchDebugManager::ShowLog() {
    std::string text;
    for (const std::string& l : log_)
        text += l + "\n";
    ShowLines(LogLines, text);
}

// ---- the match log

void MatchDebugManager::L(DebugTheme theme, std::string_view message, int level, std::string_view caller) {
    if (InProduction()) return;
    MatchDebugManager* panel = I();
    if (!panel) return;
    const int f = panel->Filters[static_cast<std::size_t>(theme)];
    // A positive filter is an exact match, not a threshold: a filter of 2 passes level 2 and drops
    // level 1.
    if (f != 0 && f != level) return;
    std::string sender;
    if (MatchManager* mm = MM()) sender = fmt::format("TICK {} ", mm->Jam.TICK_NUMBER);
    sender += caller;
    const std::string line = fmt::format("{}: {}", ThemeName(theme), message);
    KX::Debugging::Qologger::Log(sender, line);
    // Kept even while the panel is hidden, so recent lines are there when it opens.
    Keep(panel->log_, sender + " " + line, kLogLines);
}

// Figures are matched by name over ids 0 to 9, and their histories are filled before the theme
// filter is applied. A theme that is filtered out of the log therefore still reaches the skater's
// own lines.
void MatchDebugManager::Log(std::string_view theme, std::string_view sender, std::string_view text) {
    if (InProduction()) return;
    MatchDebugManager* panel = I();
    if (!panel) return;
    // A figure's own reasoning goes to her lines too.
    if (MatchManager* mm = MM())
        for (int id = 0; id < 10; ++id)
            if (const SlidingEntity* s = mm->ById(id); s && s->Name == sender)
                Keep(panel->reasoning_[static_cast<std::size_t>(id)], std::string(text), kHistory);
    // Every theme other than "MOVE" is logged as CPU. The level is 0, so a filter set to a
    // positive level drops these lines.
    L(theme == "MOVE" ? DebugTheme::LOOK_TOWARDS : DebugTheme::CPU, text, 0, sender);
}

// Unlike the reasoning, animations are recorded only while the panel is shown, so the history has
// gaps for the time it was hidden. An id outside the array is ignored.
void MatchDebugManager::Effect(Fx fx, int who) {
    MatchDebugManager* panel = I();
    if (!panel || !panel->ShowTickDebug || who < 0 || who >= static_cast<int>(panel->animations_.size()))
        return;
    Keep(panel->animations_[static_cast<std::size_t>(who)], ToString(fx), kHistory);
}

} // namespace SF
