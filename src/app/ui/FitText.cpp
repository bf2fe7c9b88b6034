#include "app/ui/FitText.h"

#include <algorithm>

#include "engine/render/Text.h"

namespace SF {

void FitText::Awake() {
    if (auto* label = gameObject().GetComponent<Engine::WorldText>(); label && FontSize <= 0)
        FontSize = label->fontSize();
}

// After the frame's updates, before it is drawn: a text set anywhere in the frame is fitted in it.
void FitText::LateUpdate() {
    const auto* label = gameObject().GetComponent<Engine::WorldText>();
    if (label && (!everFitted_ || label->text() != fitted_)) Fit();
}

void FitText::Fit() {
    auto* label = gameObject().GetComponent<Engine::WorldText>();
    if (!label || FontSize <= 0) return;
    everFitted_ = true;
    fitted_ = label->text();
    // One line at the label's size, or the size that makes the line fit, down to the floor.
    label->width = 0;
    label->SetWordWrapping(false);
    label->SetFontSize(FontSize);
    const float wide = label->textBounds().size.x;
    if (wide <= Box.x) return;
    const float oneLine = FontSize * Box.x / wide;
    if (oneLine >= FontSize * kOneLineFloor) {
        label->SetFontSize(oneLine);
        return;
    }
    // Too long for one line: wrapped at the box's width, as large as the box's height allows.
    label->width = Box.x;
    label->SetWordWrapping(true);
    for (float size = FontSize * kOneLineFloor; size >= FontSize * kFloor; size *= 0.92f) {
        label->SetFontSize(size);
        const Engine::Bounds b = label->textBounds();
        if (b.size.y <= Box.y && b.size.x <= Box.x) return;
    }
    label->SetFontSize(FontSize * kFloor);
}

} // namespace SF
