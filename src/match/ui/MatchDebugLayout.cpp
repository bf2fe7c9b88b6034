// How the match debug panel is built: the "MATCH DEBUG" tab under the story debug tab in the
// top-right corner, and the panel down the right of the screen: its controls three to a row, the
// AI smartness and the jam's timing, both teams' lines, the statistics, the selected skater and
// the latest match log lines. Over the match, under the shell's panels. What it does:
// MatchDebugManager.cpp.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "engine/Platform.h"
#include "match/ui/MatchDebugManager.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::Vec2;

constexpr int kBack = Layout::kPanel - 30; // over the match's screens, under the story's panel
constexpr int kFront = kBack + 2;
constexpr float kCentreX = 5.75f, kWidth = 7.2f;
constexpr Vec2 kButton{2.3f, 0.46f};
constexpr float kColumns[] = {kCentreX - 2.4f, kCentreX, kCentreX + 2.4f};
constexpr float kTop = 4.55f, kRowStep = 0.54f, kLine = 0.225f, kFont = 0.17f;
const Engine::Color kCard{0.06f, 0.06f, 0.09f, 0.94f};
const Engine::Color kText{0.93f, 0.95f, 0.9f, 1};
const Engine::Color kDim{0.7f, 0.78f, 0.86f, 1};

Engine::WorldText& Line(GameObject& parent, const std::string& name, float y, Engine::Color color) {
    Engine::WorldText& label = Layout::Label(parent, name, "", {kCentreX, y}, kFont, kWidth - 0.4f,
                                             Engine::TextAlignment::Left, kFront);
    label.color = color;
    return label;
}

std::vector<Engine::Ref<Engine::WorldText>> Lines(GameObject& parent, const std::string& name, float& y,
                                                  int count, Engine::Color color) {
    std::vector<Engine::Ref<Engine::WorldText>> lines;
    for (int i = 0; i < count; ++i, y -= kLine)
        lines.push_back(&Line(parent, name + std::to_string(i), y, color));
    return lines;
}

struct Control {
    const char* name;
    const char* text;
    std::function<void(MatchDebugManager&)> act;
};

} // namespace

void BuildMatchDebugPanel(GameObject& parent) {
    if constexpr (Engine::Platform::Production()) {
        (void)parent;
        return; // a player's build has no panel
    } else {
        GameObject& root = Layout::Group(&parent, "MatchDebug");
        auto* m = root.AddComponent<MatchDebugManager>();
        Engine::Ref<MatchDebugManager> self(m);
        auto bind = [self](std::function<void(MatchDebugManager&)> fn) {
            return [self, fn = std::move(fn)] {
                if (MatchDebugManager* p = self.Get()) fn(*p);
            };
        };
        Layout::ButtonParts tab =
            Layout::Button(root, "MatchDebugTab", "MATCH DEBUG", {8.45f, 4.9f}, {2.1f, 0.3f},
                           bind([](MatchDebugManager& p) { p.ShowHideDebug(); }), kFront);
        m->DebugOpenClose = tab.button;

        GameObject& panel = Layout::Group(&root, "MatchDebugPanel");
        m->DebugRoot = &panel;
        Engine::SpriteRenderer& card =
            Layout::Card(panel, "MatchDebugCard", {kCentreX, 0.15f}, {kWidth, 8.9f}, kCard, kBack);
        card.gameObject().AddComponent<Engine::BoxCollider2D>()->size = {kWidth, 8.9f};

        const Control controls[] = {
            {"MatchTickByHand", "TICK BY HAND", [](MatchDebugManager& p) { p.TickByHand(); }},
            {"MatchOneTick", "ONE TICK", [](MatchDebugManager& p) { p.DoTick(); }},
            {"MatchSlowDown", "SLOW TICKS", [](MatchDebugManager& p) { p.SlowDown(); }},
            {"MatchAIDown", "AI -1", [](MatchDebugManager& p) { p.ModifyAI(-1); }},
            {"MatchAIUp", "AI +1", [](MatchDebugManager& p) { p.ModifyAI(1); }},
            {"MatchDebugMode", "Mode Act", [](MatchDebugManager& p) { p.SwitchDebugMode(); }},
            {"MatchPreviousSkater", "< SKATER", [](MatchDebugManager& p) { p.SelectNext(-1); }},
            {"MatchNextSkater", "SKATER >", [](MatchDebugManager& p) { p.SelectNext(1); }},
        };
        std::vector<SpriteButton*> ring;
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            const Control& c = controls[i];
            const Vec2 at{kColumns[i % 3], kTop - kRowStep * static_cast<float>(i / 3)};
            Layout::ButtonParts b = Layout::Button(panel, c.name, c.text, at, kButton, bind(c.act), kFront);
            b.label->SetFontSize(0.17f);
            if (std::string(c.name) == "MatchTickByHand") m->TickByHandText = b.label;
            if (std::string(c.name) == "MatchDebugMode") m->PDMText = b.label;
            ring.push_back(b.button);
        }
        float y = kTop - kRowStep * 3 + 0.15f;
        m->AISmartness = &Line(panel, "MatchAISmartness", y, kText);
        y -= kLine;
        m->JamTiming = &Line(panel, "MatchJamTiming", y, kText);
        y -= kLine;
        m->HomeTeamData = &Line(panel, "MatchHomeTeamData", y, kDim);
        y -= kLine;
        m->AwayTeamData = &Line(panel, "MatchAwayTeamData", y, kDim);
        y -= kLine * 1.4f;
        m->Stats = Lines(panel, "MatchStats", y, 13, kText);
        y -= kLine * 0.4f;
        m->PlayerName = &Line(panel, "MatchPlayerName", y, kText);
        y -= kLine;
        m->PlayerInfo = Lines(panel, "MatchPlayerInfo", y, 4, kDim);
        y -= kLine * 0.4f;
        m->LogLines = Lines(panel, "MatchLog", y, 3, kDim);
        // The AI's reasoning and the anomalies of the moves, at every level, while shown.
        m->Filters = {0, -1, 0, -1};

        // Up and down, left and right move along the controls; Cancel hides the panel.
        Layout::FocusRing(panel, ring, tab.button);
        panel.SetActive(false);
    }
}

} // namespace SF
