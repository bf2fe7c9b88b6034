// The parts of the coach's mental-state panel: a full-screen page that swallows clicks, with the
// coach page (score, the "what" button, the labelled team-state meter, the button to the team),
// the team page (five forms and the legend of the relationship pictures) and the detail page
// (the skater, her balance, self-esteem and phase, one row per relation); and the HUD's button
// with its small meter. Each page has its own focus ring, current while the page shows, with
// cancel going back a page.
#include <fmt/format.h>

#include "app/ui/Layout.h"
#include "engine/ui/EventSystem.h"
#include "story/MentalStatePanel.h"

namespace SF::MentalStatePanelLayout {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::WorldText;

namespace {

// Base of the page's drawing order. The shade and the big back sit on it, form and row backs one
// above, pips and backdrops two, pictures and texts three, and what lies over a picture or a lit
// pip four. A new part needs a step that keeps it over its back.
constexpr int kOrder = Layout::kPanel - 30; // over the house and its HUD, under the inventory
const Color kShade{0.06f, 0.05f, 0.08f, 0.82f};
const Color kBack{0.13f, 0.11f, 0.17f, 1};
const Color kFormBack{0.22f, 0.19f, 0.28f, 1};
const Color kPale{0.95f, 0.92f, 0.86f, 1};
const Color kDim{0.36f, 0.32f, 0.42f, 1};
const Color kAccent{1, 0.78f, 0.4f, 1};
const Color kGood{0.42f, 0.68f, 0.37f, 1};
const Color kBad{0.83f, 0.33f, 0.29f, 1};
// The seven levels -3..+3 (and the coach's 0..6) from red to green.
constexpr std::array<Color, 7> kLevels = {Color{0.83f, 0.33f, 0.29f, 1}, Color{0.9f, 0.5f, 0.33f, 1},
                                          Color{0.95f, 0.7f, 0.4f, 1},   Color{0.62f, 0.58f, 0.66f, 1},
                                          Color{0.66f, 0.8f, 0.5f, 1},   Color{0.5f, 0.74f, 0.42f, 1},
                                          Color{0.36f, 0.66f, 0.35f, 1}};
// Entry k is the picture for quality k - 3, so 0 is the worst (m3), 3 the neutral one and 6 the
// best (p3). The order must match kLevels and the legend texts.
constexpr std::array<const char*, 7> kQuality = {"minds/quality_m3", "minds/quality_m2", "minds/quality_m1",
                                                 "minds/quality_0",  "minds/quality_p1", "minds/quality_p2",
                                                 "minds/quality_p3"};

// Makes a square card tinted white, so that the sprite keeps its own colours, and returns the
// renderer for the manager to hold and change later.
Engine::SpriteRenderer& Picture(GameObject& parent, const std::string& name, Vec2 at, float size,
                                const std::string& sprite, int order) {
    Engine::SpriteRenderer& s = Layout::Card(parent, name, at, {size, size}, Color::White(), order);
    s.sprite = sprite;
    return s;
}

// Makes a label without words: the caller stores its address in the manager, and the text is
// filled in later. Layout::Label takes no colour, so the colour is set afterwards.
WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float size, float width = 0,
                Color color = kPale, Engine::TextAlignment alignment = Engine::TextAlignment::Center,
                int order = kOrder + 3) {
    WorldText& t = Layout::Label(parent, name, "", at, size, width, alignment, order);
    t.color = color;
    return t;
}

// A row of seven pips, dim, with a lit one over each that the widget shows one of.
void Pips(GameObject& parent, Vec2 at, float pip, std::array<Engine::Ref<GameObject>, 7>& lit, int order) {
    for (int k = 0; k < 7; ++k) {
        // Pip 3 falls on at.x and the others lie 1.2 pip widths apart. With a pip of 0.3 the step
        // is 0.36, so the centres run from at.x - 1.08 to at.x + 1.08.
        const Vec2 p{at.x + (static_cast<float>(k) - 3) * pip * 1.2f, at.y};
        Layout::Card(parent, fmt::format("Pip{}", k), p, {pip, pip * 0.6f}, kDim, order);
        // The lit pip is larger and one order higher, so it covers the dim one whole: for a pip of
        // 0.3 it is 0.33 x 0.27 over 0.3 x 0.18.
        Engine::SpriteRenderer& on =
            Layout::Card(parent, fmt::format("Lit{}", k), p, {pip * 1.1f, pip * 0.9f}, kLevels[k], order + 1);
        // The game object is kept and not the renderer, because a level is shown by switching the
        // whole object on or off.
        lit[static_cast<std::size_t>(k)] = &on.gameObject();
    }
}

// Fills both parts of the widget: the pips take order and order + 1, the number under them order +
// 2. The forms and the detail page share it, so a change of size here moves both; the row is about
// 2.5 wide and has to fit the 3.2 of a form.
void Esteemer(GameObject& parent, Vec2 at, SelfEsteemer& widget, int order) {
    Pips(parent, at, 0.3f, widget.Level, order);
    widget.LevelNumber = &Text(parent, "EsteemLevel", {at.x, at.y - 0.36f}, 0.2f, 3, kPale,
                               Engine::TextAlignment::Center, order + 2);
}

// Serves the back buttons as well as the closing ones; the handler decides which. The button is
// returned because the page's focus ring needs its address.
SpriteButton& CloseButton(GameObject& page, const std::string& name, const std::string& text, Vec2 at,
                          std::function<void()> onClick) {
    return *Layout::Button(page, name, text, at, {0.8f, 0.7f}, std::move(onClick), kOrder + 3).button;
}

// ---- the coach page

void BuildCoachPage(GameObject& panel, MentalStateManager& m) {
    GameObject& page = Layout::Group(&panel, "CoachPage");
    m.CoachStatePanel = &page;
    m.CoachStateTitle = &Text(page, "Title", {0, 4.2f}, 0.5f, 14);
    m.CoachStateSubTitle = &Text(page, "SubTitle", {0, 3.55f}, 0.28f, 14, kAccent);
    m.CoachScore = &Text(page, "CoachScore", {-4.3f, 1.5f}, 1.2f, 7, kAccent);
    m.CoachScoreDesc = &Text(page, "CoachScoreDesc", {-4.3f, 0.2f}, 0.3f, 7);
    // The click handlers run long after this function has returned, so they hold the manager's
    // address by value. The page buttons are children of the manager's own object.
    MentalStateManager* self = &m;
    Layout::ButtonParts what = Layout::Button(
        page, "WhatButton", "", {-4.3f, -1.0f}, {4.2f, 0.7f}, [self] { self->ShowScoreExplanation(); },
        kOrder + 3);
    m.WhatButton = what.button;
    m.WhatButtonText = what.label;

    m.TeamStateTitle = &Text(page, "TeamStateTitle", {4.3f, 2.7f}, 0.36f, 7);
    m.TeamStateSubTitle = &Text(page, "TeamStateSubTitle", {4.3f, 2.15f}, 0.24f, 7, kAccent);
    // One pass per level builds three things at the same height: the coloured band, the marker
    // left of it and the label right of it. Level 6 is at y 1.45 and level 0 at 1.45 - 0.56 * 6 =
    // -1.91; bands 0.42 high leave gaps of 0.14.
    for (int k = 0; k < 7; ++k) {
        // Level 6 on top: the meter reads upwards.
        const float y = 1.45f - 0.56f * static_cast<float>(6 - k);
        Engine::SpriteRenderer& band =
            Layout::Card(page, fmt::format("Band{}", k), {2.6f, y}, {0.9f, 0.42f}, kLevels[k], kOrder + 3);
        Engine::SpriteRenderer& marker =
            Layout::Card(page, fmt::format("Active{}", k), {1.85f, y}, {0.22f, 0.42f}, kAccent, kOrder + 3);
        // The markers are what the meter switches. The bands are kept apart as label images, so
        // the whole scale stays visible while a marker points at the current level.
        m.OverallTeamState.Level[static_cast<std::size_t>(k)] = &marker.gameObject();
        m.OverallTeamState.LevelLabels[static_cast<std::size_t>(k)] = {
            &band, &Text(page, fmt::format("Label{}", k), {5.0f, y}, 0.26f, 3.5f, kPale,
                         Engine::TextAlignment::Left)};
    }
    Layout::ButtonParts toTeam = Layout::Button(
        page, "ToTeamButton", "", {0, -3.55f}, {5.2f, 0.85f}, [self] { self->ShowTeamStates(); }, kOrder + 3);
    m.ToTeamButton = toTeam.button;
    m.ToTeamButtonText = toTeam.label;
    SpriteButton& close =
        CloseButton(page, "CoachClose", "X", {8.3f, 4.3f}, [self] { self->CloseMentalStates(); });
    // The page starts hidden on its own account, apart from the panel, so that opening the panel
    // does not bring up all three pages at once.
    page.SetActive(false);
    // The ring starts at the button to the team. This is the first page, with none to go back to,
    // so cancel is the closing button itself; the other two pages pass their back button.
    Layout::FocusRing(page, {toTeam.button, what.button, &close}, &close);
}

// ---- the team page

void BuildForm(GameObject& page, MentalStateManager& m, std::size_t index, float x) {
    MentalStatePanel& form = m.MentalForms[index];
    // All parts of a form are placed relative to this group, so x alone moves the whole column.
    GameObject& root = Layout::Group(&page, fmt::format("Form{}", index), {x, 0.45f});
    form.Root = &root;
    Layout::Card(root, "Back", {0, 0.05f}, {3.2f, 6.5f}, kFormBack, kOrder + 1);
    // The backdrop is 1.6 wide behind a portrait of 1.35 with the same centre, so a rim of 0.125
    // shows on each side.
    form.CharacterBackdrop = &Picture(root, "Backdrop", {0, 2.45f}, 1.6f, "", kOrder + 2);
    form.Character = &Picture(root, "Portrait", {0, 2.45f}, 1.35f, "", kOrder + 3);
    form.Name = &Text(root, "Name", {0, 1.4f}, 0.3f, 3);
    form.Nick = &Text(root, "Nick", {0, 1.05f}, 0.2f, 3, kAccent);
    form.PhaseLabel = &Text(root, "Phase", {0, 0.7f}, 0.19f, 3);
    form.SelfEsteemLabel = &Text(root, "EsteemLabel", {0, 0.32f}, 0.19f, 3, kAccent);
    Esteemer(root, {0, 0.0f}, form.SelfEsteemerInstance, kOrder + 2);
    form.RelWithVidoLabel = &Text(root, "RelVidoLabel", {0, -0.78f}, 0.19f, 3, kAccent);
    form.RelWithVidoInstance.With = &Picture(root, "RelWith", {-0.45f, -1.25f}, 0.65f, "", kOrder + 3);
    form.RelWithVidoInstance.QualityLevel =
        &Picture(root, "RelQuality", {0.45f, -1.25f}, 0.65f, "", kOrder + 3);
    form.RelationshipEpisodesLabel = &Text(root, "EpisodesLabel", {0, -1.78f}, 0.19f, 3, kAccent);
    // Slots stand 0.9 apart from -0.9 on, which centres a row of three: -0.9, 0 and 0.9. More
    // entries in Relations would run out to the right and need a new start or step.
    for (std::size_t s = 0; s < form.Relations.size(); ++s) {
        GameObject& slot =
            Layout::Group(&root, fmt::format("Change{}", s), {-0.9f + 0.9f * static_cast<float>(s), -2.25f});
        // Portrait and arrow hang under one group, so one switch shows or hides a change as a
        // whole. It starts hidden, and a form without changes has an empty row.
        form.Relations[s].Root = &slot;
        form.Relations[s].Portrait = &Picture(slot, "Portrait", {-0.08f, 0}, 0.6f, "", kOrder + 3);
        form.Relations[s].Arrow =
            &Picture(slot, "Arrow", {0.24f, -0.2f}, 0.34f, "minds/change_arrow", kOrder + 4);
        slot.SetActive(false);
    }
    // No click handler is passed here, because the button is the same for all forms at this point
    // and no skater is assigned yet. BuildTeamPage takes the button from form.More for its focus
    // ring.
    Layout::ButtonParts more = Layout::Button(root, "More", "", {0, -2.85f}, {2.6f, 0.5f}, {}, kOrder + 3);
    form.More = more.button;
    form.MoreButtonLabel = more.label;
}

void BuildTeamPage(GameObject& panel, MentalStateManager& m) {
    GameObject& page = Layout::Group(&panel, "TeamPage");
    m.TeamStatePanel = &page;
    m.TeamStatePanelTitle = &Text(page, "Title", {0, 4.3f}, 0.45f, 12);
    std::vector<SpriteButton*> ring;
    for (std::size_t k = 0; k < m.MentalForms.size(); ++k) {
        // Five forms of width 3.2 at a step of 3.4 leave gaps of 0.2 and are centred on the page:
        // -6.8, -3.4, 0, 3.4 and 6.8.
        BuildForm(page, m, k, -6.8f + 3.4f * static_cast<float>(k));
        // Has to follow BuildForm, which is what sets More; before it the ring would get a null
        // button.
        ring.push_back(m.MentalForms[k].More.Get());
    }
    m.LegendaText = &Text(page, "Legend", {0, -3.2f}, 0.22f, 16, kAccent);
    for (std::size_t k = 0; k < 7; ++k) {
        // Seven columns from -7.2 to 7.2. The texts are 2.3 wide at a step of 2.4, so neighbours
        // stay just 0.1 apart.
        const float x = -7.2f + 2.4f * static_cast<float>(k);
        // The manager gets the sprite names from the same table as the legend, so a relationship
        // picture set from Quality is one the legend explains.
        m.Quality[k] = kQuality[k];
        Picture(page, fmt::format("LegendQuality{}", k), {x, -3.7f}, 0.45f, kQuality[k], kOrder + 3);
        m.RelationshipExplanationTexts[k] =
            &Text(page, fmt::format("LegendText{}", k), {x, -4.3f}, 0.16f, 2.3f);
    }
    MentalStateManager* self = &m;
    SpriteButton& back =
        CloseButton(page, "TeamBack", "<", {-8.3f, 4.3f}, [self] { self->CloseTeamStates(); });
    SpriteButton& close =
        CloseButton(page, "TeamClose", "X", {8.3f, 4.3f}, [self] { self->CloseMentalStates(); });
    // The focus order is the forms from left to right, then back, then close. Cancel goes to back,
    // which returns to the coach page and leaves the panel open.
    ring.push_back(&back);
    ring.push_back(&close);
    page.SetActive(false);
    Layout::FocusRing(page, ring, &back);
}

// ---- the detail page

void BuildDetailPage(GameObject& panel, MentalStateManager& m) {
    GameObject& page = Layout::Group(&panel, "DetailPage");
    m.DetailPanel = &page;
    // Centre of the left column, 4.8 wide, so it ends at -3.2. The relation rows, 10.2 wide around
    // 3.2, begin at -1.9 and do not touch it.
    const float cx = -5.6f;
    Layout::Card(page, "FocusBack", {cx, 0.3f}, {4.8f, 8.2f}, kFormBack, kOrder + 1);
    m.DetailFocusedIcon = &Picture(page, "Icon", {cx, 2.95f}, 2.0f, "", kOrder + 3);
    m.DetailFocusedNick = &Text(page, "Nick", {cx, 1.6f}, 0.32f, 4.4f, kAccent);
    m.DetailFocusedName = &Text(page, "Name", {cx, 1.15f}, 0.24f, 4.4f);
    m.DetailSelfEsteemLabel = &Text(page, "EsteemLabel", {cx, 0.6f}, 0.22f, 4.4f, kAccent);
    Esteemer(page, {cx, 0.25f}, m.DetailSelfEsteemer, kOrder + 2);
    PersonalPhaseDrawer& phase = m.DetailPersonalPhaseDrawer;
    phase.PhaseTitle = &Text(page, "PhaseTitle", {cx, -0.6f}, 0.22f, 4.4f, kAccent);
    for (std::size_t k = 0; k < phase.Level.size(); ++k) {
        // Markers are 0.8 apart with the second one on the column's centre, which suits three
        // phases. As with the pips, a larger green marker lies over a dim one and is the part that
        // is switched.
        const Vec2 at{cx - 0.8f + 0.8f * static_cast<float>(k), -1.05f};
        Layout::Card(page, fmt::format("Marker{}", k), at, {0.5f, 0.22f}, kDim, kOrder + 2);
        phase.Level[k] =
            &Layout::Card(page, fmt::format("MarkerOn{}", k), at, {0.6f, 0.32f}, kGood, kOrder + 3)
                 .gameObject();
    }
    phase.PhaseLabel = &Text(page, "PhaseLabel", {cx, -1.5f}, 0.22f, 4.4f);
    m.DetailRelationsLabel = &Text(page, "RelationsLabel", {cx, -2.2f}, 0.22f, 4.4f, kAccent);
    // The two halves of the balance stand on either side of the column's centre, minus in red on
    // the left and plus in green on the right, with no wrapping width given.
    m.DetailRelationsBalanceMinus = &Text(page, "BalanceMinus", {cx - 0.8f, -2.8f}, 0.45f, 0, kBad);
    m.DetailRelationsBalancePlus = &Text(page, "BalancePlus", {cx + 0.8f, -2.8f}, 0.45f, 0, kGood);

    std::vector<SpriteButton*> ring;
    MentalStateManager* self = &m;
    // Row r has its centre at 3.55 - 1.3 * r, from 3.55 down to -2.95. With a height of 1.15 the
    // rows leave 0.15 between them and end at about -3.5.
    for (int r = 0; r < 6; ++r) {
        MentalStateManager::DetailRow row;
        GameObject& root =
            Layout::Group(&page, fmt::format("Row{}", r), {3.2f, 3.55f - 1.3f * static_cast<float>(r)});
        row.Root = &root;
        Layout::Card(root, "Back", {0, 0}, {10.2f, 1.15f}, kFormBack, kOrder + 1);
        row.Icon = &Picture(root, "Icon", {-4.4f, 0}, 0.9f, "", kOrder + 3);
        row.Name = &Text(root, "Name", {-2.5f, 0.2f}, 0.28f, 2.6f);
        row.Label = &Text(root, "Label", {-2.5f, -0.22f}, 0.18f, 2.6f, kAccent);
        // The row's icon already says who: its relation picture shows only the quality.
        row.Relation.QualityLevel = &Picture(root, "Quality", {0.2f, 0}, 0.8f, "", kOrder + 3);
        row.Love = &Picture(root, "Love", {1.4f, 0}, 0.75f, "", kOrder + 3);
        Layout::ButtonParts open = Layout::Button(root, "Open", ">", {3.9f, 0}, {1.6f, 0.6f}, {}, kOrder + 3);
        row.Button = open.button;
        ring.push_back(open.button);
        // The row is copied into Entries, so this comes after all its parts are set; a part
        // assigned to the local row later would not reach the manager.
        m.Entries.push_back(row);
    }
    SpriteButton& back =
        CloseButton(page, "DetailBack", "<", {-8.3f, 4.3f}, [self] { self->CloseDetailPanel(); });
    SpriteButton& close =
        CloseButton(page, "DetailClose", "X", {8.3f, 4.3f}, [self] { self->CloseMentalStates(); });
    ring.push_back(&back);
    ring.push_back(&close);
    page.SetActive(false);
    Layout::FocusRing(page, ring, &back);
}

// ---- the HUD

void BuildHudButton(GameObject& hud, MentalStateManager& m, Vec2 at) {
    // This button hangs under the HUD and not under the manager's object, so the manager must stay
    // alive as long as the button can be clicked.
    MentalStateManager* self = &m;
    Layout::ButtonParts open =
        Layout::Button(hud, "MentalStateButton", "", at, {2.8f, 0.7f}, [self] { self->ShowMentalStates(); });
    open.button->PressedSoundID = "PRESSED";
    m.OpenButton = open.button;
    m.OpenButtonText = open.label;
    // The coach's level as seven small bands over the button.
    for (int k = 0; k < 7; ++k) {
        // The bands run from at.x - 1.08 to at.x + 1.08 and so stay within the button's 2.8. Their
        // centre is 0.52 above the button's, whose upper edge is at 0.35.
        const Vec2 p{at.x + (static_cast<float>(k) - 3) * 0.36f, at.y + 0.52f};
        Engine::SpriteRenderer& band =
            Layout::Card(hud, fmt::format("MindBand{}", k), p, {0.32f, 0.14f}, kLevels[k], 3);
        // Band and lit band have the same colour here, so the current level stands out by its
        // height alone, 0.26 against 0.14. The orders are plain HUD ones, independent of kOrder.
        Engine::SpriteRenderer& lit =
            Layout::Card(hud, fmt::format("MindBandOn{}", k), p, {0.34f, 0.26f}, kLevels[k], 4);
        m.OverallTeamStateOnBar.Level[static_cast<std::size_t>(k)] = &lit.gameObject();
        // Only the image is set: this small meter has no room for words, so its labels have no
        // text and code that updates them must allow for that.
        m.OverallTeamStateOnBar.LevelLabels[static_cast<std::size_t>(k)].Image = &band;
    }
}

} // namespace

MentalStateManager& Build(GameObject& hud, GameObject& host, Vec2 buttonAt) {
    // The manager on an object that stays active, so that it keeps the HUD's meter up to date.
    GameObject& owner = Layout::Group(&host, "MentalState");
    auto* manager = owner.AddComponent<MentalStateManager>();
    GameObject& panel = Layout::Group(&owner, "MentalStatePanel");
    // Hidden before it is filled. Since the pages are hidden too, activating the panel alone shows
    // just the shade and the back until one page is switched on.
    panel.SetActive(false);
    manager->Panel = &panel;
    // The whole screen: nothing under the panel takes a click while it shows.
    Layout::Card(panel, "Shade", {0, 0}, {19.2f, 10.8f}, kShade, kOrder);
    // The collider is as large as the shade and not as the back, so clicks in the margin around
    // the page are swallowed as well.
    panel.AddComponent<Engine::BoxCollider2D>()->size = {19.2f, 10.8f};
    Layout::Card(panel, "Back", {0, 0}, {17.8f, 9.9f}, kBack, kOrder);
    BuildCoachPage(panel, *manager);
    BuildTeamPage(panel, *manager);
    BuildDetailPage(panel, *manager);
    BuildHudButton(hud, *manager, buttonAt);
    return *manager;
}

} // namespace SF::MentalStatePanelLayout
