// Hue-saturation-brightness colour, with conversions to and from the engine colour. Hue is a
// fraction of a full turn (0..1).
#pragma once

#include "engine/Math.h"

namespace BW {

struct HSBColor {
    float h = 0, s = 0, b = 0, a = 1;

    HSBColor() = default;
    HSBColor(float hue, float saturation, float brightness, float alpha)
        : h(hue), s(saturation), b(brightness), a(alpha) {}
    HSBColor(float hue, float saturation, float brightness) : HSBColor(hue, saturation, brightness, 1) {}
    explicit HSBColor(Engine::Color c) : HSBColor(FromColor(c)) {}

    static HSBColor FromColor(Engine::Color c);
    // A hue above one full turn gives black (with the record's alpha), as the sector table has no
    // entry for it.
    static Engine::Color ToColor(HSBColor hsb);
    Engine::Color ToColor() const { return ToColor(*this); }
};

} // namespace BW
