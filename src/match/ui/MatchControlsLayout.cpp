// How the real-time controls are laid out along the bottom of the match screen: the jammer panel
// (run with its speed-up dial, dodge, side jump, hit, strategy, switch) or in its place the
// blockers panel (bomb with the bombs left, wall, get behind, scatter, switch), the five small
// energy rows on the right, and the centre line in the infield. Each panel is a focus ring that
// also answers its own keys and pad buttons:
//
//   jammer   run Q/LB, dodge E/RB, side jump R/Y, hit F/X, strategy X/RT, switch Z/LT
//   blockers bomb F/X, wall Q/LB, get behind E/RB, scatter R/Y, switch Z/LT or back
#include <array>

#include "app/ui/Layout.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/MatchButtons.h"
#include "match/ui/MatchControls.h"
#include "match/ui/MatchStyle.h"

namespace SF {

namespace {

using BW::InputTypeEvent;
using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

// With a step of 1.77 and buttons 1.55 wide, neighbouring buttons keep a gap of 0.22. Slot and the
// backdrop width both use kStep, so a change to the button width must stay below it or the buttons
// overlap.
constexpr Vec2 kButton{1.55f, 1.3f};
constexpr float kStep = 1.77f;
// Centre of the six-button jammer panel. Its card is 6 * 1.77 + 0.3 = 10.92 wide, so it runs from
// x -9.31 to 1.61 and ends short of the energy card, which starts at 3.35.
constexpr float kPanelX = -3.85f;

Engine::Ref<MatchControls> Self(MatchControls& c) {
    return Engine::Ref<MatchControls>(&c);
}

// Makes the group that holds one panel, with its shadow, card and title on three successive draw
// orders from kHud up. The width follows from the button count, so a panel that gains a button has
// to pass the new count here and to each Slot call. The title comes back through the reference
// parameter, still without text.
GameObject& PanelBackdrop(GameObject& parent, const std::string& name, int buttons,
                          Engine::WorldText*& title) {
    GameObject& panel = Layout::Group(&parent, name, {kPanelX, S::kControlsY});
    const float width = kStep * static_cast<float>(buttons) + 0.3f;
    Layout::Card(panel, name + "Shadow", {0, -0.15f}, {width, 2.0f}, S::Shadow, S::kHud);
    Layout::Card(panel, name + "Card", {0, -0.1f}, {width, 2.0f}, S::Ink, S::kHud + 1);
    title = &Layout::Label(panel, name + "Title", "", {0, 0.73f}, 0.2f, width - 0.4f, TextAlignment::Left,
                           S::kHud + 2);
    title->color = S::Accent;
    return panel;
}

// Centres a row of buttons on the panel's origin. The division is done in float so that even
// counts get half steps: of six buttons, slot 0 lands at -2.5 * 1.77 = -4.425 and slot 5 at 4.425,
// while of five buttons, slot 2 lands exactly at 0.
Vec2 Slot(int i, int count) {
    return {(static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kStep, -0.18f};
}

} // namespace

// Builds the whole tree under one root that carries the MatchControls component, and fills that
// component's part references along the way. Both panels and the energy rows go under
// RealTimeGroup, while the centre message and the strategy screen hang from the root, so hiding
// the real-time group leaves those two alone. The returned reference belongs to the root object
// and lasts no longer than it does.
MatchControls& BuildControls(GameObject& parent) {
    GameObject& root = Layout::Group(&parent, "MatchControls");
    auto* c = root.AddComponent<MatchControls>();
    GameObject& realTime = Layout::Group(&root, "RealTimeGroup");
    c->RealTimeGroup = &realTime;
    auto self = Self(*c);
    // Turns a member function into a button callback. The callback keeps a Ref instead of a bare
    // pointer and looks the component up at every press, so a press after the component has gone
    // does nothing.
    auto call = [self](void (MatchControls::*fn)()) {
        return [self, fn] {
            if (MatchControls* m = self.Get()) (m->*fn)();
        };
    };
    // The same for the four blocker orders, whose methods take a bool: a press on the button or
    // its bound key passes true.
    auto callBool = [self](void (MatchControls::*fn)(bool)) {
        return [self, fn] {
            if (MatchControls* m = self.Get()) (m->*fn)(true);
        };
    };

    // ---- the jammer panel
    Engine::WorldText* jammerTitle = nullptr;
    GameObject& jammers = PanelBackdrop(realTime, "JammersRealTimeControls", 6, jammerTitle);
    c->JammersRealTimeControls = &jammers;
    c->JammerSet = jammerTitle;
    // One above the panel title, so the buttons draw over the shadow, card and title of the
    // backdrop. The dial and the bomb count build on this value with +2 and +3.
    const int order = S::kHud + 3;
    auto run = MatchButtons::Make(jammers, "SpeedUp", Slot(0, 6), kButton, "match/icon_speed", 1, "", "Q  LB",
                                  call(&MatchControls::SpeedUpAction), order);
    auto dodge = MatchButtons::Make(jammers, "Dodge", Slot(1, 6), kButton, "match/icon_dodge", 1, "", "E  RB",
                                    call(&MatchControls::DodgeJammerAction), order);
    auto jump = MatchButtons::Make(jammers, "SideJump", Slot(2, 6), kButton, "match/icon_jump", 1, "", "R  Y",
                                   call(&MatchControls::SideJumpAction), order);
    auto hit = MatchButtons::Make(jammers, "Hit", Slot(3, 6), kButton, "match/icon_hit", 1, "", "F  X",
                                  call(&MatchControls::HitAction), order);
    auto strategy = MatchButtons::Make(jammers, "LatestStrategy", Slot(4, 6), kButton, "match/icon_strategy",
                                       1, "", "X  RT", call(&MatchControls::OpenStrategyAction), order);
    auto toBlockers =
        MatchButtons::Make(jammers, "SwitchInJammerSet", Slot(5, 6), kButton, "match/icon_switch", 1, "",
                           "Z  LT", call(&MatchControls::SwitchToBlockersPanel), order);
    c->SpeedUp = run.button;
    c->Dodge = dodge.button;
    c->SideJump = jump.button;
    c->Hit = hit.button;
    c->LatestStrategy = strategy.button;
    c->SwitchInJammerSet = toBlockers.button;
    c->RunLabel = run.label;
    c->DodgeLabel = dodge.label;
    c->JumpLabel = jump.label;
    c->HitLabel = hit.label;
    c->StrategyLabel = strategy.label;
    c->SwitchJammerLabel = toBlockers.label;
    // The order here is run, dodge, side jump, hit, and code that fills the costs by index depends
    // on it. Strategy and switch have no cost label in the list.
    c->CostLabels = {run.cost, dodge.cost, jump.cost, hit.cost};
    // The speed-up dial in the run button's corner: the needle turns as speed-up units accrue.
    GameObject& dial = Layout::Group(&run.button->gameObject(), "SpeedDial", {-0.5f, 0.42f});
    Layout::Card(dial, "DialFace", {0, 0}, {0.34f, 0.34f}, S::Background, order + 2);
    // The group sits at the dial's centre and the needle card is shifted 0.07 along x, so the card
    // reaches from -0.01 to 0.15. Turning the group therefore swings the needle round its inner
    // end; turning the card itself would spin it about its middle.
    GameObject& needle = Layout::Group(&dial, "SpeedUpEnabled");
    Layout::Card(needle, "Needle", {0.07f, 0}, {0.16f, 0.04f}, S::Accent, order + 3);
    c->SpeedUpEnabled = &needle;
    // The list does not follow the order on screen: hit comes first although it stands in slot 3.
    // The last argument is the button that back presses, and the jammer panel has none.
    BW::InputReactionConfig& jammerRing = Layout::FocusRing(
        jammers, {hit.button, dodge.button, strategy.button, run.button, jump.button, toBlockers.button},
        nullptr);
    c->RealTimeController = &jammerRing;
    MatchButtons::Bind(jammerRing, InputTypeEvent::FIRE_LEFT, run.button);
    MatchButtons::Bind(jammerRing, InputTypeEvent::FIRE_RIGHT, dodge.button);
    MatchButtons::Bind(jammerRing, InputTypeEvent::CANCEL2, jump.button);
    MatchButtons::Bind(jammerRing, InputTypeEvent::FIRE2, hit.button);
    MatchButtons::Bind(jammerRing, InputTypeEvent::TRIGGER_RIGHT, strategy.button);
    MatchButtons::Bind(jammerRing, InputTypeEvent::TRIGGER_LEFT, toBlockers.button);

    // ---- the blockers panel
    Engine::WorldText* blockerTitle = nullptr;
    GameObject& blockers = PanelBackdrop(realTime, "BlockersRealTimeControls", 5, blockerTitle);
    // This panel is one kStep narrower than the jammer panel, so moving its centre left by half a
    // step keeps the left edges level: -4.735 - 9.15 / 2 = -9.31, the same as before.
    blockers.transform().localPosition.x = kPanelX - kStep / 2;
    c->BlockersRealTimeControls = &blockers;
    c->BlockerSet = blockerTitle;
    auto bomb = MatchButtons::Make(blockers, "RealTimeBomb", Slot(0, 5), kButton, "match/icon_bomb", 1, "",
                                   "F  X", callBool(&MatchControls::BombAction), order);
    auto wall = MatchButtons::Make(blockers, "RealTimeWall", Slot(1, 5), kButton, "match/icon_wall", 1, "",
                                   "Q  LB", callBool(&MatchControls::WallAction), order);
    auto back = MatchButtons::Make(blockers, "RealTimeBack", Slot(2, 5), kButton, "match/icon_behind", 1, "",
                                   "E  RB", callBool(&MatchControls::GetBehindAction), order);
    auto scatter = MatchButtons::Make(blockers, "RealTimeScatter", Slot(3, 5), kButton, "match/icon_scatter",
                                      1, "", "R  Y", callBool(&MatchControls::ScatterAction), order);
    auto toJammer =
        MatchButtons::Make(blockers, "SwitchInBlockerSet", Slot(4, 5), kButton, "match/icon_switch", 1, "",
                           "Z  LT", call(&MatchControls::SwitchToJammerPanel), order);
    c->RealTimeBombButton = bomb.button;
    c->RealTimeWallButton = wall.button;
    c->RealTimeBackButton = back.button;
    c->RealTimeScatterButton = scatter.button;
    c->SwitchInBlockerSet = toJammer.button;
    c->BombLabel = bomb.label;
    c->WallLabel = wall.label;
    c->BackLabel = back.label;
    c->ScatterLabel = scatter.label;
    c->SwitchBlockerLabel = toJammer.label;
    c->RealTimeBombCount = &Layout::Label(bomb.button->gameObject(), "BombCount", "", {0.5f, 0.42f}, 0.24f, 0,
                                          TextAlignment::Center, order + 3);
    c->RealTimeBombCount->color = S::Accent;
    // Back presses the switch button here, which returns the player to the jammer panel.
    BW::InputReactionConfig& blockerRing = Layout::FocusRing(
        blockers, {bomb.button, wall.button, back.button, scatter.button, toJammer.button}, toJammer.button);
    c->BlockerController = &blockerRing;
    // These five inputs are also bound in the jammer ring, to other actions, so the two panels are
    // meant to be shown one at a time.
    MatchButtons::Bind(blockerRing, InputTypeEvent::FIRE2, bomb.button);
    MatchButtons::Bind(blockerRing, InputTypeEvent::FIRE_LEFT, wall.button);
    MatchButtons::Bind(blockerRing, InputTypeEvent::FIRE_RIGHT, back.button);
    MatchButtons::Bind(blockerRing, InputTypeEvent::CANCEL2, scatter.button);
    MatchButtons::Bind(blockerRing, InputTypeEvent::TRIGGER_LEFT, toJammer.button);
    // The match starts on the jammer panel. The blockers panel is hidden only after it is fully
    // built and its references are stored.
    blockers.SetActive(false);

    // ---- the energy rows
    GameObject& energy = Layout::Group(&realTime, "EnergyRows", {6.3f, S::kControlsY});
    Layout::Card(energy, "EnergyShadow", {0, -0.15f}, {5.9f, 2.0f}, S::Shadow, S::kHud);
    Layout::Card(energy, "EnergyCard", {0, -0.1f}, {5.9f, 2.0f}, S::Ink, S::kHud + 1);
    // Rows step down by 0.36 from 0.66 to -0.78, which keeps all five inside the card's span of
    // -1.1 to 0.9. SpentEnergyLevel needs at least five entries.
    for (int i = 0; i < 5; ++i) {
        SpentEnergyRow& row = c->SpentEnergyLevel[static_cast<std::size_t>(i)];
        GameObject& r = Layout::Group(&energy, "EnergyRow" + std::to_string(i),
                                      {0, 0.66f - 0.36f * static_cast<float>(i)});
        row.Row = &r;
        row.Name = &Layout::Label(r, "Name", "", {-1.85f, 0}, 0.19f, 1.9f, TextAlignment::Left, S::kHud + 2);
        row.Name->color = S::White;
        GameObject& bar = Layout::Group(&r, "Bar", {0.35f, 0});
        Layout::Card(bar, "BarFrame", {0, 0}, {2.0f, 0.17f}, S::Background, S::kHud + 2);
        // Must equal the width given to the fill card just below, as it records the length of a
        // full bar.
        row.BarWidth = 2.0f;
        // Drawn one order above the frame and 0.04 less tall, so a thin rim of the frame shows
        // above and below the fill.
        row.Bar = &Layout::Card(bar, "BarFill", {0, 0}, {2.0f, 0.13f}, S::Good, S::kHud + 3);
        // Six cells at a pitch of 0.2, centred from x 1.72 to 2.72, to the right of the bar's end
        // at 1.35.
        for (int k = 0; k < 6; ++k)
            row.Cells[static_cast<std::size_t>(k)] =
                &Layout::Card(r, "Cell" + std::to_string(k), {1.72f + 0.2f * static_cast<float>(k), 0},
                              {0.16f, 0.2f}, S::Gray, S::kHud + 2);
    }

    // ---- the centre line
    GameObject& centre = Layout::Group(&root, "CentreMessage", S::kCentreMessage);
    // Ink with its own alpha of 0.86, so the rink shows through a little. Its draw order is above
    // the highest one used by the panels, kHud + 6.
    Layout::Card(centre, "CentreCard", {0, 0}, {6.4f, 0.62f}, {S::Ink.r, S::Ink.g, S::Ink.b, 0.86f},
                 S::kHud + 8);
    c->Message =
        &Layout::Label(centre, "Message", "", {0, 0}, 0.3f, 6.1f, TextAlignment::Center, S::kHud + 9);
    c->Message->color = S::Accent;
    // The line starts both transparent and inactive, so showing it takes two steps: activate the
    // group and raise its alpha.
    AlphaOf(centre).SetAlpha(0);
    centre.SetActive(false);
    c->MessageCard = &centre;

    // Comes last, when the component already holds its real-time parts.
    BuildStrategyScreen(*c, root);
    return *c;
}

} // namespace SF
