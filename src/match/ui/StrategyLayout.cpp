// How the strategy screen is laid out: over the paused track, the five athletes' rows on the left
// (portrait, nickname, energy gauge, the six budget cells with how far she is ahead of or behind
// her budget, and her low, medium and high energy buttons), the team actions and the five cards
// on the right with the selection area under them, Close and Go at the bottom, and a modal message
// over everything when there is one. The arrows move across the rows of buttons; back closes.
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

// Every piece of the screen takes its sorting order as an offset from this base: the veil +0, the
// panel +1, the cards +2, texts and buttons +3, the energy fill +4, the bomb count +6, and the
// modal message from +10 to +12. A new piece needs an offset that keeps it over its background and
// under the modal veil.
constexpr int kOrder = S::kStrategy;
// The portraits of the rows, in athlete order (the art's ids: Vira is "zaze").
constexpr const char* kAvatars[5] = {"avatars/dera", "avatars/zarezu", "avatars/zaze", "avatars/duvodo",
                                     "avatars/zidevize"};

// Makes a label with no text yet; whoever holds its pointer fills it in later. The default order
// puts it over the row and selection cards, which are at +2; the modal text has to pass its own,
// higher order.
Engine::WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float size,
                        Engine::Color colour, float width, TextAlignment align, int order = kOrder + 3) {
    Engine::WorldText& t = Layout::Label(parent, name, "", at, size, width, align, order);
    t.color = colour;
    return t;
}

} // namespace

// Builds the whole tree once and stores the parts that change later in `c`, so the controls can
// fill, recolour or hide them without searching by name. It goes top to bottom: the rows, the
// actions, the cards, the selection area, Close and Go, then the focus rings, which need the
// finished buttons. The group is left inactive at the end, so building the screen does not show
// it.
void BuildStrategyScreen(MatchControls& c, GameObject& parent) {
    GameObject& group = Layout::Group(&parent, "StrategyGroup");
    c.StrategyGroup = &group;
    // The button callbacks keep this Ref and not `c` itself, because they run long after this
    // function has returned. Each one asks for the controls again when it is pressed and does
    // nothing if they are gone.
    Engine::Ref<MatchControls> self(&c);
    auto call = [self](void (MatchControls::*fn)()) {
        return [self, fn] {
            if (MatchControls* m = self.Get()) (m->*fn)();
        };
    };
    // The team actions take a bool, and a press on this screen always passes false.
    auto select = [self](void (MatchControls::*fn)(bool)) {
        return [self, fn] {
            if (MatchControls* m = self.Get()) (m->*fn)(false);
        };
    };
    // The same guard as `call`, for functions declared in the base class MatchControlsConfig,
    // which is the type the card table stores. They are still called on the MatchControls object.
    auto card = [self](void (MatchControlsConfig::*fn)()) {
        return [self, fn] {
            if (MatchControls* m = self.Get()) (m->*fn)();
        };
    };

    // Wider and taller than the panel (19.4 by 11 against 18.6 by 9.8), so a dimmed strip of the
    // track stays visible round it.
    Layout::Card(group, "StrategyVeil", {0, 0}, {19.4f, 11}, {S::Ink.r, S::Ink.g, S::Ink.b, 0.62f}, kOrder);
    // Same size as the panel but 0.08 lower, so only a thin strip shows under the panel's bottom
    // edge. It shares the panel's order and is added before it.
    Layout::Card(group, "StrategyPanelShadow", {0, -0.08f}, {18.6f, 9.8f}, S::Shadow, kOrder + 1);
    Layout::Card(group, "StrategyPanel", {0, 0}, {18.6f, 9.8f}, S::Background, kOrder + 1);
    c.StrategyTitle =
        &Text(group, "StrategyTitle", {-4.6f, 4.35f}, 0.46f, S::Accent, 8.8f, TextAlignment::Left);
    c.MatchElapsed = &Text(group, "MatchElapsed", {5.4f, 4.45f}, 0.22f, S::White, 6.6f, TextAlignment::Right);
    c.JamElapsed = &Text(group, "JamElapsed", {5.4f, 4.1f}, 0.22f, S::White, 6.6f, TextAlignment::Right);
    c.EnergyLabel =
        &Text(group, "EnergyLabel", {-4.6f, 3.55f}, 0.28f, S::PanelShade, 8.8f, TextAlignment::Left);
    c.SpecialActionsLabel =
        &Text(group, "SpecialActionsLabel", {5.0f, 3.55f}, 0.28f, S::PanelShade, 8.0f, TextAlignment::Left);

    // Pairs a label with its text key, so the wording can be set later from the list. It captures
    // `c` by reference, which is fine only because it is called during the build; don't store it
    // in a callback.
    auto keyed = [&c](Engine::WorldText* label, const char* key) { c.KeyedLabels.push_back({label, key}); };
    // Two views of the same buttons: `grid` holds them row by row for the arrows, `ring` holds
    // them in one flat list for the focus. A new button on this screen has to go into both; the
    // modal's button is in neither.
    std::vector<std::vector<Engine::Ref<SpriteButton>>> grid;
    std::vector<SpriteButton*> ring;
    // ---- the athletes' rows
    for (int i = 0; i < 5; ++i) {
        // The loop index is the athlete's index everywhere: in Players, in kAvatars and in the
        // value the callbacks pass on. Changing the order of one means changing the others.
        AthleteStrategyPanel& p = c.Players[static_cast<std::size_t>(i)];
        // The rows are 1.15 apart and their cards 1.0 high, which leaves gaps of 0.15: the centres
        // are at 2.65, 1.5, 0.35, -0.8 and -1.95.
        GameObject& row = Layout::Group(&group, "Athlete" + std::to_string(i),
                                        {-4.6f, 2.65f - 1.15f * static_cast<float>(i)});
        p.Row = &row;
        Layout::Card(row, "RowCard", {0, 0}, {8.8f, 1.0f}, S::BackgroundLight, kOrder + 2);
        // `i` is captured by value, since the loop variable no longer exists when the button is
        // pressed.
        auto highlight = [self, i] {
            if (MatchControls* m = self.Get()) m->Highlight(i);
        };
        auto portrait = MatchButtons::Make(row, "Character", {-3.85f, 0}, {0.9f, 0.9f}, kAvatars[i], 1.1f, "",
                                           "", highlight, kOrder + 3);
        // This button has no text to share its space with, so the picture goes to its exact
        // centre.
        portrait.picture->transform().localPosition = {0, 0, 0};
        p.Character = portrait.button;
        p.CharacterPicture = portrait.picture;
        p.Name = &Text(row, "Name", {-2.2f, 0}, 0.25f, S::White, 2.1f, TextAlignment::Left);
        p.EnergyTitle =
            &Text(row, "EnergyTitle", {-0.3f, 0.29f}, 0.15f, S::PanelShade, 1.7f, TextAlignment::Center);
        p.EnergyFrame = &Layout::Card(row, "EnergyFrame", {-0.3f, 0}, {1.6f, 0.2f}, S::Ink, kOrder + 3);
        // Built at the frame's full width, as for full energy. It is 0.14 high in a frame of 0.2,
        // so a dark rim of 0.03 shows above and below.
        p.EnergyFill = &Layout::Card(row, "EnergyFill", {-0.3f, 0}, {1.6f, 0.14f}, S::Good, kOrder + 4);
        p.EnergyPercent =
            &Text(row, "EnergyPercent", {-0.3f, -0.29f}, 0.17f, S::White, 1.7f, TextAlignment::Center);
        // Six cells, 0.24 apart and 0.19 wide, from x 0.75 to 1.95. Their middle is 1.35, the x of
        // the two texts above and below them.
        for (int k = 0; k < 6; ++k)
            p.Cells[static_cast<std::size_t>(k)] =
                &Layout::Card(row, "Cell" + std::to_string(k), {0.75f + 0.24f * static_cast<float>(k), 0.07f},
                              {0.19f, 0.24f}, S::Gray, kOrder + 3);
        p.SpentInMatchLabel = &Text(row, "SpentInMatchLabel", {1.35f, 0.34f}, 0.13f, S::PanelShade, 1.6f,
                                    TextAlignment::Center);
        p.SpentInMatch =
            &Text(row, "SpentInMatch", {1.35f, -0.25f}, 0.19f, S::White, 1.6f, TextAlignment::Center);
        // Like `call`, but it also hands over the athlete's index, so the fifteen energy buttons
        // share three functions.
        auto energy = [self, i](void (MatchControls::*fn)(int)) {
            return [self, i, fn] {
                if (MatchControls* m = self.Get()) (m->*fn)(i);
            };
        };
        auto low = MatchButtons::Make(row, "Low", {2.6f, 0}, {0.62f, 0.72f}, "", 1, "", "",
                                      energy(&MatchControls::EnergyConsumptionLow), kOrder + 3);
        auto medium = MatchButtons::Make(row, "Medium", {3.3f, 0}, {0.62f, 0.72f}, "", 1, "", "",
                                         energy(&MatchControls::EnergyConsumptionMedium), kOrder + 3);
        auto high = MatchButtons::Make(row, "High", {4.0f, 0}, {0.62f, 0.72f}, "", 1, "", "",
                                       energy(&MatchControls::EnergyConsumptionHigh), kOrder + 3);
        keyed(low.label, "ENERGY_USAGE_LOW");
        keyed(medium.label, "ENERGY_USAGE_MEDIUM");
        keyed(high.label, "ENERGY_USAGE_HIGH");
        // The three buttons are only 0.62 wide, so their captions get a smaller font.
        for (Engine::WorldText* t : {low.label, medium.label, high.label})
            t->SetFontSize(0.15f);
        p.Low = low.button;
        p.Medium = medium.button;
        p.High = high.button;
        grid.push_back({portrait.button, low.button, medium.button, high.button});
        for (SpriteButton* b : {portrait.button, low.button, medium.button, high.button})
            ring.push_back(b);
    }
    // Has to come after the loop, which is what fills Players[0].Medium.
    c.FocusedJammerAtStart = c.Players[0].Medium;

    // ---- team actions
    struct ActionRow {
        const char* name;
        const char* picture;
        const char* label;
        void (MatchControls::*fn)(bool);
        // A pointer to the field that will hold the button, so one loop can build all the actions
        // and still store each in its own named field through `c.*(a.slot)`.
        Engine::Ref<SpriteButton> MatchControlFields::*slot;
    };
    const ActionRow actions[] = {
        {"StrategyBomb", "match/icon_bomb", "BOMB_LABEL", &MatchControls::BombAction,
         &MatchControlFields::Bomb},
        {"StrategyWall", "match/icon_wall", "WALL_LABEL", &MatchControls::WallAction,
         &MatchControlFields::Wall},
        {"StrategyScatter", "match/icon_scatter", "SCATTER_LABEL", &MatchControls::ScatterAction,
         &MatchControlFields::Scatter},
        {"StrategyGetBehind", "match/icon_behind", "BACK_LABEL", &MatchControls::GetBehindAction,
         &MatchControlFields::GetBehind},
        {"StrategyEndJam", "match/icon_end_jam", "END_JAM", &MatchControls::EndJamAction,
         &MatchControlFields::EndJam},
    };
    std::vector<Engine::Ref<SpriteButton>> actionRow;
    for (int k = 0; k < 5; ++k) {
        const ActionRow& a = actions[k];
        // The columns are at x 1.75, 3.4, 5.05, 6.7 and 8.35. The cards below use the same
        // formula, so each card stands under an action.
        auto b = MatchButtons::Make(group, a.name, {1.75f + 1.65f * static_cast<float>(k), 2.55f},
                                    {1.45f, 1.15f}, a.picture, 1, "", "", select(a.fn), kOrder + 3);
        keyed(b.label, a.label);
        c.*(a.slot) = b.button;
        actionRow.push_back(b.button);
        ring.push_back(b.button);
        // Index 0 is the bomb's entry in the table; if the entries are reordered, this test has to
        // follow. The count is a child of the button, in its upper right corner, and at +6 it
        // draws over the button's own parts.
        if (k == 0) {
            c.BombCount = &Layout::Label(b.button->gameObject(), "BombCount", "", {0.48f, 0.38f}, 0.22f, 0,
                                         TextAlignment::Center, kOrder + 6);
            c.BombCount->color = S::Accent;
        }
    }
    grid.push_back(actionRow);

    // ---- cards
    struct CardRow {
        const char* name;
        const char* picture;
        const char* label;
        void (MatchControlsConfig::*fn)();
        Engine::Ref<SpriteButton> MatchControlFields::*slot;
    };
    const CardRow cards[] = {
        {"CardEnergyBonus", "cards/energy_bonus", "ENERGY_BONUS", &MatchControlsConfig::DoEnergyBonus,
         &MatchControlFields::EnergyBonus},
        {"CardFriendlyReferee", "cards/friendly_referee", "FRIENDLY_REFEREE",
         &MatchControlsConfig::FriendlyRefereeAction, &MatchControlFields::FriendlyReferee},
        {"CardInvincible30", "cards/invincible_30", "INVINCIBLE_30", &MatchControlsConfig::DoInvincible30,
         &MatchControlFields::Invincible30},
        {"CardSoftRivals", "cards/soft_rivals", "SOFT_RIVALS", &MatchControlsConfig::DoSoftRivals,
         &MatchControlFields::SoftRivals},
        {"CardMagicMilk", "cards/magic_milk", "MAGIC_MILK", &MatchControlsConfig::MagicMilkAction,
         &MatchControlFields::MagicMilk},
    };
    std::vector<Engine::Ref<SpriteButton>> cardRow;
    for (int k = 0; k < 5; ++k) {
        const CardRow& cr = cards[k];
        // The card is centred at y 0.72 and 1.82 high, so it ends at -0.19. The caption, 1.1 below
        // the centre, lands at -0.38, between the card and the selection area, whose top is at
        // -0.675.
        auto b = MatchButtons::Make(group, cr.name, {1.75f + 1.65f * static_cast<float>(k), 0.72f},
                                    {1.3f, 1.82f}, cr.picture, 0.82f, "", "", card(cr.fn), kOrder + 3);
        b.picture->transform().localPosition = {0, 0.08f, 0};
        keyed(b.label, cr.label);
        // Under the card, where the card's own picture leaves it room.
        b.label->transform().localPosition = {0, -1.1f, 0};
        b.label->SetFontSize(0.17f);
        b.label->color = S::PanelShade;
        c.*(cr.slot) = b.button;
        cardRow.push_back(b.button);
        ring.push_back(b.button);
    }
    grid.push_back(cardRow);

    // ---- the selection area
    GameObject& selected = Layout::Group(&group, "SpecialSelected", {5.05f, -1.4f});
    Layout::Card(selected, "SelectedCard", {0, 0}, {8.0f, 1.45f}, S::Panel, kOrder + 2);
    // The renderer gets no sprite here; the picture depends on what the player selects.
    GameObject& pic = Layout::Group(&selected, "SelectedPicture", {-3.4f, 0});
    c.SpecialSelected.Picture = pic.AddComponent<Engine::SpriteRenderer>();
    c.SpecialSelected.Picture->sortingOrder = kOrder + 3;
    pic.transform().localScale = {0.9f, 0.9f, 1};
    c.SpecialSelected.Title =
        &Text(selected, "SelectedTitle", {0.1f, 0.45f}, 0.26f, S::Ink, 5.6f, TextAlignment::Left);
    c.SpecialSelected.Subtitle =
        &Text(selected, "SelectedSubtitle", {0.1f, 0.12f}, 0.17f, S::Neutral, 5.6f, TextAlignment::Left);
    c.SpecialSelected.Info =
        &Text(selected, "SelectedInfo", {0.1f, -0.33f}, 0.17f, S::Ink, 5.6f, TextAlignment::Left);
    c.SpecialSelected.Group = &selected;
    // The clear button lies over the selection card but is a child of the main group, not of
    // `selected`. Hiding SpecialSelected.Group therefore leaves it visible, and it has to be
    // switched through its own field.
    auto clear = MatchButtons::Make(group, "SpecialSelectedButton", {8.55f, -1.4f}, {0.75f, 0.75f}, "", 1,
                                    "x", "", call(&MatchControls::ResetSelectedAction), kOrder + 3);
    c.SpecialSelectedButton = clear.button;

    // ---- close and go
    auto close = MatchButtons::Make(group, "StrategyClose", {2.4f, -3.55f}, {2.6f, 0.85f}, "", 1, "", "",
                                    call(&MatchControls::CloseStrategyAction), kOrder + 3);
    auto go = MatchButtons::Make(group, "StrategyGo", {7.5f, -3.55f}, {2.6f, 0.85f}, "", 1, "", "",
                                 call(&MatchControls::PerformStrategyAction), kOrder + 3);
    go.button->SetDefaultColor(S::Accent);
    keyed(close.label, "CLOSE");
    keyed(go.label, "STRATEGY_GO");
    c.CloseButton = close.button;
    c.GoButton = go.button;
    // The clear button stands higher on the screen, but for the arrows it belongs to the bottom
    // row, between Close and Go.
    grid.push_back({close.button, clear.button, go.button});
    for (SpriteButton* b : {close.button, clear.button, go.button})
        ring.push_back(b);
    // The ring comes first because UseGrid works on the context it returns. That context is kept
    // in `c` as the screen's input controller.
    BW::InputReactionConfig& context = Layout::FocusRing(group, ring, close.button, 0.15f);
    MatchButtons::UseGrid(context, grid);
    c.StrategyController = &context;

    // ---- the modal message
    GameObject& modal = Layout::Group(&group, "ModalMessage", {0, 0});
    // As large as the panel and above the bomb count, the highest piece of the screen at +6, so
    // the whole panel is dimmed behind the message.
    Layout::Card(modal, "ModalVeil", {0, 0}, {18.6f, 9.8f}, {S::Ink.r, S::Ink.g, S::Ink.b, 0.7f},
                 kOrder + 10);
    Layout::Card(modal, "ModalCard", {0, 0}, {10.5f, 3.8f}, S::Panel, kOrder + 11);
    c.ModalMessageText =
        &Text(modal, "ModalText", {0, 0.4f}, 0.3f, S::Ink, 9.4f, TextAlignment::Center, kOrder + 12);
    auto ok = MatchButtons::Make(modal, "ModalClose", {0, -1.2f}, {2.2f, 0.8f}, "", 1, "", "",
                                 call(&MatchControls::CloseModalMessage), kOrder + 12);
    c.ModalMessageClose = ok.button;
    keyed(ok.label, "CLOSE");
    // The message has a ring of its own with just this button, so the focus has nowhere else to go
    // inside it.
    Layout::FocusRing(modal, {ok.button}, ok.button, 0.2f);
    // The message is switched off by itself as well as through the group, so activating the group
    // later shows the screen without it.
    modal.SetActive(false);
    c.ModalMessage = &modal;
    group.SetActive(false);
}

} // namespace SF
