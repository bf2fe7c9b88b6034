/*
 * Converts colours between red-green-blue and hue-saturation-brightness, working in degrees inside
 * and storing hue as a fraction of a turn. Alpha passes through both directions unchanged.
 */
#include "framework/toolkit/HSBColor.h"

#include <algorithm>

namespace BW {

HSBColor HSBColor::FromColor(Engine::Color c) {
    const float r = c.r, g = c.g, bl = c.b;
    const float max = std::max({r, g, bl});
    // Black has no hue or saturation, and returning here avoids dividing by a zero maximum below.
    if (max <= 0) return {0, 0, 0, c.a};
    const float min = std::min({r, g, bl});
    const float d = max - min;
    float hue = 0;
    if (max > min) {
        // Green is tested before blue before red: that order decides ties.
        if (g == max)
            hue = 60 * (bl - r) / d + 120;
        else if (bl == max)
            hue = 60 * (r - g) / d + 240;
        else if (bl > g)
            hue = 60 * (g - bl) / d + 360;
        else
            hue = 60 * (g - bl) / d;
        if (hue < 0) hue += 360;
    }
    // Orange (1, 0.5, 0) has a hue of 30 degrees, giving h of about 0.083 with s and b both 1.
    return {hue / 360, d / max, max, c.a};
}

Engine::Color HSBColor::ToColor(HSBColor hsb) {
    float r = hsb.b, g = hsb.b, bl = hsb.b;
    // Without saturation the hue is irrelevant, and all three channels keep the brightness.
    if (hsb.s != 0) {
        const float max = hsb.b;
        const float d = hsb.b * hsb.s;
        const float min = hsb.b - d;
        const float hue = hsb.h * 360;
        // Each sector of 60 degrees holds one channel at max, one at min and ramps the third: hue
        // 30 with max 1 and min 0 gives green 0.5.
        if (hue < 60) {
            r = max, g = min + hue * d / 60, bl = min;
        } else if (hue < 120) {
            r = min + (120 - hue) * d / 60, g = max, bl = min;
        } else if (hue < 180) {
            r = min, g = max, bl = min + (hue - 120) * d / 60;
        } else if (hue < 240) {
            r = min, g = min + (240 - hue) * d / 60, bl = max;
        } else if (hue < 300) {
            r = min + (hue - 240) * d / 60, g = min, bl = max;
        } else if (hue <= 360) {
            r = max, g = min, bl = min + (360 - hue) * d / 60;
        } else {
            r = g = bl = 0;
        }
    }
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(bl, 0.0f, 1.0f), hsb.a};
}

} // namespace BW
