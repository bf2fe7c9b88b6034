/*
 * Setters record a change and mark the layout dirty; the read-outs all go through textInfo(),
 * which runs the layout again if the text, its settings, the wrap width or the font metrics have
 * changed since the last run. Setters that receive the current value return early, because a new
 * layout would reset the per-character scales.
 */
#include "engine/render/Text.h"

namespace Engine {

void Text::SetText(std::string text) {
    if (text == text_) return; // setting the same string keeps effects' per-character scales
    text_ = std::move(text);
    MarkDirty();
}

void Text::SetFontSize(float size) {
    if (size < 0) size = 0;
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    MarkDirty();
}

void Text::SetRichText(bool on) {
    if (on == settings_.richText) return;
    settings_.richText = on;
    MarkDirty();
}

void Text::SetWordWrapping(bool on) {
    if (on == settings_.wordWrapping) return;
    settings_.wordWrapping = on;
    MarkDirty();
}

void Text::SetAlignment(TextAlignment alignment) {
    if (alignment == settings_.alignment) return;
    settings_.alignment = alignment;
    MarkDirty();
}

void Text::ForceMeshUpdate() {
    TextLayoutSettings s = settings_;
    // The wrap width goes into a copy because it belongs to the derived class and can change
    // without a setter being called; textInfo() compares it with laidOutWidth_ instead.
    s.wrapWidth = LayoutWidth();
    layout_.Run(text_, s, CurrentTextMetrics());
    laidOutWidth_ = s.wrapWidth;
    laidOutGeneration_ = TextMetricsGeneration();
    dirty_ = false;
}

const TextLayout& Text::textInfo() const {
    const float width = LayoutWidth();
    // Widths of 0 or below all mean no wrapping, so going from 0 to -5 keeps the layout, while 200
    // to 0 must undo the old wrapping.
    const bool widthMatters = settings_.wordWrapping && (width > 0 || laidOutWidth_ > 0);
    if (dirty_ || laidOutGeneration_ != TextMetricsGeneration() || (widthMatters && width != laidOutWidth_))
        const_cast<Text*>(this)->ForceMeshUpdate();
    return layout_;
}

bool Text::IsCharacterShown(int index) const {
    const auto& chars = textInfo().characters();
    if (index < 0 || index >= static_cast<int>(chars.size())) return false;
    return chars[static_cast<std::size_t>(index)].visible && index < maxVisible_;
}

Color Text::CharacterColor(int index) const {
    const auto& chars = textInfo().characters();
    if (index < 0 || index >= static_cast<int>(chars.size())) return color;
    const TextCharInfo& c = chars[static_cast<std::size_t>(index)];
    if (!c.hasColor) return color;
    Color tagged = c.tagColor.ToColor();
    // Alphas multiply: a tag at 0.5 under a tint at 0.5 draws at 0.25, so fading the tint fades
    // tagged characters too.
    tagged.a *= color.a;
    return tagged;
}

void Text::SetCharacterScale(int index, Vec3 scale) {
    // Any pending layout has to run first; run later, it would rebuild the list and lose the scale
    // set here.
    textInfo();
    auto& chars = layout_.characters();
    if (index < 0 || index >= static_cast<int>(chars.size())) return;
    chars[static_cast<std::size_t>(index)].scale = scale;
}

Vec3 Text::CharacterScale(int index) const {
    const auto& chars = textInfo().characters();
    if (index < 0 || index >= static_cast<int>(chars.size())) return {1, 1, 1};
    return chars[static_cast<std::size_t>(index)].scale;
}

Bounds Text::textBounds() const {
    const TextLayout& l = textInfo();
    return {{l.center().x, l.center().y, 0}, {l.size().x, l.size().y, 0}};
}

Bounds WorldText::bounds() const {
    return TransformBounds(transform(), textBounds());
}

} // namespace Engine
