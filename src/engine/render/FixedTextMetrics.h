// The text metrics in use until a back end sets real ones (headless runs, tests, a window without
// a font): every glyph is 0.5 x the font size wide and a line is 1.2 x the font size high,
// whatever the character or style, so layout rules can be checked with pencil arithmetic.
#pragma once

#include "engine/render/TextLayout.h"

namespace Engine {

class FixedTextMetrics final : public TextMetrics {
  public:
    static constexpr float kGlyphWidth = 0.5f;
    static constexpr float kLineHeight = 1.2f;
    float Advance(char32_t, float fontSize, FontStyle) const override { return kGlyphWidth * fontSize; }
    float LineHeight(float fontSize) const override { return kLineHeight * fontSize; }
};

} // namespace Engine
