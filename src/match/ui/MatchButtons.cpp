// See MatchButtons.h.
#include "match/ui/MatchButtons.h"

#include <cmath>
#include <limits>
#include <memory>

#include "app/ui/FitText.h"
#include "match/ui/MatchStyle.h"

namespace SF::MatchButtons {

namespace S = MatchStyle;

// Builds on a plain Layout button and hangs the other parts under it. Without a picture or a hint
// those members of Parts stay null, so callers must check them. The sorting orders rise from
// picture (+1) through hint (+2) to cost (+3), which keeps the cost readable over the picture.
Parts Make(Engine::GameObject& parent, const std::string& name, Engine::Vec2 at, Engine::Vec2 size,
           const std::string& picture, float pictureScale, const std::string& label, const std::string& hint,
           std::function<void()> onClick, int order) {
    Layout::ButtonParts b = Layout::Button(parent, name, "", at, size, std::move(onClick), order);
    Parts out;
    out.button = b.button;
    Engine::GameObject& o = b.button->gameObject();
    const bool withPicture = !picture.empty();
    out.label = b.label;
    out.label->SetText(label);
    if (withPicture) {
        out.label->transform().localPosition = {0, -size.y / 2 + 0.2f, 0};
        // The label shrinks with a low button but stops growing at 0.2: a height of 1 gives 0.18,
        // a height of 1.5 would give 0.27 and is held at 0.2.
        const float labelSize = std::min(0.2f, size.y * 0.18f);
        out.label->SetFontSize(labelSize);
        // The label is refitted from its own size whenever its text changes: make that the small one.
        if (auto* fit = out.label->gameObject().GetComponent<FitText>()) fit->FontSize = labelSize;
        Engine::GameObject& pic = Layout::Group(&o, name + "Picture", {0, 0.12f});
        pic.transform().localScale = {pictureScale, pictureScale, 1};
        out.picture = pic.AddComponent<Engine::SpriteRenderer>();
        out.picture->sprite = picture;
        out.picture->sortingOrder = order + 1;
    }
    if (!hint.empty()) {
        out.hint = &Layout::Label(o, name + "Hint", hint, {size.x / 2 - 0.47f, size.y / 2 - 0.17f}, 0.14f,
                                  0.7f, Engine::TextAlignment::Right, order + 2);
        out.hint->color = S::Neutral;
    }
    // Made for each button, priced or not, but empty and disabled: whoever shows a cost has to set
    // the text and enable it.
    out.cost =
        &Layout::Label(o, name + "Cost", "", {0, 0.18f}, 0.36f, 0, Engine::TextAlignment::Center, order + 3);
    out.cost->color = S::Bad;
    out.cost->SetEnabled(false);
    return out;
}

// UseGrid reads this same LaunchedSpriteButton field from the focused reaction to find where the
// focus stands.
void Bind(BW::InputReactionConfig& context, BW::InputTypeEvent event, SpriteButton* button) {
    BW::EventsReaction& r = context.AddReaction();
    r.FiringEvent = event;
    r.LaunchedSpriteButton = button;
}

void UseGrid(BW::InputReactionConfig& context, std::vector<std::vector<Engine::Ref<SpriteButton>>> rows) {
    // The callback owns the rows through a shared pointer, so copies of it share one grid. The
    // entries are Refs looked up at each event, so buttons hidden or gone since the screen was
    // built are noticed.
    auto grid = std::make_shared<std::vector<std::vector<Engine::Ref<SpriteButton>>>>(std::move(rows));
    context.TrappingInjectedCheckOnEvent = [grid](BW::InputReactionConfig& c, BW::InputTypeEvent e) {
        using E = BW::InputTypeEvent;
        // Other events return at once with the focus untouched.
        if (e != E::LEFT && e != E::RIGHT && e != E::UP && e != E::DOWN) return false;
        const BW::EventsReaction* focused = c.GetFocused();
        const SpriteButton* current =
            focused ? dynamic_cast<const SpriteButton*>(focused->LaunchedSpriteButton.Get()) : nullptr;
        // Both stay -1 when no entry matches the focused button. The outer loop stops after the
        // row with a match.
        int row = -1, col = -1;
        for (int r = 0; r < static_cast<int>(grid->size()) && row < 0; ++r)
            for (int k = 0; k < static_cast<int>((*grid)[static_cast<std::size_t>(r)].size()); ++k)
                if ((*grid)[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)].Get() == current)
                    row = r, col = k;
        auto usable = [](const Engine::Ref<SpriteButton>& b) {
            const SpriteButton* s = b.Get();
            return s && s->gameObject().activeInHierarchy();
        };
        SpriteButton* next = nullptr;
        if (row < 0) {
            // With no place to start from, any arrow goes to the first usable button, reading the
            // rows in order.
            for (auto& r : *grid)
                for (auto& b : r)
                    if (!next && usable(b)) next = b.Get();
        } else if (e == E::LEFT || e == E::RIGHT) {
            const auto& r = (*grid)[static_cast<std::size_t>(row)];
            // Starts beside the focus and steps over unusable buttons, without wrapping: from
            // column 1 of four, RIGHT with column 2 hidden lands on column 3, and RIGHT from
            // column 3 finds nothing.
            for (int k = col + (e == E::RIGHT ? 1 : -1); k >= 0 && k < static_cast<int>(r.size());
                 k += e == E::RIGHT ? 1 : -1)
                if (usable(r[static_cast<std::size_t>(k)])) {
                    next = r[static_cast<std::size_t>(k)].Get();
                    break;
                }
        } else {
            const float x = current ? current->transform().Position().x : 0;
            // Goes on past a row with no usable button, since next is still null there. Rows must
            // be listed from top to bottom for DOWN to mean a higher index.
            for (int r = row + (e == E::DOWN ? 1 : -1); !next && r >= 0 && r < static_cast<int>(grid->size());
                 r += e == E::DOWN ? 1 : -1) {
                float best = std::numeric_limits<float>::max();
                for (auto& b : (*grid)[static_cast<std::size_t>(r)]) {
                    if (!usable(b)) continue;
                    const float d = std::fabs(b->transform().Position().x - x);
                    // From x = 1, buttons at 0 and 1.5 are 1 and 0.5 away, so the second wins. On
                    // a tie the one listed first stays, because the comparison is strict.
                    if (d < best) best = d, next = b.Get();
                }
            }
        }
        if (next) c.SetFocused(next);
        // Returned even when nothing was found, so an arrow at the edge of the grid keeps the
        // focus and still counts as handled.
        return true;
    };
}

} // namespace SF::MatchButtons
