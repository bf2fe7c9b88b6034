// How the jam feedback card is laid out: a cream card over the arena's cover with its title and
// the shrink's line at the top, the six diagnoses in two columns of three (each a shaded card with
// its title, its advice and, for a good job, a smiling mark), and at the bottom "never show again"
// on the left and the close on the right. Arrows or the pad move between the two buttons.
#include "app/ui/Layout.h"
#include "match/ui/JamFeedback.h"
#include "match/ui/MatchButtons.h"
#include "match/ui/MatchStyle.h"

namespace SF {

namespace {
using Engine::GameObject;
using Engine::TextAlignment;
namespace S = MatchStyle;

constexpr int kOrder = S::kPage + 10; // over the match-day pages it follows
constexpr Engine::Vec2 kCardSize{16.4f, 9.0f};
constexpr Engine::Vec2 kRowSize{7.8f, 1.8f};
} // namespace

JamFeedbackManager& BuildJamFeedback(GameObject& parent) {
    GameObject& host = Layout::Group(&parent, "JamFeedback");
    auto* m = host.AddComponent<JamFeedbackManager>();

    GameObject& card = Layout::Group(&host, "JamTutorial", {0, 0.25f});
    card.SetActive(false);
    Layout::Card(card, "JamTutorialShadow", {0, -0.08f}, kCardSize, S::Shadow, kOrder);
    Layout::Card(card, "JamTutorialCard", {0, 0}, kCardSize, S::Panel, kOrder + 1);
    auto text = [&](GameObject& at, const std::string& name, Engine::Vec2 pos, float size,
                    Engine::Color colour, float width, TextAlignment align = TextAlignment::Center) {
        Engine::WorldText& t = Layout::Label(at, name, "", pos, size, width, align, kOrder + 3);
        t.color = colour;
        return &t;
    };
    m->Card = &card;
    m->Title = text(card, "JamFeedbackTitle", {0, 3.95f}, 0.46f, S::AccentDeep, 15.4f);
    m->ShrinkSuggest = text(card, "JamFeedbackShrink", {0, 3.3f}, 0.23f, S::Neutral, 15.4f);
    for (std::size_t k = 0; k < m->Rows.size(); ++k) {
        const float x = k < 3 ? -3.98f : 3.98f;
        const float y = 2.05f - 1.98f * static_cast<float>(k % 3);
        GameObject& row = Layout::Group(&card, "Diagnosis" + std::to_string(k), {x, y});
        JamFeedbackManager::Row& r = m->Rows[k];
        r.Card = &Layout::Card(row, "DiagnosisCard", {0, 0}, kRowSize, S::PanelShade, kOrder + 2);
        r.Title = text(row, "DiagnosisTitle", {-0.45f, 0.56f}, 0.26f, S::Ink, 6.6f, TextAlignment::Left);
        r.Description =
            text(row, "DiagnosisDescription", {-0.45f, -0.22f}, 0.23f, S::Ink, 6.6f, TextAlignment::Left);
        GameObject& mark = Layout::Group(&row, "DiagnosisResult", {3.35f, 0.42f});
        mark.transform().localScale = {1.1f, 1.1f, 1};
        auto* sprite = mark.AddComponent<Engine::SpriteRenderer>();
        sprite->sprite = "messages/happy";
        sprite->sortingOrder = kOrder + 3;
        r.Result = sprite;
    }
    Engine::Ref<JamFeedbackManager> self(m);
    auto forget = MatchButtons::Make(
        card, "JamFeedbackForget", {-3.98f, -3.85f}, {7.0f, 0.8f}, "", 1, "", "",
        [self] {
            if (JamFeedbackManager* f = self.Get()) f->NeverAgainFeedback();
        },
        kOrder + 4);
    auto close = MatchButtons::Make(
        card, "JamFeedbackClose", {5.4f, -3.85f}, {3.2f, 0.8f}, "", 1, "", "",
        [self] {
            if (JamFeedbackManager* f = self.Get()) f->CloseFeedback();
        },
        kOrder + 4);
    close.button->SetDefaultColor(S::Accent);
    forget.label->SetFontSize(0.22f);
    m->ForgetThis = forget.label;
    m->CloseLabel = close.label;
    m->ForgetButton = forget.button;
    m->CloseButton = close.button;
    Layout::FocusRing(card, {close.button, forget.button}, close.button, 0.2f);
    return *m;
}

} // namespace SF
