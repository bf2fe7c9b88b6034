/*
 * Helpers for rectangles, strings and transforms, plus the random generator behind the list
 * shuffle. The rectangle functions are pure arithmetic on copies, while the generator is shared
 * state that is created on first use or by seeding.
 */
#include "framework/toolkit/QoExtensions.h"

#include <algorithm>
#include <optional>

namespace KX::QoExtensions {

using Engine::Rect;

Rect RectExtensions::Shift(Rect r, float x, float y, float width, float height) {
    return {r.x + x, r.y + y, r.width + width, r.height + height};
}
// Moves the origin back by the amount and adds twice that to the size, so the centre stays put:
// {10, 10, 20, 20} by 5 becomes {5, 5, 30, 30}.
Rect RectExtensions::Expand(Rect r, float amount) {
    return Shift(r, -amount, -amount, 2 * amount, 2 * amount);
}
Rect RectExtensions::Contract(Rect r, float amount) {
    return Shift(r, amount, amount, -2 * amount, -2 * amount);
}

Rect RectExtensions::Fit(Rect r, float w, float h, bool shrinkOnly) {
    if (shrinkOnly && r.width <= w && r.height <= h) return r;
    if (r.width == 0 || r.height == 0) return r; // nothing to scale; avoids dividing by zero
    // The smaller ratio keeps the proportions and fits both sides: 200 by 100 into 100 by 100
    // gives 0.5, hence 100 by 50.
    const float k = std::min(w / r.width, h / r.height);
    r.width *= k;
    r.height *= k;
    return r;
}

// Moves the left edge while the right edge stays, since the width loses what x gains.
Rect RectExtensions::ShiftXAndResize(Rect r, float x) {
    r.x += x;
    r.width -= x;
    return r;
}
Rect RectExtensions::ShiftYAndResize(Rect r, float y) {
    r.y += y;
    r.height -= y;
    return r;
}
Rect RectExtensions::SetY(Rect r, float value) {
    r.y = value;
    return r;
}
Rect RectExtensions::SetWidth(Rect r, float value) {
    r.width = value;
    return r;
}
Rect RectExtensions::SetHeight(Rect r, float value) {
    r.height = value;
    return r;
}
// Uses the current size, so set width and height before centring.
Rect RectExtensions::SetCenter(Rect r, float x, float y) {
    r.x = x - r.width / 2;
    r.y = y - r.height / 2;
    return r;
}
Rect RectExtensions::SetCenterY(Rect r, float value) {
    r.y = value - r.height / 2;
    return r;
}

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
} // namespace

bool StringExtensions::IsNullOrEmpty(const char* s, bool trimSpaces) {
    // The null test must come first, because a string_view cannot be built from a null pointer.
    return !s || IsNullOrEmpty(std::string_view(s), trimSpaces);
}

bool StringExtensions::IsNullOrEmpty(std::string_view s, bool trimSpaces) {
    if (!trimSpaces) return s.empty();
    // This also holds for an empty range, so the empty string needs no separate test.
    return std::all_of(s.begin(), s.end(), IsBlank);
}

void TransformExtensions::SetY(Engine::Transform& t, float value) {
    Engine::Vec3 p = t.Position();
    p.y = value;
    t.SetPosition(p);
}
void TransformExtensions::SetLocalX(Engine::Transform& t, float value) {
    t.localPosition.x = value;
}
void TransformExtensions::SetLocalY(Engine::Transform& t, float value) {
    t.localPosition.y = value;
}
void TransformExtensions::SetLocalScale(Engine::Transform& t, float value) {
    t.localScale = {value, value, value};
}

namespace {
// Holds the one generator that Generator and Seed share; it stays empty until either of them fills
// it.
std::optional<Engine::Rng>& ListRng() {
    static std::optional<Engine::Rng> rng;
    return rng;
}
} // namespace

Engine::Rng& ListExtensions::Generator() {
    auto& rng = ListRng();
    // Its own stream: the master seed mixed with a constant no engine stream uses.
    if (!rng) rng.emplace(Engine::Random::MasterSeed() ^ 0x9E3779B9u);
    return *rng;
}

// Replaces the generator and restarts its stream. Called before first use, it means the master
// seed is not consulted.
void ListExtensions::Seed(std::uint32_t seed) {
    ListRng().emplace(seed);
}

} // namespace KX::QoExtensions
