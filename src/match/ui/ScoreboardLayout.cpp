// How the scoreboard is laid out: a dark bar across the top with each team's colour band, name,
// total and jam points and pips, the clock and the jam counter in the middle; the lead box and the
// penalty-box panel in the track's top corners; the countdown over the middle of the track.
#include "app/ui/Layout.h"
#include "match/ui/AlphaGroup.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/MatchUIState.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

// The scoreboard's object tree is built in one pass, and a pointer to each part that changes later
// is stored in the MatchUIState on its root, which is returned to the caller. All text starts
// empty, so this code sets only place, size, colour and drawing order. Nothing is visible at
// first: the bar and the counter are inactive and the two info boxes have alpha 0. The boxes and
// the counter are children of the bar, so they can appear only while the bar is active.
Engine::WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float size,
                        Engine::Color colour, float width = 0, TextAlignment align = TextAlignment::Center,
                        int order = S::kHud + 3) {
    Engine::WorldText& t = Layout::Label(parent, name, "", at, size, width, align, order);
    t.color = colour;
    return t;
}

// Builds both corner boxes from one set of numbers: `right` mirrors the band, the picture and the
// text about the middle. The card is 2.9 wide, so its edge is at 1.45, and the 0.2 wide band
// centred at 1.33 ends at 1.43, just inside it.
MatchUIState::InfoBox MakeInfoBox(GameObject& parent, const std::string& name, Vec2 at, bool right) {
    MatchUIState::InfoBox box;
    GameObject& g = Layout::Group(&parent, name, at);
    box.group = &g;
    Layout::Card(g, name + "Shadow", {0, -0.05f}, {2.9f, 1.12f}, S::Shadow, S::kHud);
    box.background = &Layout::Card(g, name + "Card", {0, 0}, {2.9f, 1.12f}, S::Panel, S::kHud + 1);
    box.colour =
        &Layout::Card(g, name + "Band", {right ? 1.33f : -1.33f, 0}, {0.2f, 1.12f}, S::Home, S::kHud + 2);
    GameObject& pic = Layout::Group(&g, name + "Picture", {right ? 0.8f : -0.8f, 0});
    auto* picture = pic.AddComponent<Engine::SpriteRenderer>();
    picture->sortingOrder = S::kHud + 3;
    pic.transform().localScale = {1.1f, 1.1f, 1};
    box.picture = picture;
    // The text sits on the side away from the picture and is aligned towards it, so a change to
    // the picture's offset or scale has to be checked against this value too.
    const float textX = right ? -0.45f : 0.45f;
    box.first = &Text(g, name + "First", {textX, 0.3f}, 0.2f, S::Ink, 1.7f,
                      right ? TextAlignment::Right : TextAlignment::Left);
    box.second = &Text(g, name + "Second", {textX, -0.02f}, 0.28f, S::Ink, 1.7f,
                       right ? TextAlignment::Right : TextAlignment::Left);
    box.third = &Text(g, name + "Third", {textX, -0.36f}, 0.26f, S::Bad, 1.7f,
                      right ? TextAlignment::Right : TextAlignment::Left);
    // The box is hidden by alpha, not by its active flag, so showing it means raising the alpha of
    // this group.
    AlphaOf(g).SetAlpha(0);
    return box;
}

} // namespace

MatchUIState& BuildScoreboard(GameObject& parent) {
    GameObject& top = Layout::Group(&parent, "Scoreboard", {0, S::kScoreboardY});
    // The state sits on the outer object, not on the bar, so deactivating the bar does not
    // deactivate the object that holds the state.
    auto* ui = top.AddComponent<MatchUIState>();
    GameObject& bar = Layout::Group(&top, "ScoreBar");
    ui->Top = &bar;
    Layout::Card(bar, "BarShadow", {0, -0.06f}, {13.4f, 1.1f}, S::Shadow, S::kHud);
    Layout::Card(bar, "Bar", {0, 0}, {13.4f, 1.1f}, S::Ink, S::kHud + 1);
    Layout::Card(bar, "HomeBand", {-6.55f, 0}, {0.3f, 1.1f}, S::Home, S::kHud + 2);
    Layout::Card(bar, "AwayBand", {6.55f, 0}, {0.3f, 1.1f}, S::Away, S::kHud + 2);
    Layout::Card(bar, "ClockCard", {0, 0}, {2.3f, 1.1f}, S::BackgroundLight, S::kHud + 2);
    Layout::Card(bar, "HomeJamCard", {-1.75f, 0}, {0.9f, 0.7f}, S::Background, S::kHud + 2);
    Layout::Card(bar, "AwayJamCard", {1.75f, 0}, {0.9f, 0.7f}, S::Background, S::kHud + 2);

    ui->HomeTeam = &Text(bar, "HomeTeam", {-4.75f, 0.2f}, 0.3f, S::White, 3.2f, TextAlignment::Left);
    ui->AwayTeam = &Text(bar, "AwayTeam", {4.75f, 0.2f}, 0.3f, S::White, 3.2f, TextAlignment::Right);
    ui->HomeTotalScore = &Text(bar, "HomeTotalScore", {-2.85f, 0}, 0.72f, S::White);
    ui->AwayTotalScore = &Text(bar, "AwayTotalScore", {2.85f, 0}, 0.72f, S::White);
    ui->HomeScore = &Text(bar, "HomeScore", {-1.75f, 0}, 0.36f, S::Accent);
    ui->AwayScore = &Text(bar, "AwayScore", {1.75f, 0}, 0.36f, S::Accent);
    ui->JamTime = &Text(bar, "JamTime", {0, 0.14f}, 0.56f, S::Accent);
    ui->JamNumber = &Text(bar, "JamNumber", {0, -0.34f}, 0.24f, S::White);
    for (int i = 0; i < 4; ++i) {
        // Pips run inwards from the outer end on both sides: home at -6.0, -5.68, -5.36, -5.04 and
        // away at the same values with a plus sign. Index 0 is therefore the outermost pip of
        // either team.
        const float dx = 0.32f * static_cast<float>(i);
        ui->PassedHomeBlockers[static_cast<std::size_t>(i)] = &Layout::Card(
            bar, "HomePip" + std::to_string(i), {-6.0f + dx, -0.27f}, {0.16f, 0.16f}, S::White, S::kHud + 3);
        ui->PassedAwayBlockers[static_cast<std::size_t>(i)] = &Layout::Card(
            bar, "AwayPip" + std::to_string(i), {6.0f - dx, -0.27f}, {0.16f, 0.16f}, S::White, S::kHud + 3);
    }
    ui->BoxLead = MakeInfoBox(bar, "BoxLead", {-8.05f, -1.45f}, false);
    ui->SittingArea = MakeInfoBox(bar, "SittingArea", {8.05f, -1.45f}, true);

    // Positions are relative to the parent, so the scoreboard's own height is subtracted to place
    // the counter 0.2 above the track's centre. Moving kScoreboardY then leaves the countdown
    // where it is.
    GameObject& counter = Layout::Group(&bar, "Counter", {0, S::kTrackCentre.y - S::kScoreboardY + 0.2f});
    Layout::Card(counter, "CounterDisc", {0, 0}, {1.6f, 1.6f}, S::Ink, S::kHud + 5);
    // The disc and the number use orders 5 and 6 above kHud, over the other parts here, which stop
    // at 3.
    ui->CounterText =
        &Text(counter, "CounterText", {0, 0}, 1.1f, S::Accent, 0, TextAlignment::Center, S::kHud + 6);
    // The counter has its own flag, so activating the bar does not bring up an empty countdown
    // with it.
    counter.SetActive(false);
    ui->Counter = &counter;
    bar.SetActive(false);
    return *ui;
}

} // namespace SF
