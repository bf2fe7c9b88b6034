// How the controls tutorial is laid out: a card in the infield of the track (the skaters stay in
// sight around it) with the request or the explanation, in its place the strategy block (a title
// and two paragraphs), and a gold ring around each jammer button the tour can ask for. What it does:
// ControlsTutorial.cpp.
#include "app/ui/Layout.h"
#include "match/ui/ControlsTutorial.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchStyle.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

constexpr int kBack = S::kHud + 14; // over the controls and the commentator, under the pages
constexpr Vec2 kAt{1.3f, 0.45f};    // the infield, right of the penalty box
constexpr float kWidth = 8.6f;
constexpr Vec2 kRing{1.8f, 1.55f};
constexpr float kRingLine = 0.09f;

void Ring(GameObject& host) {
    const float w = kRing.x, h = kRing.y;
    Layout::Card(host, "RingTop", {0, h / 2}, {w, kRingLine}, S::Accent, kBack + 3);
    Layout::Card(host, "RingBottom", {0, -h / 2}, {w, kRingLine}, S::Accent, kBack + 3);
    Layout::Card(host, "RingLeft", {-w / 2, 0}, {kRingLine, h}, S::Accent, kBack + 3);
    Layout::Card(host, "RingRight", {w / 2, 0}, {kRingLine, h}, S::Accent, kBack + 3);
    // A tab above the ring points at the button from the request card.
    Layout::Card(host, "RingTab", {0, h / 2 + 0.12f}, {0.5f, 0.2f}, S::Accent, kBack + 3);
}

} // namespace

ControlsTutorial& BuildControlsTutorial(GameObject& parent, MatchControls& controls) {
    GameObject& root = Layout::Group(&parent, "ControlsTutorial");
    auto* t = root.AddComponent<ControlsTutorial>();

    GameObject& panel = Layout::Group(&root, "ControlsFeedbackPanel", kAt);
    t->ControlsFeedbackPanel = &panel;
    GameObject& back = Layout::Group(&panel, "ControlsMessageBack");
    Layout::Card(back, "MessageShadow", {0, -0.06f}, {kWidth, 1.05f}, S::Shadow, kBack);
    Layout::Card(back, "MessageCard", {0, 0}, {kWidth, 1.05f}, S::Panel, kBack + 1);
    Layout::Card(back, "MessageBand", {-kWidth / 2 + 0.06f, 0}, {0.12f, 1.05f}, S::Accent, kBack + 2);
    t->ControlsMessageBack = &back;
    Engine::WorldText& feedback = Layout::Label(panel, "ControlsFeedback", "", {0.1f, 0}, 0.3f, kWidth - 0.8f,
                                                TextAlignment::Center, kBack + 2);
    feedback.color = S::Ink;
    t->ControlsFeedback = &feedback;

    // The strategy block stands in the message's place, taller.
    GameObject& strategy = Layout::Group(&panel, "ControlsStrategyFeedback");
    Layout::Card(strategy, "StrategyShadow", {0, -0.06f}, {kWidth, 3.1f}, S::Shadow, kBack);
    Layout::Card(strategy, "StrategyCard", {0, 0}, {kWidth, 3.1f}, S::Panel, kBack + 1);
    Layout::Card(strategy, "StrategyBand", {0, 1.5f}, {kWidth, 0.1f}, S::Accent, kBack + 2);
    Engine::WorldText& title = Layout::Label(strategy, "StrategyTitle", "", {0, 1.08f}, 0.36f, kWidth - 0.8f,
                                             TextAlignment::Center, kBack + 2);
    title.color = S::AccentDeep;
    Engine::WorldText& energy = Layout::Label(strategy, "StrategyEnergy", "", {0, 0.3f}, 0.25f, kWidth - 0.8f,
                                              TextAlignment::Left, kBack + 2);
    energy.color = S::Ink;
    Engine::WorldText& special = Layout::Label(strategy, "StrategySpecial", "", {0, -0.8f}, 0.25f,
                                               kWidth - 0.8f, TextAlignment::Left, kBack + 2);
    special.color = S::Ink;
    t->ControlsStrategyFeedback = &strategy;
    t->ControlsStrategyTitleFeedback = &title;
    t->ControlsStrategyEnergyFeedback = &energy;
    t->ControlsStrategySpecialFeedback = &special;
    strategy.SetActive(false);
    panel.SetActive(false);

    // The rings sit on the buttons themselves, so they follow the panel wherever it is drawn.
    GameObject& markers = Layout::Group(&root, "TestingButtonsPanel");
    t->TestingButtonsPanel = &markers;
    const Engine::Ref<SpriteButton>* buttons[] = {&controls.Hit, &controls.Dodge, &controls.LatestStrategy,
                                                  &controls.SpeedUp, &controls.SideJump};
    static constexpr const char* kNames[] = {"TestingButtonHit", "TestingButtonDodge",
                                             "TestingButtonStrategy", "TestingButtonRun",
                                             "TestingButtonJump"};
    for (std::size_t i = 0; i < t->TestingButtons.size(); ++i) {
        SpriteButton* b = buttons[i]->Get();
        GameObject& ring = Layout::Group(b ? &b->gameObject() : &markers, kNames[i]);
        Ring(ring);
        ring.SetActive(false);
        t->TestingButtons[i] = &ring;
    }
    return *t;
}

} // namespace SF
