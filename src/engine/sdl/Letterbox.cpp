/*
 * Fits the game's frame into the window by trying full width first and falling back to full
 * height, then turns window points into pixels of that rectangle.
 */
#include "engine/sdl/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {

PixelRect FitAspect(int outputW, int outputH, float aspect) {
    outputW = std::max(1, outputW);
    outputH = std::max(1, outputH);
    if (!(aspect > 0) || !std::isfinite(aspect)) return {0, 0, outputW, outputH};
    int w = outputW;
    int h = static_cast<int>(std::lround(static_cast<float>(w) / aspect));
    // A 1920 x 1200 output at 16:9 keeps h = 1080 with y = 60; 1000 x 500 at 1:1 gives h = 1000,
    // too tall, so w becomes 500 and x 250.
    if (h > outputH) {
        h = outputH;
        w = static_cast<int>(std::lround(static_cast<float>(h) * aspect));
    }
    w = std::clamp(w, 1, outputW);
    h = std::clamp(h, 1, outputH);
    return {(outputW - w) / 2, (outputH - h) / 2, w, h};
}

Vec3 WindowToScreen(float windowX, float windowY, const PixelRect& frame, float pixelScale) {
    const float scale = pixelScale > 0 ? pixelScale : 1;
    const float px = windowX * scale - static_cast<float>(frame.x);
    const float py = windowY * scale - static_cast<float>(frame.y);
    return {px, static_cast<float>(frame.h) - py, 0};
}

} // namespace Engine::Sdl
