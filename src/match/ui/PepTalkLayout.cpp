// How the pep talk is laid out: a dark veil over the arena; the question (the coach's face, the
// question and the score, yes and no); the composing panel (Close at the top left, a row per
// column with its title and its phrase cards, the preview of the talk and Go at the bottom); and
// the reaction (the coach's balloon on the left, the team's reply on the right, the energy line
// and the end button).
#include "app/ui/FitText.h"
#include "app/ui/Layout.h"
#include "match/ui/MatchButtons.h"
#include "match/ui/MatchStyle.h"
#include "match/ui/PepTalkManager.h"

namespace SF {

namespace {

using Engine::GameObject;
using Engine::TextAlignment;
using Engine::Vec2;
namespace S = MatchStyle;

// Over the match pages (the question comes with the match-state page behind it).
constexpr int kOrder = S::kPage + 8;

Engine::WorldText& Text(GameObject& parent, const std::string& name, Vec2 at, float size,
                        Engine::Color colour, float width, TextAlignment align = TextAlignment::Center) {
    Engine::WorldText& t = Layout::Label(parent, name, "", at, size, width, align, kOrder + 3);
    t.color = colour;
    return t;
}

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& root = Layout::Group(&parent, name, at);
    root.SetActive(false); // its input context becomes current whenever it is shown
    Layout::Card(root, name + "Shadow", {0, -0.08f}, size, S::Shadow, kOrder + 1);
    Layout::Card(root, name + "Card", {0, 0}, size, S::Panel, kOrder + 2);
    return root;
}

Engine::SpriteRenderer& Picture(GameObject& parent, const std::string& name, Vec2 at, float scale,
                                const std::string& sprite) {
    GameObject& o = Layout::Group(&parent, name, at);
    o.transform().localScale = {scale, scale, 1};
    auto* s = o.AddComponent<Engine::SpriteRenderer>();
    s->sprite = sprite;
    s->sortingOrder = kOrder + 3;
    return *s;
}

MatchButtons::Parts Button(GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                           std::function<void()> onClick) {
    return MatchButtons::Make(parent, name, at, size, "", 1, "", "", std::move(onClick), kOrder + 4);
}

} // namespace

PepTalkManager& BuildPepTalkPanel(GameObject& parent) {
    GameObject& root = Layout::Group(&parent, "PepTalk");
    auto* p = root.AddComponent<PepTalkManager>();
    Engine::Ref<PepTalkManager> self(p);
    auto call = [self](void (PepTalkManager::*what)()) {
        return [self, what] {
            if (PepTalkManager* m = self.Get()) (m->*what)();
        };
    };

    GameObject& bg = Layout::Group(&root, "PepTalkBG");
    Layout::Card(bg, "PepTalkVeil", {0, 0}, {19.6f, 11.2f}, S::Hex(0x1E1B24, 0.72f), kOrder);
    p->BG = &bg;

    // ---- the question
    {
        GameObject& g = Panel(root, "PepChoicePanel", {0, 0.2f}, {11.5f, 6.0f});
        Picture(g, "PepChoiceCoach", {-3.9f, 0.55f}, 2.4f, "avatars/vido");
        Picture(g, "PepChoiceIcon", {-2.45f, 1.9f}, 1.9f, "match/pep_talk"); // the coach speaks
        p->ChoiceTitle = &Text(g, "PepChoiceTitle", {1.2f, 2.1f}, 0.48f, S::AccentDeep, 6.4f);
        p->ChoiceDescription = &Text(g, "PepChoiceDesc", {1.2f, 0.75f}, 0.3f, S::Ink, 6.4f);
        p->StateHint = &Text(g, "PepStateHint", {1.2f, -0.55f}, 0.42f, S::Ink, 6.4f);
        auto yes = Button(g, "PepYes", {-2.0f, -2.0f}, {3.4f, 0.95f}, call(&PepTalkManager::ShowGenerator));
        auto no = Button(g, "PepNo", {2.0f, -2.0f}, {3.4f, 0.95f}, call(&PepTalkManager::Hide));
        yes.button->SetDefaultColor(S::Accent);
        p->Yes = yes.button;
        p->No = no.button;
        p->YesLabel = yes.label;
        p->NoLabel = no.label;
        Layout::FocusRing(g, {yes.button, no.button}, no.button, 0.2f);
        p->ChoicePanel = &g;
    }

    // ---- composing: rows from the top (direction, empathy, meaning), phrases across
    {
        // Under the development build's tab at the top right corner.
        GameObject& g = Panel(root, "PepGeneratePanel", {0, -0.2f}, {18.6f, 9.8f});
        p->GenerateTitle = &Text(g, "PepGenerateTitle", {0.9f, 4.2f}, 0.44f, S::AccentDeep, 13.5f);
        auto close = Button(g, "PepClose", {-7.9f, 4.2f}, {2.4f, 0.75f}, call(&PepTalkManager::Hide));
        p->Close = close.button;
        p->CloseLabel = close.label;
        std::vector<SpriteButton*> ring;
        const float rowY[3] = {2.6f, 0.5f, -1.6f}; // DIRECTION, EMPATHY, MEANING
        for (int c = 0; c < 3; ++c) {
            GameObject& row = Layout::Group(&g, "PepRow" + std::to_string(c), {0, rowY[c]});
            Layout::Card(row, "PepRowCard", {0, 0}, {17.8f, 1.95f}, S::White, kOrder + 2);
            p->ColumnTitles[static_cast<std::size_t>(c)] =
                &Text(row, "PepRowTitle", {-7.6f, 0}, 0.3f, S::AccentDeep, 2.4f);
            for (int k = 0; k < 3; ++k) {
                const std::string name = "PepPhrase" + std::to_string(c) + std::to_string(k);
                auto phrase = Button(row, name, {-3.55f + 4.85f * static_cast<float>(k), 0}, {4.65f, 1.6f},
                                     [self, c, k] {
                                         PepTalkManager* m = self.Get();
                                         if (!m) return;
                                         if (c == 0) m->PickedDirection(k);
                                         if (c == 1) m->PickedEmpathy(k);
                                         if (c == 2) m->PickedMeaning(k);
                                     });
                // A phrase wraps onto two lines at a size that reads, instead of shrinking to one.
                if (auto* fit = phrase.label->gameObject().GetComponent<FitText>()) GameObject::Destroy(fit);
                phrase.label->SetFontSize(0.27f);
                phrase.label->width = 4.3f;
                phrase.label->SetWordWrapping(true);
                phrase.button->SetDefaultColor(S::PanelShade);
                p->Choices[static_cast<std::size_t>(c)].push_back(phrase.button);
                p->ChoiceTexts[static_cast<std::size_t>(c)].push_back(phrase.label);
                p->AllButtons.push_back({k, 2 - c, phrase.button});
                ring.push_back(phrase.button);
            }
        }
        // The talk as it is composed, and Go.
        GameObject& preview = Layout::Group(&g, "PepPreview", {-1.55f, -3.6f});
        Layout::Card(preview, "PepPreviewCard", {0, 0}, {14.5f, 1.9f}, S::PanelShade, kOrder + 2);
        p->PreviewTitle = &Text(preview, "PepPreviewTitle", {0, 0.62f}, 0.24f, S::AccentDeep, 14);
        for (int c = 0; c < 3; ++c) {
            GameObject& o = Layout::Group(&preview, "PepPreview" + std::to_string(c),
                                          {-4.7f + 4.75f * static_cast<float>(c), -0.18f});
            p->PreviewObj[static_cast<std::size_t>(c)] = &o;
            p->Preview[static_cast<std::size_t>(c)] = &Text(o, "PepPreviewText", {0, 0}, 0.22f, S::Ink, 4.5f);
        }
        auto go = Button(g, "PepGo", {7.55f, -3.6f}, {2.9f, 1.3f}, call(&PepTalkManager::ShowReaction));
        go.button->SetDefaultColor(S::Accent);
        p->Go = go.button;
        p->GoLabel = go.label;
        ring.push_back(go.button);
        ring.push_back(close.button);
        BW::InputReactionConfig& context = Layout::FocusRing(g, ring, close.button, 0.2f);
        // The arrows follow the grid (MoveInPepTalk), not the ring.
        context.MoveManagement = true;
        p->GenerateController = &context;
        p->GeneratePanel = &g;
    }

    // ---- the reaction
    {
        GameObject& g = Panel(root, "PepReactionPanel", {0, 0.2f}, {17.2f, 8.6f});
        p->ReactionTitle = &Text(g, "PepReactionTitle", {0, 3.65f}, 0.46f, S::AccentDeep, 15);
        Picture(g, "PepReactionCoach", {-6.9f, 1.35f}, 2.2f, "avatars/vido");
        GameObject& coach = Layout::Group(&g, "PepBalloon", {-0.9f, 1.35f});
        Layout::Card(coach, "PepBalloonCard", {0, 0}, {9.6f, 2.5f}, S::White, kOrder + 2);
        p->PepText = &Text(coach, "PepText", {0, 0}, 0.3f, S::Ink, 9.0f);
        p->PepBalloon = &coach;
        Picture(g, "PepReactionTeam", {6.9f, -1.45f}, 2.2f, "avatars/dera");
        GameObject& team = Layout::Group(&g, "PepReactionBalloon", {0.9f, -1.45f});
        Layout::Card(team, "PepReactionCard", {0, 0}, {9.6f, 2.3f}, S::Hex(0xDCEFD6), kOrder + 2);
        p->ReactionText = &Text(team, "PepReactionText", {0, 0}, 0.3f, S::Ink, 9.0f);
        p->ReactionBalloon = &team;
        GameObject& bonus = Layout::Group(&g, "PepBonusMalus", {-2.6f, -3.4f});
        Layout::Card(bonus, "PepBonusCard", {0, 0}, {9.0f, 0.9f}, S::Ink, kOrder + 2);
        p->BonusMalusText = &Text(bonus, "PepBonusText", {0, 0}, 0.3f, S::Accent, 8.6f);
        p->BonusMalus = &bonus;
        auto end = Button(g, "PepEnd", {6.3f, -3.4f}, {3.4f, 0.95f}, call(&PepTalkManager::EndPep));
        end.button->SetDefaultColor(S::Accent);
        p->EndReaction = end.button;
        p->EndLabel = end.label;
        Layout::FocusRing(g, {end.button}, nullptr, 0.2f);
        p->ReactionPanel = &g;
    }
    bg.SetActive(false);
    return *p;
}

} // namespace SF
