// How the story's debug panel is built: the tab in the top-right corner, and the panel down the
// left half of the screen with its controls (three to a row), the phase list, the system line,
// the debug text (a page of lines) and, to its right, the house figures' movement states. Under
// the settings screen, over the scene. What it does: StoryDebugManager.cpp.
#include <functional>
#include <string>
#include <vector>

#include "app/ui/Layout.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "story/StoryDebugManager.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::Vec2;

constexpr int kBack = Layout::kPanel - 20; // over the scene, under the settings screen
constexpr int kFront = kBack + 2;
constexpr Vec2 kButton{2.6f, 0.5f};
constexpr float kColumns[] = {-8.0f, -5.3f, -2.6f};
constexpr float kFirstRow = 4.15f, kRowStep = 0.6f;
constexpr float kTextFont = 0.21f, kLineStep = 0.25f;
const Engine::Color kCard{0.06f, 0.06f, 0.09f, 1};
const Engine::Color kText{0.93f, 0.95f, 0.9f, 1};
const Engine::Color kDim{0.7f, 0.78f, 0.86f, 1};

using Action = void (StoryDebugManager::*)();

// A click that reaches this scene's panel, and nothing once it is gone.
std::function<void()> Bind(StoryDebugManager& panel, std::function<void(StoryDebugManager&)> fn) {
    return [self = Engine::Ref<StoryDebugManager>(&panel), fn = std::move(fn)] {
        if (StoryDebugManager* p = self.Get()) fn(*p);
    };
}
std::function<void()> Bind(StoryDebugManager& panel, Action action) {
    return Bind(panel, [action](StoryDebugManager& p) { (p.*action)(); });
}

// One line of a text block: left-aligned in a box `width` wide centred on `at`.
Engine::WorldText& Line(GameObject& parent, const std::string& name, Vec2 at, float width, float font,
                        Engine::Color color) {
    Engine::WorldText& label =
        Layout::Label(parent, name, "", at, font, width, Engine::TextAlignment::Left, kFront);
    label.color = color;
    return label;
}

// A card that also takes the clicks meant for the scene under it.
void Backing(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    Engine::SpriteRenderer& card = Layout::Card(parent, name, at, size, kCard, kBack);
    card.gameObject().AddComponent<Engine::BoxCollider2D>()->size = size;
}

struct Control {
    const char* name;
    const char* text;
    std::function<void(StoryDebugManager&)> act;
};

} // namespace

void BuildStoryDebugPanel() {
    if constexpr (Engine::Platform::Production()) {
        return; // a player's build has no panel
    } else {
        GameObject& root = Layout::Group(nullptr, "StoryDebug");
        auto* manager = root.AddComponent<StoryDebugManager>();

        Layout::ButtonParts tab =
            Layout::Button(root, "StoryDebugTab", "STORY DEBUG", {8.45f, 5.24f}, {2.1f, 0.3f},
                           Bind(*manager, &StoryDebugManager::OpenCloseDebugPanel), kFront);
        manager->Tab = tab.button;

        GameObject& panel = Layout::Group(&root, "StoryDebugPanel");
        manager->DebugPanel = &panel;
        Backing(panel, "StoryDebugCard", {-5.3f, -0.33f}, {8.5f, 9.85f});

        // Three to a row, in focus order; the middle of the phase row is the selected phase.
        const Control controls[] = {
            {"TickByHandButton", "TICK BY HAND", [](StoryDebugManager& p) { p.TickByHand(); }},
            {"OneTickButton", "ONE TICK", [](StoryDebugManager& p) { p.OneTickByHand(); }},
            {"NextTaskButton", "NEXT TASK", [](StoryDebugManager& p) { p.NextTask(); }},
            {"PhasePreviousButton", "< PHASE", [](StoryDebugManager& p) { p.SelectPhase(-1); }},
            {nullptr, nullptr, {}},
            {"PhaseNextButton", "PHASE >", [](StoryDebugManager& p) { p.SelectPhase(1); }},
            {"QuestDoneButton", "QUEST DONE", [](StoryDebugManager& p) { p.QuestDone(); }},
            {"QuestDoneToMatchButton", "DONE, TO MATCH", [](StoryDebugManager& p) { p.QuestDoneToMatch(); }},
            {"FillInventoryButton", "FILL INVENTORY", [](StoryDebugManager& p) { p.FillInventory(); }},
            {"SpeedUpButton", "SPEED UP x8", [](StoryDebugManager& p) { p.SwitchSpeedUp(); }},
            {"FpsButton", "FRAME RATE", [](StoryDebugManager& p) { p.FPSOpenClose(); }},
            {"ConsoleButton", "CONSOLE", [](StoryDebugManager& p) { p.OpenConsole(); }},
            {"ClearSavesButton", "CLEAR SAVES", [](StoryDebugManager& p) { p.ClearDataPath(); }},
            {"TextUpButton", "TEXT UP", [](StoryDebugManager& p) { p.ScrollText(-1); }},
            {"TextDownButton", "TEXT DOWN", [](StoryDebugManager& p) { p.ScrollText(1); }},
        };
        std::vector<SpriteButton*> ring;
        for (std::size_t i = 0; i < std::size(controls); ++i) {
            const Vec2 at{kColumns[i % 3], kFirstRow - kRowStep * static_cast<float>(i / 3)};
            const Control& c = controls[i];
            if (!c.name) {
                // Unwrapped: the longest phase name fits between its arrows.
                Engine::WorldText& phase = Layout::Label(panel, "PhaseText", "", at, 0.19f, 0,
                                                         Engine::TextAlignment::Center, kFront);
                phase.color = kText;
                manager->PhaseText = &phase;
                continue;
            }
            Layout::ButtonParts b =
                Layout::Button(panel, c.name, c.text, at, kButton, Bind(*manager, c.act), kFront);
            if (std::string(c.name) == "TickByHandButton") manager->TickByHandButtonText = b.label;
            ring.push_back(b.button);
        }
        const float below = kFirstRow - kRowStep * 5;
        manager->SystemContent = &Layout::Label(panel, "SystemContent", "", {-5.3f, below - 0.05f}, 0.17f,
                                                8.2f, Engine::TextAlignment::Center, kFront);
        manager->SystemContent.Get()->color = kDim;

        const float top = below - 0.55f;
        for (int i = 0; i < StoryDebugManager::kTextLines; ++i)
            manager->DebugTextLines.push_back(&Line(panel, "DebugText" + std::to_string(i),
                                                    {-5.3f, top - kLineStep * static_cast<float>(i)}, 8.2f,
                                                    kTextFont, kText));

        GameObject& move = Layout::Group(&panel, "MovePanel");
        manager->MovePanel = &move;
        Backing(move, "MoveCard", {0.55f, 3.3f}, {3.1f, 2.3f});
        for (int i = 0; i < StoryDebugManager::kMoveLines; ++i)
            manager->MoveDebugLines.push_back(&Line(move, "MoveDebug" + std::to_string(i),
                                                    {0.55f, 4.25f - 0.24f * static_cast<float>(i)}, 2.9f,
                                                    0.17f, kDim));
        move.SetActive(false);

        // Up and down, left and right move along the controls; Cancel hides the panel.
        Layout::FocusRing(panel, ring, tab.button);
        panel.SetActive(false); // the manager's first run shows it when it was shown before
    }
}

} // namespace SF
