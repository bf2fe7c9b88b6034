/*
 * Keeps one path in static state: StartCapture empties it and fixes step and margin, Update adds
 * points, and StopAndValidate judges them and ends through Cancel. Since both distances are
 * computed at the start, a scale change during the gesture does not affect it.
 */
#include "debug_console/ConsoleGesture.h"

#include <algorithm>
#include <cmath>

#include "debug_console/GUIScale.h"

namespace DebugConsole {
namespace {
float Distance(Engine::Vec2 a, Engine::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

float ConsoleGesture::ErrorFactor(GestureTolerance tolerance) {
    switch (tolerance) {
    case GestureTolerance::Precise:
        return Scaled(10);
    case GestureTolerance::Normal:
        return Scaled(30);
    case GestureTolerance::Tolerant:
        return Scaled(60);
    case GestureTolerance::VeryTolerant:
        return Scaled(110);
    }
    // Reached only by a value outside the enumeration, which gets the strictest margin.
    return Scaled(10);
}

void ConsoleGesture::Circle::StartCapture(Engine::Vec2 mouseP, GestureTolerance tolerance) {
    _minDrawDistance = Scaled(20);
    _errorFactor = ErrorFactor(tolerance);
    _Points.clear();
    _Points.reserve(500);
    _Points.push_back(mouseP);
    _lastP = mouseP;
    capturing_ = true;
}

void ConsoleGesture::Circle::Update(Engine::Vec2 mouseP) {
    // Measured from the last recorded point, not the last position seen, so slow movement adds up
    // until it makes a step.
    if (!capturing_ || Distance(_lastP, mouseP) < _minDrawDistance) return;
    _Points.push_back(mouseP);
    _lastP = mouseP;
}

void ConsoleGesture::Circle::Cancel() {
    _Points.clear();
    capturing_ = false;
}

bool ConsoleGesture::Circle::StopAndValidate(Engine::Vec2 mouseP) {
    Update(mouseP);
    bool circle = false;
    // Three points or fewer never count as a circle, which also covers a call without a capture.
    if (_Points.size() > 3) {
        Engine::Vec2 c{};
        for (Engine::Vec2 p : _Points) {
            c.x += p.x;
            c.y += p.y;
        }
        c.x /= static_cast<float>(_Points.size());
        c.y /= static_cast<float>(_Points.size());
        const float r = Distance(c, _Points.front());
        // Half the radius caps the margin, so the ring keeps a hole and a small scribble around
        // the centroid fails. With a margin of 60, radius 40 allows distances 20 to 60, while
        // radius 200 allows 140 to 260.
        const float m = std::min(_errorFactor, r / 2);
        circle = std::ranges::all_of(_Points, [&](Engine::Vec2 p) {
            const float d = Distance(c, p);
            return d >= r - m && d <= r + m;
        });
    }
    Cancel();
    return circle;
}

} // namespace DebugConsole
