// How the standings panel is laid out: on the left the home team, its coach, prestige, the
// good-coach bonus, the next match and the latest results; on the right the top and the bottom
// tier, a row per team with its badge and prestige; the close button at the bottom right.
#include "app/ui/Layout.h"
#include "match/ui/MatchButtons.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/TeamStandings.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

// The base of the panel's sorting orders: the shadow lies at kOrder, the cards and the divider at
// +1, texts and badges at +2, the close button at +3. A new part needs an order that fits this
// stack, or a card may cover it.
constexpr int kOrder = S::kPage + 10;

// Each text is made empty and gets its words later through the Ref stored on the component. It
// sorts one above the cards, so it stays readable on the panel and on the result rows.
Engine::WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float size,
                        Engine::Color colour, float width, TextAlignment align = TextAlignment::Left) {
    Engine::WorldText& t = Layout::Label(parent, name, "", at, size, width, align, kOrder + 2);
    t.color = colour;
    return t;
}

// Every badge uses the same picture, so teams can differ only by the renderer's colour, which
// stays untouched here. The scale sits on the badge's own object and leaves its row's texts at
// their size.
Engine::SpriteRenderer& Badge(GameObject& parent, const std::string& name, Vec2 at, float scale) {
    GameObject& o = Layout::Group(&parent, name, at);
    o.transform().localScale = {scale, scale, 1};
    auto* s = o.AddComponent<Engine::SpriteRenderer>();
    s->sprite = "match/team_badge";
    s->sortingOrder = kOrder + 2;
    return *s;
}

} // namespace

// The component sits on the very object that is shown and hidden, and its StandingsPanel points
// back to that object. The caller gets a reference to it and does not own it.
TeamStandings& BuildStandingsPanel(GameObject& parent) {
    GameObject& panel = Layout::Group(&parent, "StandingsPanel", {0, 0.1f});
    auto* s = panel.AddComponent<TeamStandings>();
    s->StandingsPanel = &panel;
    Layout::Card(panel, "StandingsShadow", {0, -0.08f}, {14.2f, 8.8f}, S::Shadow, kOrder);
    Layout::Card(panel, "StandingsCard", {0, 0}, {14.2f, 8.8f}, S::Panel, kOrder + 1);
    Layout::Card(panel, "StandingsDivider", {0.1f, 0}, {0.05f, 7.8f}, S::PanelShade, kOrder + 1);

    // ---- the home side
    const float lx = -3.5f;
    s->StandingsYourTitle = &Text(panel, "YourTitle", {lx, 3.75f}, 0.2f, S::Neutral, 6);
    s->StandingsYourTeam = &Text(panel, "YourTeam", {lx, 3.35f}, 0.4f, S::Ink, 6);
    s->StandingsYourCoachTitle = &Text(panel, "CoachTitle", {lx, 2.8f}, 0.2f, S::Neutral, 6);
    s->StandingsYourCoach = &Text(panel, "Coach", {lx, 2.45f}, 0.28f, S::Ink, 6);
    // Prestige and bonus stand side by side: their centres are 3 apart (-5 and -2) and each is 3
    // wide, so wider columns would run into each other.
    s->StandingsYourPrestigeTitle = &Text(panel, "PrestigeTitle", {lx - 1.5f, 1.9f}, 0.2f, S::Neutral, 3);
    s->StandingsYourPrestige = &Text(panel, "Prestige", {lx - 1.5f, 1.5f}, 0.4f, S::AccentDeep, 3);
    s->StandingsCoachBonusTitle = &Text(panel, "BonusTitle", {lx + 1.5f, 1.9f}, 0.2f, S::Neutral, 3);
    s->StandingsCoachBonus = &Text(panel, "Bonus", {lx + 1.5f, 1.5f}, 0.24f, S::Ink, 3);
    s->StandingsNextMatchTitle = &Text(panel, "NextTitle", {lx, 0.85f}, 0.2f, S::Neutral, 6);
    s->NextMatchWithLogo = &Badge(panel, "NextLogo", {lx - 2.6f, 0.38f}, 0.75f);
    s->StandingsNextMatch = &Text(panel, "Next", {lx + 0.45f, 0.4f}, 0.34f, S::Away, 5);
    s->StandingsResultsTitle = &Text(panel, "ResultsTitle", {lx, -0.35f}, 0.2f, S::Neutral, 6);
    s->NoMatchesYet = &Text(panel, "NoMatchesYet", {lx, -0.85f}, 0.24f, S::Neutral, 6);
    // Rows go down in steps of 0.6, at -0.85, -1.45 and -2.05. The first shares its place with
    // NoMatchesYet, so only one of the two may be visible at a time.
    for (int k = 0; k < TeamStandings::kResultRows; ++k) {
        TeamStandings::ResultRow& r = s->StandingsResults[static_cast<std::size_t>(k)];
        GameObject& row =
            Layout::Group(&panel, "Result" + std::to_string(k), {lx, -0.85f - 0.6f * static_cast<float>(k)});
        r.row = &row;
        Layout::Card(row, "ResultCard", {0, 0}, {6.2f, 0.5f}, S::PanelShade, kOrder + 1);
        r.homeName = &Text(row, "HomeName", {-1.75f, 0}, 0.19f, S::Ink, 2.4f);
        r.homeScore = &Text(row, "HomeScore", {-0.3f, 0}, 0.24f, S::Home, 0.6f, TextAlignment::Center);
        r.awayScore = &Text(row, "AwayScore", {0.3f, 0}, 0.24f, S::AwayDeep, 0.6f, TextAlignment::Center);
        r.awayName = &Text(row, "AwayName", {1.55f, 0}, 0.19f, S::Ink, 1.9f, TextAlignment::Right);
        r.logo = &Badge(row, "AwayLogo", {2.8f, 0}, 0.42f);
        r.secondMarker = &Layout::Group(&row, "Played");
        Layout::Card(*r.secondMarker.Get(), "PlayedDot", {-3.0f, 0}, {0.1f, 0.4f}, S::Accent, kOrder + 2);
        r.thirdMarker = &Layout::Group(&row, "Unplayed");
        // A row starts hidden, so one that gets no result shows no empty card.
        row.SetActive(false);
    }

    // ---- the tiers
    const float rx = 3.6f;
    s->StandingsTopTierTitle = &Text(panel, "TopTierTitle", {rx, 3.75f}, 0.24f, S::AccentDeep, 6);
    s->StandingsBottomTierTitle = &Text(panel, "BottomTierTitle", {rx, 0.55f}, 0.24f, S::Neutral, 6);
    // Rows are 0.45 apart, so the six top rows run from 3.3 down to 1.05 and the six bottom ones
    // from 0.1 to -2.15. A seventh top row would land at 0.6, on the bottom tier's title at 0.55:
    // raising kTierRows means moving that title and the second start too.
    auto tierRows = [&](std::array<TeamStandings::TierRow, TeamStandings::kTierRows>& rows, float top,
                        const std::string& prefix) {
        for (int k = 0; k < TeamStandings::kTierRows; ++k) {
            TeamStandings::TierRow& r = rows[static_cast<std::size_t>(k)];
            GameObject& row =
                Layout::Group(&panel, prefix + std::to_string(k), {rx, top - 0.45f * static_cast<float>(k)});
            r.row = &row;
            r.logo = &Badge(row, "Logo", {-2.75f, 0}, 0.38f);
            r.name = &Text(row, "Name", {-0.35f, 0}, 0.22f, S::Ink, 4.3f);
            r.prestige = &Text(row, "Prestige", {2.6f, 0}, 0.22f, S::AccentDeep, 0.8f, TextAlignment::Right);
            // Hidden until filled, as a tier can have fewer teams than rows.
            row.SetActive(false);
        }
    };
    tierRows(s->StandingsTierTop, 3.3f, "Top");
    tierRows(s->StandingsTierBottom, 0.1f, "Bottom");

    // The click handler keeps a Ref instead of the raw pointer and asks it at each click, so a
    // click does nothing once the Ref gives null.
    Engine::Ref<TeamStandings> self(s);
    auto close = MatchButtons::Make(
        panel, "StandingsClose", {5.6f, -3.75f}, {2.4f, 0.75f}, "", 1, "", "",
        [self] {
            if (TeamStandings* t = self.Get()) t->CloseStandings();
        },
        kOrder + 3);
    s->CloseButton = close.button;
    s->StandingsCloseLabel = close.label;
    Layout::FocusRing(panel, {close.button}, close.button, 0.3f);
    // Switched off last, once all parts are stored; this agrees with `showing`, which starts
    // false.
    panel.SetActive(false);
    return *s;
}

} // namespace SF
