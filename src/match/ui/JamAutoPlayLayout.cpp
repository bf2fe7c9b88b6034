// How the jam auto-play is laid out: its panel over the arena's cover (the jam's title, the two
// teams with their lap and match scores, the coach's face reacting to each lap, a row of stars,
// one per lap, and the explanation line), the result's feedback, and the auto-play button that
// sits on the match-state page.
#include "app/ui/Layout.h"
#include "match/ui/InfosManager.h"
#include "match/ui/JamAutoPlay.h"
#include "match/ui/MatchButtons.h"
#include "match/ui/MatchPages.h"
#include "match/ui/MatchStyle.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

constexpr int kOrder = S::kPage + 4;
constexpr int kStars = 8;

Engine::WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float size,
                        Engine::Color colour, float width, TextAlignment align = TextAlignment::Center) {
    Engine::WorldText& t = Layout::Label(parent, name, "", at, size, width, align, kOrder + 3);
    t.color = colour;
    return t;
}

Engine::SpriteRenderer& Picture(GameObject& parent, const std::string& name, Vec2 at, float scale,
                                const std::string& sprite, int order = kOrder + 3) {
    GameObject& o = Layout::Group(&parent, name, at);
    o.transform().localScale = {scale, scale, 1};
    auto* s = o.AddComponent<Engine::SpriteRenderer>();
    s->sprite = sprite;
    s->sortingOrder = order;
    return *s;
}

} // namespace

AutoPlayManager& BuildJamAutoPlayPanel(GameObject& parent) {
    GameObject& root = Layout::Group(&parent, "JamAutoPlay");
    auto* a = root.AddComponent<AutoPlayManager>();

    GameObject& panel = Layout::Group(&root, "AutoPlayPanel", {0, 0.3f});
    Layout::Card(panel, "AutoPlayShadow", {0, -0.08f}, {15.6f, 8.0f}, S::Shadow, kOrder + 1);
    Layout::Card(panel, "AutoPlayCard", {0, 0}, {15.6f, 8.0f}, S::Panel, kOrder + 2);
    a->AutoPlayPanel = &panel;
    a->AutoPlayJamTitle = &Text(panel, "AutoPlayJamTitle", {0, 3.35f}, 0.5f, S::AccentDeep, 14);

    // The two sides: name, lap score (large), match total (under it).
    struct Side {
        float x;
        Engine::Color colour;
    };
    const Side sides[2] = {{-5.1f, S::Home}, {5.1f, S::AwayDeep}};
    for (int k = 0; k < 2; ++k) {
        const std::string n = k == 0 ? "Home" : "Away";
        GameObject& g = Layout::Group(&panel, "AutoPlay" + n, {sides[k].x, 1.2f});
        Engine::SpriteRenderer& badge =
            Picture(g, "AutoPlay" + n + "Badge", {0, 0.95f}, 1.4f, "match/team_badge");
        badge.color = k == 0 ? S::Home : S::Away;
        Engine::WorldText& name = Text(g, "AutoPlay" + n + "Team", {0, -0.05f}, 0.32f, sides[k].colour, 4.6f);
        Engine::WorldText& score = Text(g, "AutoPlay" + n + "TeamScore", {0, -1.0f}, 0.8f, S::Ink, 2.4f);
        if (k == 0) {
            a->AutoPlayHomeTeam = &name;
            a->AutoPlayHomeTeamScore = &score;
        } else {
            a->AutoPlayAwayTeam = &name;
            a->AutoPlayAwayTeamScore = &score;
            a->AutoPlayAwayTeamSymbol = &badge; // takes the away team's colour
        }
    }

    // The jam itself: the coach's face and the row of stars.
    GameObject& jam = Layout::Group(&panel, "JamAutoplayPanel");
    a->JamAutoplayPanel = &jam;
    a->Coach = &Picture(jam, "AutoPlayCoach", {0, 1.4f}, 0.72f, a->VidoBefore);
    Layout::Card(jam, "AutoPlayStarsCard", {0, -1.1f}, {12.6f, 1.2f}, S::Ink, kOrder + 2);
    for (int k = 0; k < kStars; ++k) {
        GameObject& star = Layout::Group(&jam, "AutoPlayStar" + std::to_string(k),
                                         {-5.25f + 1.5f * static_cast<float>(k), -1.1f});
        AutoPlayManager::Star s;
        Engine::SpriteRenderer& empty =
            Picture(star, "Empty", {0, 0}, 0.8f, "match/autoplay_star", kOrder + 3);
        empty.color = S::Hex(0x8F8496, 0.45f);
        s.Empty = &empty.gameObject();
        Engine::SpriteRenderer& single =
            Picture(star, "Single", {0, 0}, 0.8f, "match/autoplay_star", kOrder + 4);
        s.Single = &single.gameObject();
        s.SingleSprite = &single;
        GameObject& pair = Layout::Group(&star, "Double");
        Engine::SpriteRenderer& back =
            Picture(pair, "DoubleBack", {-0.16f, 0.1f}, 0.6f, "match/autoplay_star", kOrder + 4);
        back.color = S::Home; // both sides scored: a home star behind the away one
        Engine::SpriteRenderer& front =
            Picture(pair, "DoubleFront", {0.16f, -0.1f}, 0.6f, "match/autoplay_star", kOrder + 5);
        s.Double = &pair;
        s.DoubleSprite = &front;
        single.gameObject().SetActive(false);
        pair.SetActive(false);
        a->Stars.push_back(s);
    }
    a->AutoplayExplain = &Text(jam, "AutoplayExplain", {0, -2.3f}, 0.3f, S::Ink, 12);

    // The match totals: shown throughout; their title once the result is in.
    GameObject& totals = Layout::Group(&panel, "AutoPlayTotals", {0, -3.15f});
    a->Totals = &totals;
    Layout::Card(totals, "AutoPlayTotalsCard", {0, 0}, {9.6f, 0.9f}, S::PanelShade, kOrder + 2);
    a->AutoPlayHomeTeamTotalScore = &Text(totals, "AutoPlayHomeTotal", {-3.2f, 0}, 0.42f, S::Home, 2);
    a->AutoPlayAwayTeamTotalScore = &Text(totals, "AutoPlayAwayTotal", {3.2f, 0}, 0.42f, S::AwayDeep, 2);
    GameObject& totalsTitle = Layout::Group(&totals, "AutoPlayTotalsTitle");
    a->TotalsTitle = &totalsTitle;
    a->TotalsTitleText = &Text(totalsTitle, "AutoPlayTotalsTitleText", {0, 0}, 0.3f, S::Ink, 4);

    // The result: what the laps came to, and a good or bad word after the second jam.
    GameObject& feedback = Layout::Group(&panel, "AutoPlayFeedback", {0, -0.4f});
    a->Feedback = &feedback;
    a->AutoPlayJamFeedback = &Text(feedback, "AutoPlayJamFeedback", {0, 0.3f}, 0.4f, S::Ink, 9);
    GameObject& good = Layout::Group(&feedback, "AutoPlayFeedbackGood", {0, 1.55f});
    Picture(good, "AutoPlayFeedbackGoodFace", {0, 0}, 0.62f, a->VidoHappy);
    GameObject& bad = Layout::Group(&feedback, "AutoPlayFeedbackBad", {0, 1.55f});
    Picture(bad, "AutoPlayFeedbackBadFace", {0, 0}, 0.62f, a->VidoSad);
    a->FeedbackGood = &good;
    a->FeedbackBad = &bad;
    feedback.SetActive(false);
    panel.SetActive(false);

    // The match-state page's auto-play button, in a ring with the match day's OK button so that
    // the keys and the pad reach both (OK first).
    if (MatchPages* pages = MatchPages::I())
        if (Engine::GameObject* page = pages->MatchState.root.Get()) {
            GameObject& host = Layout::Group(page, "AutoPlayJamHost");
            host.SetActive(false);
            auto button = MatchButtons::Make(
                host, "AutoPlayJam", {3.4f, -3.05f}, {4.6f, 0.75f}, "", 1, "", "",
                [] {
                    if (InfosManager* f = InfosManager::I()) f->Autoplay();
                },
                S::kPage + 4);
            a->AutoPlayJam = button.button;
            a->AutoPlayJamLabel = button.label;
            pages->KeyedLabels.push_back({button.label, "AUTOPLAY_THIS_JAM"});
            Layout::FocusRing(host, {pages->OkButton.Get(), button.button}, nullptr, 0.2f);
            host.SetActive(true);
        }
    return *a;
}

} // namespace SF
